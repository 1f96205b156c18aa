#pragma once
// Where a move shown as an arrow on the board starts and ends: the hint and the analysis point at
// the piece that would move, on its square or on its stand.

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "game/Move.h"

#include <optional>
#include <utility>

namespace kesuramo {

// From the centre of the move's from-square, or from the stand piece a drop would take, to the
// centre of its square. Nothing when `side` has no piece there to move.
std::optional<std::pair<Vec3, Vec3>> moveArrowEnds(const BoardModel& board, const PieceScene& scene,
                                                   const Move& move, int side);

} // namespace kesuramo
