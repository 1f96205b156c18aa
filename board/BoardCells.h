#pragma once
// What lies under a point of the board plane y = 0 (the view's pick point): a board square, a
// stand cell, or nothing.

#include "board/BoardGeometry.h"
#include "game/Square.h"

#include <optional>

namespace kesuramo {

// The integer nearest to v, a half going to the even neighbour.
int nearestEven(double v);

// Inside BOARD_AREA: the square under the point.
std::optional<Square> boardSquareAt(double x, double z);
// Inside the side's stand area: the cell under the point.
std::optional<StandCell> standCellAt(int side, double x, double z);

} // namespace kesuramo
