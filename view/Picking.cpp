/*
 * Turns a mouse position into what lies under it. pickPoint meets the view ray with the plane y =
 * 0, and the cell lookups divide the point's offset by the pitch and round it to the nearest
 * index.
 */
#include "view/Picking.h"

#include <cmath>

namespace kesuramo {

std::optional<Vec3d> pickPoint(const CameraView& view, PixelPoint mouse) {
    const Ray ray = view.rayThrough(mouse);
    if (ray.direction.y == 0) return std::nullopt;
    // t is how far along the ray y reaches 0; a negative t means the plane lies behind the ray's
    // origin.
    const double t = -ray.origin.y / ray.direction.y;
    if (t < 0) return std::nullopt;
    return ray.origin + ray.direction * t;
}

int nearestEven(double v) {
    // The default rounding mode of the floating-point environment is to nearest, ties to even.
    return int(std::nearbyint(v));
}

std::optional<BoardSquare> boardSquareAt(double x, double z) {
    if (!BOARD_AREA.contains(x, z)) return std::nullopt;
    return BoardSquare{nearestEven(x / -FILE_PITCH), nearestEven(z / RANK_PITCH)};
}

std::optional<StandCell> standCellAt(int side, double x, double z) {
    const StandFrame& frame = standFrame(side);
    if (!frame.area.contains(x, z)) return std::nullopt;
    return StandCell{nearestEven((x - frame.originX) / frame.columnStep),
                     nearestEven((z - frame.originZ) / STAND_CELL_PITCH)};
}

} // namespace kesuramo
