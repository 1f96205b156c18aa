/*
 * Builds and shapes mono signals held as vectors of doubles, where each length in seconds becomes
 * a sample count at SAMPLE_RATE, rounded to the nearest sample. strike and pluck return fresh
 * signals, while whistle and mixInto add into an existing one and grow it with zeros when needed.
 * filter, reverberate, taper and finish then change a signal in place. finish rescales its input
 * so the loudest sample sits at -1 dBFS, so any gain applied before it is lost from the overall
 * level and only relative levels survive.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {
constexpr double TAU = 2 * std::numbers::pi;
std::size_t samples(double seconds) {
    // For example, 0.5 s gives 22050 samples.
    return std::size_t(std::lround(seconds * SAMPLE_RATE));
}
} // namespace

Signal silence(double seconds) {
    return Signal(samples(seconds), 0.0);
}

void mixInto(Signal& target, const Signal& source, double atSeconds, double gain) {
    std::size_t offset = samples(atSeconds);
    // The target grows with silence, so a source placed past the current end still fits. With
    // atSeconds 0.1, the source starts at sample 4410.
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

Signal strike(const std::vector<Mode>& modes, double seconds, double hardness, Random& random) {
    Signal out = silence(seconds);
    // Excitation: noise under a raised-cosine window of `hardness` seconds.
    std::size_t burst = std::max<std::size_t>(2, samples(hardness));
    // burst is at least 2, so burst - 1 in the window is never zero.
    Signal excitation(burst);
    for (std::size_t i = 0; i < burst; ++i)
        excitation[i] = random.bipolar() * 0.5 * (1 - std::cos(TAU * double(i) / double(burst - 1)));
    for (const Mode& mode : modes) {
        // Each mode is a two-pole resonator driven by the burst: a damped sine in effect.
        double r = std::pow(10.0, -3.0 / (mode.decay * SAMPLE_RATE));
        double w = TAU * mode.frequency / SAMPLE_RATE;
        // These coefficients put the poles at r·e^(±jw), so the impulse response is a sine at
        // mode.frequency with an envelope of r^n.
        double a1 = 2 * r * std::cos(w), a2 = -r * r;
        // The (1 - r) factor offsets the larger resonance of slowly decaying modes, so `level`
        // sets the balance between modes rather than their ring time.
        double gain = mode.level * (1 - r) * 4;
        double y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double x = i < burst ? excitation[i] : 0.0;
            double y = gain * x + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            out[i] += y;
        }
    }
    double peak = 0;
    for (double v : out) peak = std::max(peak, std::abs(v));
    // Scales the loudest sample to magnitude 1, then fades the tail so a cut-short ring ends on
    // silence.
    for (double& v : out) v /= peak;
    taper(out, std::min(0.05, seconds / 4));
    return out;
}

void filter(Signal& signal, FilterKind kind, double frequency, double q) {
    double w = TAU * frequency / SAMPLE_RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
    case FilterKind::LowPass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
    case FilterKind::HighPass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
    case FilterKind::BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& s : signal) {
        double y = (b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = s, y2 = y1, y1 = y;
        s = y;
    }
}

double contour(const std::vector<Point>& points, double t) {
    assert(!points.empty());
    if (t <= points.front().t) return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].t) {
            double f = (t - points[i - 1].t) / (points[i].t - points[i - 1].t);
            // Smoothstep makes each segment ease in and out. For points (0, 100) and (1, 200), t
            // 0.25 gives f 0.15625 and a value of 115.625. Before the first point or after the
            // last, the end value holds.
            f = f * f * (3 - 2 * f);
            return points[i - 1].value + (points[i].value - points[i - 1].value) * f;
        }
    }
    return points.back().value;
}

void whistle(Signal& target, double start, double duration, const std::vector<Point>& pitch,
             const std::vector<Point>& level, double brightness, double vibratoRate, double vibratoDepth) {
    std::size_t offset = samples(start), count = samples(duration);
    if (target.size() < offset + count) target.resize(offset + count, 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / double(count), seconds = double(i) / SAMPLE_RATE;
        double f = contour(pitch, t) + vibratoDepth * std::sin(TAU * vibratoRate * seconds);
        // Accumulating the phase instead of computing sin(f·t) keeps the wave continuous while the
        // pitch glides.
        phase += TAU * f / SAMPLE_RATE;
        // A gentle attack and release inside the note keep every note free of clicks.
        double edge = std::min({1.0, seconds / 0.006, (duration - seconds) / 0.01});
        double a = contour(level, t) * std::max(0.0, edge);
        target[offset + i] +=
            a * (std::sin(phase) + brightness * std::sin(2 * phase) + brightness * 0.4 * std::sin(3 * phase));
    }
}

Signal pluck(double frequency, double seconds, double brightness, Random& random) {
    Signal out = silence(seconds);
    // The delay line is one period long: 440 Hz gives round(100.23), which is 100 samples.
    auto length = std::size_t(std::lround(double(SAMPLE_RATE) / frequency));
    std::vector<double> line(length);
    for (double& s : line) s = random.bipolar();
    // A softer pick starts with smoother noise.
    for (int pass = 0; pass < int((1 - brightness) * 4); ++pass)
        for (std::size_t i = 1; i < line.size(); ++i) line[i] = 0.5 * (line[i] + line[i - 1]);
    // Each sample is scaled by loss once per period, so after seconds × frequency periods the
    // amplitude is 0.001.
    double loss = std::pow(0.001, 1.0 / (seconds * frequency)); // about -60 dB at the end
    std::size_t index = 0;
    for (double& s : out) {
        std::size_t next = (index + 1) % length;
        s = line[index];
        // Averaging neighbours low-passes the line on each trip, so high harmonics die faster than
        // the fundamental.
        line[index] = loss * 0.5 * (line[index] + line[next]);
        index = next;
    }
    taper(out, std::min(0.1, seconds / 4));
    return out;
}

void reverberate(Signal& signal, double wet, double size, double damping) {
    // The output is lengthened by 1.6 × size seconds so the reverb tail is not cut off.
    std::size_t tail = samples(size * 1.6);
    Signal dry = signal;
    dry.resize(signal.size() + tail, 0.0);
    Signal out(dry.size(), 0.0);
    const double combDelays[] = {0.0297, 0.0371, 0.0411, 0.0437, 0.0503, 0.0571};
    for (double delaySeconds : combDelays) {
        std::size_t delay = samples(delaySeconds * (0.6 + size));
        // Feedback makes each comb fall 60 dB in `size` seconds. With size 1, the first comb's
        // delay is 0.04752 s (2096 samples) and its feedback is about 0.72.
        double feedback = std::pow(0.001, delaySeconds * (0.6 + size) / size);
        std::vector<double> buffer(delay, 0.0);
        std::size_t at = 0;
        double low = 0;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            double delayed = buffer[at];
            // A one-pole low-pass inside the loop: the higher `damping` is, the faster high
            // frequencies die in the tail.
            low = delayed * (1 - damping) + low * damping;
            buffer[at] = dry[i] + low * feedback;
            at = (at + 1) % delay;
            out[i] += delayed / 6;
        }
    }
    // Two Schroeder all-passes in series, with gain 0.6, diffuse the comb echoes without colouring
    // their spectrum.
    for (double delaySeconds : {0.005, 0.0017}) {
        std::size_t delay = samples(delaySeconds);
        std::vector<double> buffer(delay, 0.0);
        std::size_t at = 0;
        for (double& s : out) {
            double delayed = buffer[at];
            double input = s + 0.6 * delayed;
            buffer[at] = input;
            s = delayed - 0.6 * input;
            at = (at + 1) % delay;
        }
    }
    // The dry signal, zero-padded to the new length, stays at full level, and only the reverb is
    // scaled by `wet`.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = dry[i] + wet * out[i];
    signal = std::move(out);
}

void taper(Signal& signal, double seconds) {
    std::size_t count = std::min(signal.size(), samples(seconds));
    for (std::size_t i = 0; i < count; ++i)
        signal[signal.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(count));
}

void finish(Signal& signal, double fadeIn, double fadeOut) {
    // Remove any offset so that the fades end exactly on silence.
    double mean = 0;
    for (double s : signal) mean += s;
    mean /= double(signal.size());
    for (double& s : signal) s -= mean;
    // At least one sample each, so the divisions below never divide by zero.
    std::size_t in = std::max<std::size_t>(1, samples(fadeIn)),
                out = std::max<std::size_t>(1, samples(fadeOut));
    for (std::size_t i = 0; i < std::min(in, signal.size()); ++i) signal[i] *= double(i) / double(in);
    for (std::size_t i = 0; i < std::min(out, signal.size()); ++i) {
        double f = double(i) / double(out);
        // The fade-out is quadratic, from 0 at the last sample, and falls more quickly toward the
        // end than the linear fade-in.
        signal[signal.size() - 1 - i] *= f * f;
    }
    double peak = 0;
    for (double s : signal) peak = std::max(peak, std::abs(s));
    assert(peak > 0);
    // About 0.891, that is -1 dBFS.
    const double target = std::pow(10.0, -1.0 / 20.0);
    for (double& s : signal) s *= target / peak;
}

} // namespace assetgen
