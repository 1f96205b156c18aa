#include "board/BoardCells.h"

#include <cmath>

namespace kesuramo {

int nearestEven(double v) {
    // The default rounding mode of the floating-point environment is to nearest, ties to even.
    return int(std::nearbyint(v));
}

std::optional<Square> boardSquareAt(double x, double z) {
    if (!BOARD_AREA.contains(x, z)) return std::nullopt;
    return Square{static_cast<uint8_t>(nearestEven(x / -FILE_PITCH)),
                  static_cast<uint8_t>(nearestEven(z / RANK_PITCH))};
}

std::optional<StandCell> standCellAt(int side, double x, double z) {
    const StandFrame& frame = standFrame(side);
    if (!frame.area.contains(x, z)) return std::nullopt;
    return StandCell{nearestEven((x - frame.originX) / frame.columnStep),
                     nearestEven((z - frame.originZ) / STAND_CELL_PITCH)};
}

} // namespace kesuramo
