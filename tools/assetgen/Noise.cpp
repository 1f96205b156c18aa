/*
 * Produces smooth value noise from a seeded hash. lattice hashes a grid point together with the
 * seed into a fixed value in [-1, 1). at blends the four surrounding lattice values with
 * smoothstep weights. fractal sums octaves of at at rising frequency.
 */
#include "tools/assetgen/Noise.h"

#include <algorithm>

namespace assetgen {

double ValueNoise::lattice(std::int64_t ix, std::int64_t iy) const {
    std::uint64_t h =
        std::uint64_t(ix) * 0x8DA6B343ull ^ std::uint64_t(iy) * 0xD8163841ull ^ seed_ * 0xCB1AB31Full;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    // Takes the top 53 bits of the hash, scales them to [0, 2) and shifts the result to [-1, 1).
    return double(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double ValueNoise::at(double x, double y) const {
    double fx = std::floor(x), fy = std::floor(y);
    auto ix = std::int64_t(fx), iy = std::int64_t(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep weights have zero slope at the lattice lines, so the noise has no creases there.
    // tx = 0.5 gives 0.5, and tx = 0.25 gives 0.15625.
    double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    double a = lattice(ix, iy), b = lattice(ix + 1, iy);
    double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

double ValueNoise::fractal(double x, double y, int octaves, double gain) const {
    double sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that lattice points of the octaves do not line up.
        sum += amplitude * at(x + 17.31 * i, y - 9.73 * i);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.03;
        y *= 2.03;
    }
    // Dividing by the summed amplitudes keeps the result in the range of a single octave. With
    // gain 0.5 and three octaves, norm is 1.75.
    return sum / norm;
}

} // namespace assetgen
