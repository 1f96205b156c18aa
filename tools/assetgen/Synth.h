#pragma once
// A few building blocks of sound synthesis, enough for clicks of wood, bells, plucked strings,
// whistled bird calls and insect songs. Signals are mono, 44.1 kHz, in doubles until written.

#include "tools/assetgen/Noise.h"

#include <functional>
#include <vector>

namespace assetgen {

constexpr int SAMPLE_RATE = 44100;
using Signal = std::vector<double>;

Signal silence(double seconds);
void mixInto(Signal& target, const Signal& source, double atSeconds, double gain = 1.0);

// A resonance of a struck body: frequency in Hz, time in seconds to fall by 60 dB, level.
struct Mode {
    double frequency, decay, level;
};
// A strike: a short burst of noise (`hardness` in seconds, shorter is harder) exciting modes;
// its loudest sample is 1.
Signal strike(const std::vector<Mode>& modes, double seconds, double hardness, Random& random);

// Second-order filters (RBJ cookbook), applied in place.
enum class FilterKind { LowPass, HighPass, BandPass };
void filter(Signal& signal, FilterKind kind, double frequency, double q);

// A point of a pitch or level contour: time as a fraction of the note, value.
struct Point {
    double t, value;
};
double contour(const std::vector<Point>& points, double t);
// A whistled note: a sine with a little of its second and third harmonics, following pitch and
// level contours, with a vibrato of `vibratoDepth` Hz at `vibratoRate` Hz.
void whistle(Signal& target, double start, double duration, const std::vector<Point>& pitch,
             const std::vector<Point>& level, double brightness = 0.08, double vibratoRate = 0,
             double vibratoDepth = 0);
// A plucked string (Karplus-Strong) of the given pitch and length.
Signal pluck(double frequency, double seconds, double brightness, Random& random);
// Room or open-air reverberation: a few damped comb filters and all-passes.
void reverberate(Signal& signal, double wet, double size, double damping);

// Fades the last `seconds` out, so that a part cut to length ends on silence.
void taper(Signal& signal, double seconds);
// Fades in and out over the given times and scales the loudest sample to -1 dBFS.
void finish(Signal& signal, double fadeIn, double fadeOut);

} // namespace assetgen
