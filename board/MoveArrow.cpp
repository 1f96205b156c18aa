/*
 * Finds an arrow's ends: from the stand piece's scene position for a drop, otherwise the origin
 * square's centre, to the destination's centre; nothing when the side owns no moving object.
 */
#include "board/MoveArrow.h"

#include "board/BoardCells.h"

namespace kesuramo {

std::optional<std::pair<Vec3, Vec3>> moveArrowEnds(const BoardModel& board, const PieceScene& scene,
                                                   const Move& move, int side) {
    const int object = board.movingObject(move, side);
    if (object == 0 || board.object(object).owner != side) return std::nullopt;
    const Vec3 from = move.isDrop() ? scene.position(object) : squareCentre(move.from());
    return std::pair{from, squareCentre(move.to())};
}

} // namespace kesuramo
