#pragma once
// Triangle meshes as a 3D Studio file holds them: positions, one texture coordinate per vertex,
// faces with a smoothing-group mask. Vertices are not shared between flat sides, so every side
// keeps its own texture coordinates and its own normal.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Vec2 {
    double u = 0, v = 0;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
};

Vec3 cross(Vec3 a, Vec3 b);
double dot(Vec3 a, Vec3 b);
Vec3 normalized(Vec3 a);

struct MeshFace {
    std::uint16_t a = 0, b = 0, c = 0;
    std::uint32_t smoothingGroups = 0;
};

struct Mesh {
    std::string name; // at most 10 characters, as 3D Studio allows
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<MeshFace> faces;
};

// Texture coordinates of a point on a side whose outward normal is `normal`.
using UvMapping = std::function<Vec2(Vec3 position, Vec3 normal)>;

// Smoothing groups: faces that share a bit and a vertex position get averaged normals. A flat
// side takes a bit of its own; a curved surface takes one bit for all its faces.
constexpr std::uint32_t smoothingGroup(int index) {
    return 1u << (index % 32);
}

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    // A convex planar polygon, corners counter-clockwise seen from outside.
    void polygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs, std::uint32_t group);
    void polygon(const std::vector<Vec3>& corners, const UvMapping& mapping, std::uint32_t group);
    // A quad strip face whose four corners share smoothing with neighbours of the same group.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, std::uint32_t group);
    // An axis-aligned box; each of its six sides gets its own smoothing group starting at `firstGroup`.
    void box(Vec3 low, Vec3 high, const UvMapping& mapping, int firstGroup = 0);

    const Mesh& mesh() const { return mesh_; }

  private:
    std::uint16_t vertex(Vec3 position, Vec2 uv);
    Mesh mesh_;
};

// Texture coordinates by projection along the axis closest to the normal: x-y for top and
// bottom, the horizontal axis and z for the sides; `scale` turns model units into texture units.
UvMapping planarMapping(double scale, Vec2 offset = {});

} // namespace assetgen
