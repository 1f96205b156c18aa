#pragma once
// 環境音: random ambient recordings at the chosen volume and interval while the game clock runs.

#include "sound/SoundEmitter.h"

#include <cstdint>

namespace kesuramo {

// The ambience draw: a 32-bit linear congruential generator started at 0 and never reseeded, so every
// run hears the same sequence of ambient sounds.
class KankyouRandom {
  public:
    // 0..9
    int draw() {
        state_ = state_ * 134775813u + 1u;
        return int((uint64_t(state_) * 10u) >> 32);
    }

  private:
    uint32_t state_ = 0;
};

class Kankyou {
  public:
    explicit Kankyou(SoundEmitter& ambienceEmitter) : emitter_(ambienceEmitter) {}

    // Start-up (Timer6): ambience volume and KankyouKankaku from TForm2's TrackBar1 and TrackBar2, 0..10.
    void applyTrackBars(int trackBar1Position, int trackBar2Position);
    // OK in TForm2: the same, and the count starts again even when nothing changed.
    void okClicked(int trackBar1Position, int trackBar2Position);
    // First step of every Timer3 tick, with TrackBar1's current position.
    void step(int trackBar1Position);

    int KankyouCount() const { return count_; }
    int KankyouKankaku() const { return kankaku_; } // seconds, 5..25

  private:
    SoundEmitter& emitter_;
    KankyouRandom random_;
    int count_ = 0;
    int kankaku_ = 15; // TrackBar2's position in the form
};

} // namespace kesuramo
