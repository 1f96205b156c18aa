#pragma once
// Deterministic randomness for the asset generator: every picture and sound must come out
// byte for byte the same on every run, so nothing here reads a clock or a global state.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {

// SplitMix64: small, fast and well mixed; one instance per asset with a fixed seed.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform in [-1, 1): the raw material of noise signals.
    double bipolar() { return 2.0 * uniform() - 1.0; }

  private:
    std::uint64_t state_;
};

// Smooth 2-D value noise on an integer lattice, in [-1, 1], periodic in neither axis.
class ValueNoise {
  public:
    explicit ValueNoise(std::uint32_t seed) : seed_(seed) {}
    double at(double x, double y) const;
    // Fractal sum of octaves, each twice the frequency and `gain` times the amplitude.
    double fractal(double x, double y, int octaves, double gain = 0.5) const;

  private:
    double lattice(std::int64_t ix, std::int64_t iy) const;
    std::uint32_t seed_;
};

inline double smoothstep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace assetgen
