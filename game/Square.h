#pragma once
// A square of the board, counted as USI and Japanese notation count it: file 1..9 from sente's
// right, rank 1..9 from gote's side.

#include <cstdint>

namespace kesuramo {

struct Square {
    uint8_t file = 0;
    uint8_t rank = 0;

    constexpr bool onBoard() const { return file >= 1 && file <= 9 && rank >= 1 && rank <= 9; }
    constexpr bool operator==(const Square&) const = default;
};

} // namespace kesuramo
