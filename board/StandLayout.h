#pragma once
// Where the pieces in hand lie on the stands (駒台): a captured piece lies in its kind's cell of the
// capturer's stand, in piles of six.

#include "board/PieceScene.h"

namespace kesuramo {

// Scene position of stand slot 1..18 of `side`'s cell for `kind` (Pawn..Rook). The one place that
// knows the stand layout: setting out, captures and taking moves back all put pieces here.
Vec3 standSlotPosition(int side, PieceKind kind, int slot);

} // namespace kesuramo
