#include "board/StandLayout.h"

#include <cassert>

namespace kesuramo {
namespace {

// A cell's pieces lie in piles of six, each piece a little higher and further out than the one
// under it.
constexpr int PILE_SIZE = 6;
constexpr double PILE_STEP_OUT = 0.02;
constexpr double PILE_STEP_UP = 0.05;

} // namespace

Vec3 standSlotPosition(int side, PieceKind kind, int slot) {
    assert((side == SENTE || side == GOTE) && kind >= PieceKind::Pawn && kind <= PieceKind::Rook &&
           slot >= 1 && slot <= STAND_SLOT_COUNT);
    const StandCell cell = standCellOf(side, static_cast<int>(kind));
    const int pile = (slot - 1) / PILE_SIZE;
    const int inPile = (slot - 1) % PILE_SIZE;
    // Only pawns fill a second and third pile; those lie in the pawn row's second and third cells.
    const int column = pile == 0 ? cell.column : pile + 1;
    const StandFrame& frame = standFrame(side);
    const double outward = side == SENTE ? PILE_STEP_OUT : -PILE_STEP_OUT;
    return {frame.originX + frame.columnStep * column + outward * inPile, PILE_STEP_UP * inPile,
            frame.originZ + STAND_CELL_PITCH * cell.row};
}

} // namespace kesuramo
