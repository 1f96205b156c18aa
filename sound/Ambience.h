#pragma once
// 環境音: random ambient recordings at the chosen volume and interval while the game clock runs.

#include "sound/SoundEmitter.h"

#include <cstdint>

namespace kesuramo {

// The ambience draw: a 32-bit linear congruential generator started at 0 and never reseeded, so every
// run hears the same sequence of ambient sounds.
class AmbienceRandom {
  public:
    // 0..9
    int draw() {
        state_ = state_ * 134775813u + 1u;
        return int((uint64_t(state_) * 10u) >> 32);
    }

  private:
    uint32_t state_ = 0;
};

class Ambience {
  public:
    explicit Ambience(SoundEmitter& ambienceEmitter) : emitter_(ambienceEmitter) {}

    // At start-up: the volume and the interval as 環境設定 sets them, 0..10 each.
    void applySettings(int volume, int interval);
    // 環境設定 closed with OK: the same, and the count starts again even when nothing changed.
    void restart(int volume, int interval);
    // The first step of every clock tick, at the volume set now.
    void step(int volume);

    int ticksSinceSample() const { return count_; }
    int intervalSeconds() const { return intervalSeconds_; } // seconds, 5..25

  private:
    SoundEmitter& emitter_;
    AmbienceRandom random_;
    int count_ = 0;
    int intervalSeconds_ = 15;
};

} // namespace kesuramo
