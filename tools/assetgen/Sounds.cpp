#include "tools/assetgen/Sounds.h"

#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr double TAU = 2 * std::numbers::pi;

// A piece set down on the board: the crack of the piece (high, short modes), the ring of the
// board's thick block (middle) and its thump (low). `weight` 0..1 from pawn to king.
Signal pieceOnBoard(double weight, std::uint64_t seed) {
    Random random(seed);
    std::vector<Mode> modes{
        {2450 - 500 * weight, 0.035, 0.9},
        {3900 - 700 * weight, 0.025, 0.6},
        {5600 - 900 * weight, 0.018, 0.4},
        {1180 - 150 * weight, 0.07, 0.35 + 0.3 * weight},
        {760 - 60 * weight, 0.11, 0.3 + 0.4 * weight},
        {430 - 40 * weight, 0.13, 0.2 + 0.5 * weight},
        {170 - 20 * weight, 0.09, 0.25 + 0.7 * weight},
    };
    Signal click = strike(modes, 0.45, 0.0006 + 0.0005 * weight, random);
    reverberate(click, 0.08, 0.25, 0.5);
    return click;
}

Signal koma1() {
    Signal s = pieceOnBoard(0.0, 1);
    finish(s, 0.0005, 0.08);
    return s;
}
Signal koma2() {
    Signal s = pieceOnBoard(0.45, 2);
    finish(s, 0.0005, 0.08);
    return s;
}
Signal koma3() {
    Signal s = pieceOnBoard(1.0, 3);
    finish(s, 0.0005, 0.1);
    return s;
}

// Taking a piece: the captured piece is knocked (a light tick), then the mover lands hard.
Signal komaT() {
    Random random(4);
    Signal s = strike({{3100, 0.02, 0.8}, {4700, 0.015, 0.5}, {1900, 0.03, 0.3}}, 0.12, 0.0004, random);
    for (double& v : s) v *= 0.45;
    mixInto(s, pieceOnBoard(0.8, 5), 0.11);
    finish(s, 0.0005, 0.1);
    return s;
}

// 拍子木 (wooden clappers), struck twice: the check called by the human's move.
Signal clappers(double pitch, int claps, std::uint64_t seed) {
    Random random(seed);
    Signal s;
    for (int i = 0; i < claps; ++i) {
        std::vector<Mode> modes{{1850 * pitch, 0.16, 1.0},
                                {2960 * pitch, 0.1, 0.5},
                                {4420 * pitch, 0.07, 0.35},
                                {6100 * pitch, 0.04, 0.2},
                                {940 * pitch, 0.08, 0.2}};
        mixInto(s, strike(modes, 0.5, 0.0003, random), 0.26 * i, i == claps - 1 ? 1.0 : 0.8);
    }
    reverberate(s, 0.22, 0.7, 0.35);
    return s;
}

Signal checkByHuman() {
    Signal s = clappers(1.0, 2, 6);
    finish(s, 0.0005, 0.25);
    return s;
}

// A taiko struck twice, for the engine's check: a drum skin whose pitch falls after the blow.
void taiko(double at, Signal& s, Random& random, double level) {
    Signal hit = silence(0.9);
    double phase = 0;
    for (std::size_t i = 0; i < hit.size(); ++i) {
        double t = double(i) / SAMPLE_RATE;
        double f = 92 + 55 * std::exp(-t / 0.04);
        phase += TAU * f / SAMPLE_RATE;
        hit[i] = std::exp(-t / 0.22) *
                 (std::sin(phase) + 0.35 * std::sin(1.58 * phase) + 0.2 * std::sin(2.3 * phase));
    }
    Signal slap = strike({{320, 0.05, 0.6}, {620, 0.03, 0.4}, {1400, 0.02, 0.2}}, 0.2, 0.002, random);
    mixInto(hit, slap, 0, 0.5);
    taper(hit, 0.2);
    mixInto(s, hit, at, level);
}

Signal checkByEngine() {
    Random random(7);
    Signal s;
    taiko(0.0, s, random, 0.85);
    taiko(0.3, s, random, 1.0);
    reverberate(s, 0.25, 0.9, 0.5);
    finish(s, 0.001, 0.3);
    return s;
}

