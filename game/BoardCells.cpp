/*
 * Maps a point on the board plane to a board square or a stand cell by dividing its offset from
 * each area's origin by the cell pitch and rounding to the nearest integer, and names the kind
 * each stand cell holds.
 */
#include "game/BoardCells.h"

#include <cmath>

namespace kesuramo {

int nearestEven(double v) {
    // The default rounding mode of the floating-point environment is to nearest, ties to even.
    return int(std::nearbyint(v));
}

std::optional<BoardSquare> boardSquareAt(double x, double z) {
    if (!(x > -3.325 && x < -0.175 && z > 0.19 && z < 3.58)) return std::nullopt;
    // Squares are 0.35 apart in x, with files growing towards negative x, and 0.38 apart in z. For
    // example x = -2.45 gives 7 and z = 1.14 gives 3: square (7, 3).
    return BoardSquare{nearestEven(x / -0.35), nearestEven(z / 0.38)};
}

std::optional<StandCell> standCellAt(int side, double x, double z) {
    if (side == SENTE) {
        if (!(x > -0.08 && x < 1.11 && z > 2.45 && z < 3.64)) return std::nullopt;
        return StandCell{nearestEven((x + 0.28) / 0.4), nearestEven((z - 2.25) / 0.4)};
    }
    if (!(x > -4.61 && x < -3.42 && z > 0.13 && z < 1.32)) return std::nullopt;
    // Gote's columns grow towards negative x. For example x = -3.62 gives (-3.62 + 3.22) / -0.4 =
    // 1.
    return StandCell{nearestEven((x + 3.22) / -0.4), nearestEven((z + 0.07) / 0.4)};
}

uint8_t standCellKind(int side, StandCell cell) {
    static constexpr uint8_t BACK_ROW[4] = {0, HISYA, KAKU, KIN};
    static constexpr uint8_t MIDDLE_ROW[4] = {0, GIN, KEI, KYO};
    // Gote's rows are mirrored: gote's row r reads as sente's row 4 - r, so gote's row 3 picks
    // from BACK_ROW.
    const int row = side == SENTE ? cell.row : 4 - cell.row;
    if (row == 1) return BACK_ROW[cell.column];
    if (row == 2) return MIDDLE_ROW[cell.column];
    return FU;
}

} // namespace kesuramo
