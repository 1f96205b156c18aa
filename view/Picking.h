#pragma once
// From a mouse position to what lies under it: the view ray meets the board plane y = 0 at the
// pick point, and the pick point falls into a board square or a stand cell (or into nothing).

#include "game/BoardGeometry.h"
#include "game/LegalMoves.h"
#include "view/Camera.h"

#include <optional>

namespace kesuramo {

// The point where the view ray through a position in the view meets the plane y = 0 in front of
// the camera; none when the ray never gets there.
std::optional<Vec3d> pickPoint(const CameraView& view, PixelPoint mouse);

// The integer nearest to v, a half going to the even neighbour.
int nearestEven(double v);

// Inside BOARD_AREA: the square under the point.
std::optional<BoardSquare> boardSquareAt(double x, double z);
// Inside the side's stand area: the cell under the point.
std::optional<StandCell> standCellAt(int side, double x, double z);

} // namespace kesuramo