// 鐘 (a temple bell) for mate: inharmonic partials with slow beats, long decay.
Signal komaTumi() {
    Random random(8);
    const double base = 196;
    struct Partial {
        double ratio, decay, level, beat;
    };
    const Partial partials[] = {{0.5, 4.5, 0.5, 0.6},   {1.0, 3.8, 1.0, 1.1},  {1.19, 3.0, 0.55, 0.8},
                                {1.56, 2.6, 0.45, 1.7}, {2.0, 2.2, 0.5, 0.9},  {2.51, 1.6, 0.3, 2.1},
                                {2.66, 1.4, 0.25, 1.3}, {3.01, 1.1, 0.2, 2.6}, {4.1, 0.7, 0.15, 3.1}};
    Signal s = silence(3.6);
    for (const Partial& p : partials) {
        double f = base * p.ratio;
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / SAMPLE_RATE;
            double beat = 1 - 0.25 * (1 - std::cos(TAU * p.beat * t * 0.5));
            s[i] += p.level * std::exp(-6.9 * t / p.decay) * beat * std::sin(TAU * f * t);
        }
    }
    Signal knock = strike({{900, 0.04, 0.6}, {1700, 0.03, 0.4}}, 0.2, 0.002, random);
    mixInto(s, knock, 0, 0.6);
    taper(s, 0.6);
    reverberate(s, 0.2, 0.9, 0.4);
    finish(s, 0.002, 1.2);
    return s;
}

// A foul: a low, sour buzz falling in pitch.
Signal komaMake() {
    Signal s = silence(0.9);
    double phase1 = 0, phase2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / SAMPLE_RATE;
        double f = 150 - 25 * t;
        phase1 += f / SAMPLE_RATE;
        phase2 += f * 1.06 / SAMPLE_RATE;
        double saw = 2 * (phase1 - std::floor(phase1)) - 1 + 2 * (phase2 - std::floor(phase2)) - 1;
        double level = std::min(1.0, t / 0.02) * (t < 0.7 ? 1.0 : 1 - (t - 0.7) / 0.2);
        s[i] = saw * level;
    }
    // Two low-pass stages: a dull buzz, not a rasp.
    filter(s, FilterKind::LowPass, 800, 0.7);
    filter(s, FilterKind::LowPass, 800, 0.7);
    finish(s, 0.005, 0.05);
    return s;
}

// 箏 (koto) phrases: plucked strings.
Signal kotoPhrase(const std::vector<std::pair<double, double>>& notes, double length, std::uint64_t seed) {
    Random random(seed);
    Signal s = silence(length);
    for (auto [at, frequency] : notes) {
        Signal note = pluck(frequency, std::min(1.8, length - at), 0.75, random);
        filter(note, FilterKind::HighPass, 90, 0.7);
        mixInto(s, note, at, 0.6);
    }
    reverberate(s, 0.28, 1.0, 0.45);
    return s;
}

// The human wins: a rising phrase in the 陽 (yo) scale closing on a chord, with a bell.
Signal kachi() {
    const double d = 293.66, e = 329.63, g = 392.0, a = 440.0, b = 493.88;
    Signal s = kotoPhrase({{0.0, d},
                           {0.12, e},
                           {0.24, g},
                           {0.36, a},
                           {0.48, b},
                           {0.6, d * 2},
                           {0.9, g},
                           {0.9, b},
                           {0.92, d * 2},
                           {0.94, e * 2}},
                          2.8, 9);
    Random random(10);
    Signal bell = strike({{1318, 1.2, 0.6}, {3296, 0.6, 0.3}, {2637, 0.9, 0.3}}, 1.8, 0.001, random);
    mixInto(s, bell, 0.9, 0.25);
    finish(s, 0.002, 0.6);
    return s;
}

// The human loses: a slow falling phrase in the 都節 (miyako-bushi) scale.
Signal make() {
    const double e = 164.81, f = 174.61, a = 220.0, b = 246.94, c = 261.63;
    Signal s = kotoPhrase(
        {{0.0, c * 2}, {0.35, b * 2}, {0.7, a * 2}, {1.05, f * 2}, {1.4, e * 2}, {1.75, e}, {1.76, b}}, 3.2,
        11);
    finish(s, 0.002, 0.7);
    return s;
}

// ---- endings by rule ---------------------------------------------------------

