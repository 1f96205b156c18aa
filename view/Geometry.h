#pragma once
// The little linear algebra the scene needs: points, directions and rigid frames in double
// precision for computing, single-precision triples for what the scene objects keep.

#include <cmath>

namespace kesuramo {

struct Vec3f {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3f&) const = default;
};

struct Vec3d {
    double x = 0, y = 0, z = 0;
};

inline Vec3d toVec3d(Vec3f v) {
    return {v.x, v.y, v.z};
}
inline Vec3d operator+(Vec3d a, Vec3d b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3d operator-(Vec3d a, Vec3d b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3d operator*(Vec3d a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(Vec3d a, Vec3d b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3d cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3d a) {
    return std::sqrt(dot(a, a));
}
inline Vec3d normalized(Vec3d a) {
    return a * (1.0 / length(a));
}

constexpr double PI = 3.14159265358979323846;
inline double radians(double degrees) {
    return degrees * PI / 180.0;
}

// Orientation as three axis columns: where the object's own x, y and z axes point.
struct Basis {
    Vec3d x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};

    Vec3d apply(Vec3d v) const { return x * v.x + y * v.y + z * v.z; }
    Basis then(const Basis& local) const { return {apply(local.x), apply(local.y), apply(local.z)}; }
};

// Right-handed turns about the object's own axes.
Basis rotationX(double degrees);
Basis rotationY(double degrees);
Basis rotationZ(double degrees);

// Column-major 4×4 matrix as OpenGL takes it.
struct Mat4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double& at(int row, int column) { return m[column * 4 + row]; }
    double at(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& b) const;
    static Mat4 frame(const Basis& basis, Vec3d scale, Vec3d origin);
};

// Angles kept in -180..180: 182 reads back as -178, -182 as 178.
float normalizeDegrees(float degrees);

} // namespace kesuramo
