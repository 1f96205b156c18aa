#include "sound/Ambience.h"

#include "sound/SampleLibrary.h"

#include <cassert>

namespace kesuramo {

void Ambience::applySettings(int volume, int interval) {
    assert(volume >= 0 && volume <= 10);
    assert(interval >= 0 && interval <= 10);
    emitter_.setVolume(float(volume) * 0.1f);
    intervalSeconds_ = interval * 2 + 5;
}

void Ambience::restart(int volume, int interval) {
    applySettings(volume, interval);
    count_ = 0;
}

void Ambience::step(int volume) {
    if (volume == 0) return; // silenced: the count waits too
    if (++count_ < intervalSeconds_) return;
    emitter_.setSampleName(KANKYOU_SAMPLES[size_t(random_.draw())]);
    // No stop first: a recording still playing is left to finish and this turn stays quiet.
    emitter_.start();
    count_ = 0;
}

} // namespace kesuramo
