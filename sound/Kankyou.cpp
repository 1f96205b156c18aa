#include "sound/Kankyou.h"

#include "sound/SampleLibrary.h"

#include <cassert>

namespace kesuramo {

void Kankyou::applyTrackBars(int trackBar1Position, int trackBar2Position) {
    assert(trackBar1Position >= 0 && trackBar1Position <= 10);
    assert(trackBar2Position >= 0 && trackBar2Position <= 10);
    emitter_.setVolume(float(trackBar1Position) * 0.1f);
    kankaku_ = trackBar2Position * 2 + 5;
}

void Kankyou::okClicked(int trackBar1Position, int trackBar2Position) {
    applyTrackBars(trackBar1Position, trackBar2Position);
    count_ = 0;
}

void Kankyou::step(int trackBar1Position) {
    if (trackBar1Position == 0) return; // silenced: the count waits too
    if (++count_ < kankaku_) return;
    emitter_.setSampleName(KANKYOU_SAMPLES[size_t(random_.draw())]);
    // No stop first: a recording still playing is left to finish and this turn stays quiet.
    emitter_.start();
    count_ = 0;
}

} // namespace kesuramo
