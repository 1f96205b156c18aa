#pragma once
// What lies under a point of the board plane y = 0 (the view's pick point): a board square, a
// stand cell, or nothing.

#include "game/LegalMoves.h"

#include <optional>

namespace kesuramo {

// The integer nearest to v, a half going to the even neighbour.
int nearestEven(double v);

struct StandCell {
    int column = 0, row = 0; // 1..3 each
    bool operator==(const StandCell&) const = default;
};

// Inside -3.325 < x < -0.175, 0.19 < z < 3.58: the square under the point.
std::optional<BoardSquare> boardSquareAt(double x, double z);
// Inside the side's stand area: the cell under the point.
std::optional<StandCell> standCellAt(int side, double x, double z);
// The kind lying in a stand cell: rook, bishop, gold in sente's row 1 and gote's row 3; silver,
// knight, lance in row 2; pawns in sente's row 3 and gote's row 1.
uint8_t standCellKind(int side, StandCell cell);

} // namespace kesuramo