// 千日手: the same short figure three times over, as the position came round again; no cadence, a draw.
Signal sennichite() {
    const double a = 220.0, d = 293.66, e = 329.63;
    std::vector<std::pair<double, double>> notes;
    for (int round = 0; round < 3; ++round) {
        const double at = 0.55 * round;
        notes.insert(notes.end(), {{at, d * 2}, {at + 0.14, a * 2}, {at + 0.28, e * 2}});
    }
    Signal s = kotoPhrase(notes, 2.6, 41);
    finish(s, 0.002, 0.6);
    return s;
}

// 持将棋: neither side can mate: two bells a fifth apart, struck together and left to ring.
Signal jishogi() {
    Random random(42);
    Signal s =
        strike({{196, 2.4, 1.0}, {294, 2.0, 0.8}, {541, 1.1, 0.3}, {811, 0.7, 0.2}}, 2.6, 0.002, random);
    reverberate(s, 0.25, 1.1, 0.4);
    finish(s, 0.003, 0.8);
    return s;
}

// 入玉勝ち: the declaration holds: three taiko blows and a bright rising phrase.
Signal nyugyokuKachi() {
    const double d = 293.66, e = 329.63, g = 392.0, a = 440.0;
    Signal s = kotoPhrase(
        {{0.75, d}, {0.85, g}, {0.95, a}, {1.05, d * 2}, {1.35, g}, {1.36, d * 2}, {1.37, e * 2}}, 3.0, 43);
    Random random(44);
    Signal drums;
    taiko(0.0, drums, random, 0.8);
    taiko(0.25, drums, random, 0.8);
    taiko(0.5, drums, random, 1.0);
    mixInto(s, drums, 0, 0.9);
    finish(s, 0.002, 0.7);
    return s;
}

// 反則負け by a rule of the whole game: the foul's buzz, twice, closed by one low taiko blow.
Signal hansokuMake() {
    Signal s = komaMake();
    mixInto(s, komaMake(), 0.45, 0.8);
    Random random(45);
    taiko(1.3, s, random, 1.2);
    finish(s, 0.003, 0.4);
    return s;
}

// ---- byoyomi countdown -----------------------------------------------------

// A tick of the last seconds: one dry knock of a small wood block, over well before the next.
Signal byoyomiTick() {
    Random random(31);
    Signal s = strike({{2900, 0.03, 1.0}, {4650, 0.02, 0.45}, {1450, 0.04, 0.25}}, 0.25, 0.0003, random);
    finish(s, 0.0003, 0.02);
    return s;
}

// The tone at 30, 20 and 10 seconds left: a small bell (りん), struck `strikes` times, higher as
// time runs out, so that the three are told apart without looking. Each dies away within the
// second, before the next sound of the countdown would cut it off.
Signal byoyomiBell(double base, int strikes, std::uint64_t seed) {
    Random random(seed);
    Signal s;
    for (int i = 0; i < strikes; ++i) {
        Signal bell = strike({{base, 0.5, 1.0}, {base * 2.76, 0.3, 0.35}, {base * 5.4, 0.15, 0.15}}, 0.55,
                             0.0008, random);
        mixInto(s, bell, 0.16 * i, i == strikes - 1 ? 1.0 : 0.8);
    }
    finish(s, 0.001, 0.15);
    return s;
}
Signal byoyomi30() {
    return byoyomiBell(1046.5, 1, 32);
}
Signal byoyomi20() {
    return byoyomiBell(1174.7, 2, 33);
}
Signal byoyomi10() {
    return byoyomiBell(1318.5, 3, 34);
}

// ---- ambience ---------------------------------------------------------------

// ホトトギス (lesser cuckoo): "tokkyo kyoka kyoku", sharp whistled notes, twice.
Signal hototogisu() {
    Signal s;
    for (int phrase = 0; phrase < 2; ++phrase) {
        double t0 = 0.15 + phrase * 1.45;
        whistle(s, t0, 0.10, {{0, 1500}, {1, 2300}}, {{0, 0.6}, {1, 0.9}}, 0.06);
        whistle(s, t0 + 0.16, 0.09, {{0, 2500}, {1, 2150}}, {{0, 1}, {1, 0.8}}, 0.06);
        whistle(s, t0 + 0.30, 0.08, {{0, 2350}, {1, 2600}}, {{0, 0.8}, {1, 1}}, 0.06);
        whistle(s, t0 + 0.42, 0.12, {{0, 2650}, {0.5, 2450}, {1, 2050}}, {{0, 1}, {1, 0.8}}, 0.06);
        whistle(s, t0 + 0.60, 0.30, {{0, 2200}, {0.2, 2500}, {1, 1700}}, {{0, 0.9}, {0.4, 1}, {1, 0.4}}, 0.06,
                14, 30);
    }
    reverberate(s, 0.35, 1.4, 0.55);
    finish(s, 0.02, 0.5);
    return s;
}

