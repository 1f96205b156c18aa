#pragma once
// From a mouse position to what lies under it: the view ray meets the board plane y = 0 at the
// pick point, and the pick point falls into a board square or a stand cell (or into nothing).

#include "game/LegalMoves.h"
#include "view/Camera.h"

#include <optional>

namespace kesuramo {

// The point where the view ray through a position in the view meets the plane y = 0 in front of
// the camera; none when the ray never gets there.
std::optional<Vec3d> pickPoint(const CameraView& view, PixelPoint mouse);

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
