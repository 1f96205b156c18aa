#pragma once
// Lifting a piece, and the engine's piece gliding to its square: it rises, then travels in a
// straight line over 30 ticks of the animation timer with steps fixed at the start, so it ends exactly over
// the destination centre however the ticks were timed. No graphics: the ticks move the piece in
// the scene, and the view draws what it finds there.

#include "board/PieceScene.h"
#include "game/GameState.h"

namespace kesuramo {

// A lifted piece floats this high and leans back this many times more.
constexpr double LIFTED_Y = 0.7;
constexpr double LIFTED_PITCH_FACTOR = 7;

// Where a lifted piece stood and how it leaned: putting it back restores both.
struct HeldPiece {
    double MotoX = 0, MotoY = 0, MotoZ = 0;
    double MotoPitch = 0;
};

// Lifts piece koma, which becomes SentakuKoma, to y 0.7 with seven times the lean (5 becomes 35,
// -5 becomes -35). Returns where it stood.
HeldPiece liftKoma(Game& game, PieceScene& scene, int koma);

class MoveAnimation {
  public:
    static constexpr int STEPS = 30;

    enum class Tick {
        Idle,    // no glide under way: nothing moved
        Gliding, // one step made
        Arrived, // the last step: the piece is over Suji, Dan; the move is now to be executed
    };

    // The glide of SentakuKoma to (Suji, Dan): lifts it and fixes the steps.
    void start(Game& game, PieceScene& scene);
    // One tick of the glide's timer. Arrived comes exactly once per glide; later ticks are Idle.
    Tick tick(const Game& game, PieceScene& scene);
    bool running() const { return AnimeCount >= 1 && AnimeCount <= STEPS; }
    // Ends a glide under way where the piece is.
    void stop() { AnimeCount = 0; }

  private:
    double IdouDX = 0, IdouDZ = 0; // one step
    int AnimeCount = 0;            // the step to make next, 1..30 while the piece glides
};

} // namespace kesuramo