// カエル (tree frog): series of croaks, each a train of throaty pulses.
Signal kaeru() {
    Random random(12);
    Signal s = silence(3.2);
    auto croak = [&](double at, double pitch, double level, int pulses) {
        Signal c = silence(0.3);
        for (int p = 0; p < pulses; ++p) {
            std::size_t start = std::size_t((0.012 + p * 0.016) * SAMPLE_RATE);
            for (std::size_t i = 0; i < 500 && start + i < c.size(); ++i) {
                double t = double(i) / SAMPLE_RATE;
                c[start + i] += std::exp(-t / 0.0025) *
                                    (std::sin(TAU * pitch * t) + 0.5 * std::sin(TAU * pitch * 2.1 * t)) +
                                0.03 * random.bipolar() * std::exp(-t / 0.001);
            }
        }
        filter(c, FilterKind::BandPass, pitch * 1.3, 1.2);
        mixInto(s, c, at, level);
    };
    for (int i = 0; i < 8; ++i) croak(0.1 + i * 0.27, 1350, 1.0 - 0.04 * i, 7);
    for (int i = 0; i < 5; ++i) croak(0.25 + i * 0.33 + 0.6, 1050, 0.35, 6); // a second frog further off
    reverberate(s, 0.3, 0.9, 0.6);
    finish(s, 0.02, 0.4);
    return s;
}

// カッコウ (common cuckoo): "kak-kou", a falling third, three times.
Signal kakkou() {
    Signal s;
    for (int i = 0; i < 3; ++i) {
        double t0 = 0.1 + i * 0.95;
        whistle(s, t0, 0.17, {{0, 640}, {0.3, 700}, {1, 690}}, {{0, 0.5}, {0.3, 1}, {1, 0.8}}, 0.18);
        whistle(s, t0 + 0.24, 0.34, {{0, 580}, {0.2, 560}, {1, 540}}, {{0, 0.6}, {0.2, 0.85}, {1, 0.3}},
                0.18);
    }
    reverberate(s, 0.4, 1.6, 0.6);
    finish(s, 0.02, 0.6);
    return s;
}

// コオロギ (field cricket): chirps of a few pulses of a pure high tone, then a trill.
Signal kohrogi() {
    Signal s = silence(3.0);
    auto pulse = [&](double at, double frequency, double level) {
        whistle(s, at, 0.018, {{0, frequency}, {1, frequency * 0.985}}, {{0, level}, {1, level}}, 0.02);
    };
    double t = 0.1;
    for (int chirp = 0; chirp < 5; ++chirp) {
        for (int p = 0; p < 4; ++p) pulse(t + p * 0.03, 4200, p == 0 ? 0.7 : 1.0);
        t += 0.42;
    }
    for (int p = 0; p < 18; ++p) pulse(t + p * 0.026, 4300, 0.8 - 0.02 * p);
    reverberate(s, 0.25, 0.8, 0.5);
    finish(s, 0.02, 0.4);
    return s;
}

// A cicada's voice: a buzz of tymbal clicks, shaped by resonances.
void cicadaSyllable(Signal& s, double at, double duration, const std::vector<Point>& rate,
                    const std::vector<Point>& level, double resonance, Random& random) {
    Signal v = silence(duration);
    double phase = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / double(v.size());
        phase += contour(rate, t) / SAMPLE_RATE;
        double click = std::exp(-(phase - std::floor(phase)) * 9.0);
        double seconds = double(i) / SAMPLE_RATE;
        double edge = std::min({1.0, seconds / 0.01, (duration - seconds) / 0.015});
        v[i] = (click + 0.05 * random.bipolar()) * contour(level, t) * std::max(0.0, edge);
    }
    Signal bright = v;
    filter(v, FilterKind::BandPass, resonance, 3.0);
    filter(bright, FilterKind::BandPass, resonance * 1.9, 4.0);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] += 0.4 * bright[i];
    // The body keeps the song between the low hum and the hiss.
    filter(v, FilterKind::LowPass, 9000, 0.7);
    filter(v, FilterKind::LowPass, 9000, 0.7);
    filter(v, FilterKind::HighPass, 1200, 0.7);
    mixInto(s, v, at);
}

