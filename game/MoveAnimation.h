#pragma once
// Lifting a piece, and the engine's piece gliding to its square: it rises, then travels in a
// straight line over 30 ticks of Timer5 with steps fixed at the start, so it ends exactly over
// the destination centre however the ticks were timed. No graphics: the ticks move the piece in
// the scene, and the view draws what it finds there.

#include "game/GameState.h"
#include "game/PieceScene.h"

namespace kesuramo {

// A lifted piece floats this high and leans back this many times more.
constexpr double LIFTED_Y = 0.7;
constexpr double LIFTED_PITCH_FACTOR = 7;

// Lifts piece koma: SentakuKoma, its position into MotoX/MotoY/MotoZ and its pitch into MotoPitch,
// then y 0.7 and seven times the lean (5 becomes 35, -5 becomes -35).
void liftKoma(Game& game, PieceScene& scene, int koma);

class MoveAnimation {
  public:
    static constexpr int STEPS = 30;

    enum class Tick {
        Idle,    // no glide under way: nothing moved
        Gliding, // one step made
        Arrived, // the last step: the piece is over Suji, Dan; the move is now to be executed
    };

    // The glide of SentakuKoma to (Suji, Dan): lifts it and sets IdouDX, IdouDZ and AnimeCount 1.
    static void start(Game& game, PieceScene& scene);
    // One tick of Timer5. Arrived comes exactly once per glide; later ticks are Idle.
    static Tick tick(Game& game, PieceScene& scene);
    static bool running(const Game& game) { return game.AnimeCount >= 1 && game.AnimeCount <= STEPS; }
};

} // namespace kesuramo
