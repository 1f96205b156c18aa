#pragma once
// Lifting a piece, and the engine's piece gliding to its square: it rises, then travels in a
// straight line over 30 ticks of the animation timer with steps fixed at the start, so it ends exactly over
// the destination centre however the ticks were timed. No graphics: the ticks move the piece in
// the scene, and the view draws what it finds there.

#include "board/PieceScene.h"
#include "game/Square.h"

namespace kesuramo {

// A lifted piece floats this high and leans back this many times more.
constexpr double LIFTED_Y = 0.7;
constexpr double LIFTED_PITCH_FACTOR = 7;

// The piece a player holds, with where it rested and how it leaned: putting it back restores both.
struct HeldPiece {
    int object = 0;
    Vec3 restedAt;
    double restingPitch = 0;
};

// Lifts the piece to y 0.7 with seven times the lean (5 becomes 35, -5 becomes -35).
HeldPiece liftPiece(PieceScene& scene, int object);
// Puts a lifted piece back where it rested, leaning as it did.
void putBack(PieceScene& scene, const HeldPiece& held);

class MoveAnimation {
  public:
    static constexpr int STEPS = 30;

    enum class Tick {
        Idle,    // no glide under way: nothing moved
        Gliding, // one step made
        Arrived, // the last step: the piece is over its square; the move is now to be made
    };

    // The glide of the piece to the square: lifts it and fixes the steps.
    void start(PieceScene& scene, int object, Square to);
    // One tick of the glide's timer. Arrived comes exactly once per glide; later ticks are Idle.
    Tick tick(PieceScene& scene);
    bool running() const { return step_ >= 1 && step_ <= STEPS; }
    // Ends a glide under way where the piece is.
    void stop() { step_ = 0; }

  private:
    int object_ = 0;
    double stepX_ = 0, stepZ_ = 0; // one step
    int step_ = 0;                 // the step to make next, 1..30 while the piece glides
};

} // namespace kesuramo