// ミンミンゼミ: "miin min min min ... miii".
Signal semiMinmin() {
    Random random(13);
    Signal s;
    cicadaSyllable(s, 0.05, 0.7, {{0, 420}, {0.3, 520}, {1, 500}}, {{0, 0.3}, {0.4, 1}, {1, 0.8}}, 3600,
                   random);
    for (int i = 0; i < 7; ++i)
        cicadaSyllable(s, 0.8 + i * 0.34, 0.3, {{0, 430}, {0.35, 540}, {1, 470}},
                       {{0, 0.5}, {0.3, 1}, {1, 0.5}}, 3700, random);
    cicadaSyllable(s, 3.2, 1.0, {{0, 520}, {0.5, 470}, {1, 400}}, {{0, 0.9}, {0.5, 0.6}, {1, 0.1}}, 3500,
                   random);
    reverberate(s, 0.2, 0.9, 0.5);
    finish(s, 0.02, 0.4);
    return s;
}

// ツクツクボウシ: "tsuku tsuku boushi" over and over, then "ui-oosu".
Signal semiTukutuku() {
    Random random(14);
    Signal s;
    double t = 0.05;
    for (int i = 0; i < 6; ++i) {
        cicadaSyllable(s, t, 0.07, {{0, 600}, {1, 650}}, {{0, 1}, {1, 0.8}}, 5200, random);
        cicadaSyllable(s, t + 0.09, 0.09, {{0, 520}, {1, 470}}, {{0, 0.8}, {1, 0.6}}, 4600, random);
        cicadaSyllable(s, t + 0.2, 0.22, {{0, 380}, {0.5, 560}, {1, 520}}, {{0, 0.5}, {0.4, 1}, {1, 0.6}},
                       4900, random);
        t += 0.5;
    }
    cicadaSyllable(s, t, 0.4, {{0, 450}, {1, 560}}, {{0, 0.5}, {1, 1}}, 4800, random);
    cicadaSyllable(s, t + 0.45, 0.6, {{0, 560}, {1, 380}}, {{0, 1}, {1, 0.1}}, 4400, random);
    reverberate(s, 0.2, 0.9, 0.5);
    finish(s, 0.02, 0.3);
    return s;
}

// 鹿威し (shishi-odoshi): water trickling into the bamboo, the knock of the bamboo on the stone.
Signal sisiodoshi() {
    Random random(15);
    Signal s = silence(3.4);
    // Trickle: narrow bands of noise that swell and ebb like running water, and little drops.
    for (double band : {1400.0, 2300.0, 3400.0}) {
        Signal trickle = silence(3.4);
        for (double& v : trickle) v = random.bipolar();
        filter(trickle, FilterKind::BandPass, band, 4.0);
        ValueNoise swell{std::uint32_t(band)};
        for (std::size_t i = 0; i < trickle.size(); ++i) {
            double t = double(i) / SAMPLE_RATE;
            trickle[i] *= 0.25 * std::max(0.0, 0.6 + swell.fractal(t * 18.0, 0.5, 3));
        }
        mixInto(s, trickle, 0);
    }
    for (int drop = 0; drop < 30; ++drop) {
        double at = random.range(0.05, 3.2), f = random.range(900, 2200);
        whistle(s, at, 0.025, {{0, f}, {1, f * 1.7}}, {{0, 0.25}, {1, 0.0}}, 0.0);
    }
    // The knock: a hollow bamboo tube striking stone.
    Signal knock =
        strike({{480, 0.14, 1.0}, {1180, 0.09, 0.6}, {2050, 0.05, 0.4}, {3300, 0.03, 0.25}, {260, 0.08, 0.3}},
               0.8, 0.0006, random);
    mixInto(s, knock, 1.2, 2.5);
    reverberate(s, 0.4, 1.3, 0.45);
    finish(s, 0.15, 0.6);
    return s;
}

