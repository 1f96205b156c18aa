#pragma once
// The random numbers the position keys are made of (Zobrist hashing): one per piece on a square
// (by owner, kind and face), one per count of a kind in a hand, one for gote to move. The numbers
// are fixed, so a position has the same key in every run and every build.

#include <array>
#include <cstdint>

namespace kesuramo::zobrist {

constexpr int PIECE_CODES = 32; // owner (2) x kind (8) x face (2)
constexpr int SQUARES = 81;
constexpr int HAND_COUNTS = 19; // 0..18 of one kind
constexpr int HAND_ENTRIES = 2 * 8 * HAND_COUNTS;

struct Tables {
    std::array<uint64_t, SQUARES * PIECE_CODES> squares{};
    std::array<uint64_t, HAND_ENTRIES> hands{};
    uint64_t gote = 0;
};

// splitmix64: a fixed sequence, so keys are the same in every run and every build.
constexpr uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Tables makeTables() {
    Tables t;
    uint64_t state = 0x4B6573757261ull;
    for (uint64_t& k : t.squares) k = splitmix(state);
    for (uint64_t& k : t.hands) k = splitmix(state);
    t.gote = splitmix(state);
    return t;
}

inline constexpr Tables TABLES = makeTables();

// The squares' numbers are indexed square * PIECE_CODES + code, square = (file - 1) * 9 + (rank - 1)
// and code = side * 16 + kind * 2 + promoted face (side 0 sente, 1 gote; kind 1..8).

constexpr uint64_t handCount(int side, int kind, int count) {
    return count == 0 ? 0 : TABLES.hands[static_cast<size_t>((side * 8 + kind) * HAND_COUNTS + count)];
}

} // namespace kesuramo::zobrist
