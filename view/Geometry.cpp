/*
 * Builds right-handed turns about each axis as bases, multiplies column-major 4×4 matrices, packs
 * a scaled basis and an origin into one matrix, and folds angles into -180..180.
 */
#include "view/Geometry.h"

namespace kesuramo {

Basis rotationX(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}

Basis rotationY(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}

Basis rotationZ(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            // Row of this times column of b, so the product applies b first and then this.
            for (int k = 0; k < 4; ++k) sum += at(row, k) * b.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

Mat4 Mat4::frame(const Basis& basis, Vec3d scale, Vec3d origin) {
    Mat4 r;
    // Each axis column is stretched by its own scale, and the bottom row keeps the identity's 0,
    // 0, 0, 1. The matrix therefore scales, then turns, then moves to origin.
    const Vec3d columns[3] = {basis.x * scale.x, basis.y * scale.y, basis.z * scale.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = columns[c].x;
        r.at(1, c) = columns[c].y;
        r.at(2, c) = columns[c].z;
    }
    r.at(0, 3) = origin.x;
    r.at(1, 3) = origin.y;
    r.at(2, 3) = origin.z;
    return r;
}

float normalizeDegrees(float degrees) {
    // trunc keeps the dividend's sign, so the remainder lies in -360..360 before folding: -370
    // gives -10, and 182 folds to -178. Both 180 and -180 stay as they are.
    float result = degrees - std::trunc(degrees / 360.0f) * 360.0f;
    if (result > 180)
        result -= 360;
    else if (result < -180)
        result += 360;
    return result;
}

} // namespace kesuramo