// 鈴虫 (bell cricket): "riiin", a clear bell-like tone, pulsed.
Signal suzumushi() {
    Signal s;
    for (int i = 0; i < 4; ++i) {
        double at = 0.1 + i * 0.62, length = 0.38;
        Signal note = silence(length);
        whistle(note, 0, length, {{0, 4500}, {0.1, 4620}, {1, 4600}},
                {{0, 0.4}, {0.15, 1}, {0.8, 0.9}, {1, 0.3}}, 0.03);
        for (std::size_t k = 0; k < note.size(); ++k) {
            double t = double(k) / SAMPLE_RATE;
            note[k] *= 0.65 + 0.35 * std::sin(TAU * 46 * t); // the wings' pulse
        }
        mixInto(s, note, at);
    }
    reverberate(s, 0.3, 0.9, 0.4);
    finish(s, 0.02, 0.4);
    return s;
}

// 鳶 (black kite): "piii-hyororo", a long rising whistle, then a falling warble.
Signal tobi() {
    Signal s;
    whistle(s, 0.1, 0.7, {{0, 2100}, {0.5, 2900}, {1, 3050}}, {{0, 0.3}, {0.3, 0.9}, {1, 1}}, 0.12);
    whistle(s, 0.8, 1.4, {{0, 3000}, {1, 2150}}, {{0, 1}, {0.7, 0.7}, {1, 0.15}}, 0.12, 8.5, 260);
    reverberate(s, 0.45, 1.8, 0.5);
    finish(s, 0.02, 0.6);
    return s;
}

// 鶯 (bush warbler): "hoo ... hokekyo".
Signal uguisu() {
    Signal s;
    whistle(s, 0.1, 0.95, {{0, 1050}, {0.6, 1180}, {1, 1220}}, {{0, 0.2}, {0.5, 0.8}, {1, 0.9}}, 0.1, 5, 8);
    whistle(s, 1.2, 0.12, {{0, 2100}, {1, 2200}}, {{0, 0.9}, {1, 0.9}}, 0.08);
    whistle(s, 1.34, 0.10, {{0, 2700}, {1, 2400}}, {{0, 1}, {1, 0.9}}, 0.08);
    whistle(s, 1.46, 0.42, {{0, 3300}, {0.3, 3000}, {1, 2300}}, {{0, 1}, {0.5, 0.8}, {1, 0.1}}, 0.08);
    reverberate(s, 0.35, 1.5, 0.5);
    finish(s, 0.02, 0.5);
    return s;
}

} // namespace

const std::vector<SoundRecipe>& soundSpecs() {
    static const std::vector<SoundRecipe> recipes{
        {"SOUND/koma1.wav", koma1},
        {"SOUND/koma2.wav", koma2},
        {"SOUND/koma3.wav", koma3},
        {"SOUND/komaT.wav", komaT},
        {"SOUND/koma_oute1.wav", checkByHuman},
        {"SOUND/koma_oute2.wav", checkByEngine},
        {"SOUND/koma_tumi.wav", komaTumi},
        {"SOUND/koma_make.wav", komaMake},
        {"SOUND/kachi.wav", kachi},
        {"SOUND/make.wav", make},
        {"SOUND/kankyou/hototogisu1.wav", hototogisu},
        {"SOUND/kankyou/kaeru1.wav", kaeru},
        {"SOUND/kankyou/kakkou1.wav", kakkou},
        {"SOUND/kankyou/kohrogi2.wav", kohrogi},
        {"SOUND/kankyou/semi_minmin.wav", semiMinmin},
        {"SOUND/kankyou/semi_tukutuku2.wav", semiTukutuku},
        {"SOUND/kankyou/sisiodoshi1.wav", sisiodoshi},
        {"SOUND/kankyou/suzumushi.wav", suzumushi},
        {"SOUND/kankyou/tobi1.wav", tobi},
        {"SOUND/kankyou/uguisu2.wav", uguisu},
        {"SOUND/byoyomi_tick.wav", byoyomiTick},
        {"SOUND/byoyomi30.wav", byoyomi30},
        {"SOUND/byoyomi20.wav", byoyomi20},
        {"SOUND/byoyomi10.wav", byoyomi10},
        {"SOUND/sennichite.wav", sennichite},
        {"SOUND/jishogi.wav", jishogi},
        {"SOUND/nyugyoku_kachi.wav", nyugyokuKachi},
        {"SOUND/hansoku_make.wav", hansokuMake},
    };
    return recipes;
}

} // namespace assetgen
