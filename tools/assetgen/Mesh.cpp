/*
 * Provides vector helpers and a mesh builder that turns planar polygons and boxes into indexed
 * triangles. Each polygon appends fresh vertices for its corners. It then fans triangles out from
 * the first corner, all tagged with the caller's smoothing-group mask. The mapping overload
 * derives texture coordinates from each corner and the polygon's normal. box and planarMapping are
 * built on top of these.
 */
#include "tools/assetgen/Mesh.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace assetgen {

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 normalized(Vec3 a) {
    double length = std::sqrt(dot(a, a));
    // A zero-length vector has no direction; debug builds stop here.
    assert(length > 0);
    return a * (1.0 / length);
}

std::uint16_t MeshBuilder::vertex(Vec3 position, Vec2 uv) {
    // Indices are 16 bits, so a mesh holds at most 65535 vertices. The returned index is the new
    // vertex's slot.
    assert(mesh_.positions.size() < std::numeric_limits<std::uint16_t>::max());
    mesh_.positions.push_back(position);
    mesh_.uvs.push_back(uv);
    return std::uint16_t(mesh_.positions.size() - 1);
}

void MeshBuilder::polygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs,
                          std::uint32_t group) {
    assert(corners.size() >= 3 && corners.size() == uvs.size());
    std::vector<std::uint16_t> ids;
    // Every corner gets a new vertex, even where an earlier polygon used the same position. The
    // fan from corner 0 then gives n - 2 triangles: a quad yields (0,1,2) and (0,2,3).
    for (std::size_t i = 0; i < corners.size(); ++i) ids.push_back(vertex(corners[i], uvs[i]));
    for (std::size_t i = 1; i + 1 < ids.size(); ++i)
        mesh_.faces.push_back({ids[0], ids[i], ids[i + 1], group});
}

void MeshBuilder::polygon(const std::vector<Vec3>& corners, const UvMapping& mapping, std::uint32_t group) {
    // The normal comes from the first three corners. With corners counter-clockwise seen from
    // outside it points outward, and the mapping uses it to choose a projection.
    Vec3 normal = normalized(cross(corners[1] - corners[0], corners[2] - corners[0]));
    std::vector<Vec2> uvs;
    for (Vec3 corner : corners) uvs.push_back(mapping(corner, normal));
    polygon(corners, uvs, group);
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud,
                       std::uint32_t group) {
    polygon({a, b, c, d}, {ua, ub, uc, ud}, group);
}

void MeshBuilder::box(Vec3 l, Vec3 h, const UvMapping& mapping, int firstGroup) {
    // Side k gets smoothing group firstGroup + k, so the six sides take six consecutive bits.
    auto side = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, int index) {
        polygon({a, b, c, d}, mapping, smoothingGroup(firstGroup + index));
    };
    // The corners of each side are ordered so that the cross product of its first two edges points
    // out of the box. For the top, (w,0,0) × (w,d,0) points to +z.
    side({l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, 0); // top
    side({l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, {l.x, l.y, l.z}, 1); // bottom
    side({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, 2); // -y
    side({h.x, h.y, l.z}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {h.x, h.y, h.z}, 3); // +y
    side({l.x, h.y, l.z}, {l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, 4); // -x
    side({h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, 5); // +x
}

UvMapping planarMapping(double scale, Vec2 offset) {
    return [scale, offset](Vec3 p, Vec3 n) {
        double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
        // Ties go to z first, then x, so a normal of (1, 0, 1) is projected like a top.
        if (az >= ax && az >= ay) return Vec2{offset.u + p.x * scale, offset.v + p.y * scale};
        if (ax >= ay) return Vec2{offset.u + p.y * scale, offset.v + p.z * scale};
        return Vec2{offset.u + p.x * scale, offset.v + p.z * scale};
    };
}

} // namespace assetgen
