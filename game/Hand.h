#pragma once
// The pieces one side holds in hand (持駒): a count per kind, pawn to rook. A captured piece comes
// into the hand unpromoted.

#include "game/Piece.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace kesuramo {

class Hand {
  public:
    constexpr int count(PieceKind kind) const { return counts_[static_cast<size_t>(kind)]; }
    constexpr bool has(PieceKind kind) const { return counts_[static_cast<size_t>(kind)] != 0; }
    constexpr bool empty() const {
        for (const uint8_t count : counts_)
            if (count) return false;
        return true;
    }
    constexpr void add(PieceKind kind) {
        assert(kind != PieceKind::King);
        ++counts_[static_cast<size_t>(kind)];
    }
    constexpr void remove(PieceKind kind) {
        assert(has(kind));
        --counts_[static_cast<size_t>(kind)];
    }
    constexpr void set(PieceKind kind, int count) {
        assert(kind != PieceKind::King && count >= 0 && count <= 18);
        counts_[static_cast<size_t>(kind)] = static_cast<uint8_t>(count);
    }
    constexpr bool operator==(const Hand&) const = default;

  private:
    std::array<uint8_t, 8> counts_{}; // by PieceKind; [0] and a king's stay 0
};

} // namespace kesuramo
