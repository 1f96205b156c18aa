/*
 * Builds each scene model as one mesh through MeshBuilder, taking sizes and placement from the
 * scene geometry. Box-shaped parts get texture coordinates either from an atlas of regions chosen
 * by side normal or from a planar projection. The legs are surfaces of revolution, and the floor
 * lays one quad per mat. pieceModel is the most involved. It extrudes the piece outline into a
 * sloping top face and a flat bottom. For each edge it adds a side band with a bevel above and a
 * chamfer below, all mapped onto one piece picture.
 */
#include "tools/assetgen/Models.h"

#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

UvMapping regionMapping(const std::array<AtlasRegion, 6>& regions) {
    // The lambda holds its own copy of the regions, so the mapping outlives the array it was made
    // from.
    return [regions](Vec3 p, Vec3 n) { return regionFacing(regions, n).uvOf(p); };
}

// A surface of revolution about the vertical line through `centre`, radius from `radius(h,
// theta)`; texture u runs once around, v from bottom to top. One smoothing group: it is round.
void addLeg(MeshBuilder& builder, Vec2 centre, int segments, int rings) {
    auto point = [&](int j, int i) {
        // j = segments gives theta = 2π, the same position as j = 0 but with u = 1, so the texture
        // wraps without a seam in u.
        double theta = 2 * std::numbers::pi * j / segments, h = LEG_HEIGHT * i / rings;
        double r = legRadius(h, theta);
        return Vec3{centre.u + r * std::cos(theta), centre.v + r * std::sin(theta), FLOOR_Z + h};
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            double u0 = double(j) / segments, u1 = double(j + 1) / segments;
            double v0 = double(i) / rings, v1 = double(i + 1) / rings;
            // 36 segments by 22 rings give 792 quads per leg. That is 3168 vertices plus 36 for
            // the foot, so four legs need 12816, well under the 16-bit limit.
            builder.quad(point(j, i), point(j + 1, i), point(j + 1, i + 1), point(j, i + 1), {u0, v0},
                         {u1, v0}, {u1, v1}, {u0, v1}, smoothingGroup(0));
        }
    }
    // The foot that stands on the floor, facing down.
    std::vector<Vec3> foot;
    std::vector<Vec2> uvs;
    // Walking j downward reverses the ring's winding so that the foot faces down. j % segments
    // turns the first j into corner 0.
    for (int j = segments; j > 0; --j) {
        foot.push_back(point(j % segments, 0));
        uvs.push_back({double(j) / segments, 0.0});
    }
    builder.polygon(foot, uvs, smoothingGroup(1));
}

Vec3 at(Vec2 xy, double z) {
    return {xy.u, xy.v, z};
}

Vec2 pieceUv(Vec2 xy, bool back) {
    Vec2 pixel = piecePixel(xy.u, xy.v, back);
    // Picture rows grow downward while texture v grows upward, hence 1 minus the row fraction.
    return {pixel.u / PIECE_PICTURE_WIDTH, 1.0 - pixel.v / PIECE_PICTURE_HEIGHT};
}

// The edges of a piece take the wood strip at the bottom of its picture: u along the outline,
// v across the thickness.
Vec2 pieceEdgeUv(double along, double z) {
    // z = PIECE_THICKNESS_BASE maps to the strip's top row and z = 0 to its bottom row.
    double row = PIECE_EDGE_STRIP_TOP +
                 (PIECE_EDGE_STRIP_BOTTOM - PIECE_EDGE_STRIP_TOP) * (1.0 - z / PIECE_THICKNESS_BASE);
    // For along in 0..1, u stays within 0.02..0.98 of the picture width.
    return {0.02 + 0.96 * along, 1.0 - row / PIECE_PICTURE_HEIGHT};
}

} // namespace

std::vector<Mesh> boardSurfaceModel() {
    MeshBuilder builder("BAN");
    double x = BOARD_HALF_X, y0 = GRID_CENTRE_Y - BOARD_HALF_Y, y1 = GRID_CENTRE_Y + BOARD_HALF_Y;
    // The surface is a single quad at z = 0 with the whole picture stretched over it.
    builder.quad({-x, y0, 0}, {x, y0, 0}, {x, y1, 0}, {-x, y1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
                 smoothingGroup(0));
    return {builder.mesh()};
}

std::vector<Mesh> boardBodyModel() {
    MeshBuilder builder("BAN_M");
    // The body reaches from BOARD_BODY_BOTTOM up to z = 0, the height of the surface quad.
    builder.box({-BOARD_HALF_X, GRID_CENTRE_Y - BOARD_HALF_Y, BOARD_BODY_BOTTOM},
                {BOARD_HALF_X, GRID_CENTRE_Y + BOARD_HALF_Y, 0}, regionMapping(boardBodyRegions()));
    return {builder.mesh()};
}

std::vector<Mesh> boardLegsModel() {
    MeshBuilder builder("BAN_A");
    for (Vec2 centre : legCentres()) addLeg(builder, centre, 36, 22);
    return {builder.mesh()};
}

std::vector<Mesh> standModel() {
    MeshBuilder builder("koma_Dai");
    UvMapping mapping = regionMapping(standRegions());
    // The top slab runs from z = 0 down to -STAND_TOP_THICKNESS.
    const double hx = STAND_HALF_X, hy = STAND_HALF_Y, top = -STAND_TOP_THICKNESS;
    builder.box({-hx, -hy, top}, {hx, hy, 0}, mapping);
    // Apron under the top, four square legs flush with it, rails (貫) between the legs low
    // down, and a base board on the floor.
    const double inset = 0.06, apron = top - 0.12, leg = 0.2, base = FLOOR_Z + 0.1;
    const double ax = hx - inset, ay = hy - inset;
    // Group numbers step by 6 so that each box's sides use their own bits. All four legs share 12
    // to 17, all rails share 18 to 23, and the base takes 24 to 29.
    builder.box({-ax, -ay, apron}, {ax, ay, top}, mapping, 6);
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0}) {
            // Each leg is a leg × leg square in one corner of the apron's footprint.
            double x0 = sx > 0 ? ax - leg : -ax, y0 = sy > 0 ? ay - leg : -ay;
            builder.box({x0, y0, base}, {x0 + leg, y0 + leg, apron}, mapping, 12);
        }
    const double railLow = base + 0.5, railHigh = railLow + 0.09, rail = 0.07;
    for (double s : {-1.0, 1.0}) {
        // Rails run through the middle of the legs' thickness. The pair along x spans
        // railLow..railHigh, and the pair along y sits 0.12 higher, so their z ranges do not
        // overlap.
        double y = s * (ay - leg / 2);
        builder.box({-ax + leg, y - rail / 2, railLow}, {ax - leg, y + rail / 2, railHigh}, mapping, 18);
        double x = s * (ax - leg / 2);
        builder.box({x - rail / 2, -ay + leg, railLow + 0.12}, {x + rail / 2, ay - leg, railHigh + 0.12},
                    mapping, 18);
    }
    // The base board is inset 0.02 on every side and runs from the floor up to base.
    builder.box({-hx + 0.02, -hy + 0.02, FLOOR_Z}, {hx - 0.02, hy - 0.02, base}, mapping, 24);
    return {builder.mesh()};
}

std::vector<Mesh> floorModel() {
    MeshBuilder builder("Yuka");
    Vec3 origin = tatamiOrigin();
    for (const TatamiMat& mat : tatamiLayout()) {
        // Cell coordinates count short sides from the origin; the long side runs along x or y
        // according to alongX.
        double x0 = origin.x + mat.cellX * TATAMI_SHORT, y0 = origin.y + mat.cellY * TATAMI_SHORT;
        double x1 = x0 + (mat.alongX ? TATAMI_LONG : TATAMI_SHORT);
        double y1 = y0 + (mat.alongX ? TATAMI_SHORT : TATAMI_LONG);
        // The picture's long side is v; a mat lying along x turns it a quarter.
        if (mat.alongX)
            builder.quad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0},
                         smoothingGroup(0));
        else
            builder.quad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
                         smoothingGroup(0));
    }
    return {builder.mesh()};
}

namespace {
struct RoomBounds {
    double x0, x1, y0, y1;
};
RoomBounds roomBounds() {
    Vec3 origin = tatamiOrigin();
    // The room is taken as a square four short sides across, starting at the mat origin.
    return {origin.x, origin.x + 4 * TATAMI_SHORT, origin.y, origin.y + 4 * TATAMI_SHORT};
}
} // namespace

std::vector<Mesh> frontWallModel() {
    MeshBuilder builder("kabe_f");
    RoomBounds room = roomBounds();
    // The front wall extends WALL_THICKNESS past the room at both ends in x. The right wall
    // reaches from before y0 up to y1, where it meets the front wall. Both walls use one texture
    // unit per 48 model units.
    builder.box({room.x0 - WALL_THICKNESS, room.y1, 0},
                {room.x1 + WALL_THICKNESS, room.y1 + WALL_THICKNESS, WALL_HEIGHT}, planarMapping(1.0 / 48));
    return {builder.mesh()};
}

std::vector<Mesh> rightWallModel() {
    MeshBuilder builder("kabe_r");
    RoomBounds room = roomBounds();
    builder.box({room.x1, room.y0 - WALL_THICKNESS, 0}, {room.x1 + WALL_THICKNESS, room.y1, WALL_HEIGHT},
                planarMapping(1.0 / 48));
    return {builder.mesh()};
}

std::vector<Mesh> pieceModel(const PieceKind& kind) {
    // The name is cut to the 10 characters a mesh name may hold.
    MeshBuilder builder(kind.stem.substr(0, 10));
    const std::vector<Vec2> outline = pieceOutline(kind.widthFactor);
    // The top face is the outline inset by the bevel, and the bottom face is the outline inset by
    // the chamfer.
    const std::vector<Vec2> face = insetPolygon(outline, PIECE_BEVEL);
    const std::vector<Vec2> back = insetPolygon(outline, PIECE_CHAMFER);
    const std::size_t n = outline.size();
    auto thickness = [](Vec2 p) { return pieceThicknessAt(p.v); };

    std::vector<Vec3> top, bottom;
    std::vector<Vec2> topUv, bottomUv;
    for (std::size_t i = 0; i < n; ++i) {
        top.push_back(at(face[i], thickness(face[i])));
        topUv.push_back(pieceUv(face[i], false));
        // Bottom corners are taken in reverse order, so the bottom polygon winds the other way and
        // faces down.
        bottom.push_back(at(back[n - 1 - i], 0));
        bottomUv.push_back(pieceUv(back[n - 1 - i], true));
    }
    // Top corners sit at the local thickness, so the top face slopes along y.
    builder.polygon(top, topUv, smoothingGroup(0));
    builder.polygon(bottom, bottomUv, smoothingGroup(1));

    double perimeter = 0;
    for (std::size_t i = 0; i < n; ++i)
        perimeter += std::hypot(outline[(i + 1) % n].u - outline[i].u, outline[(i + 1) % n].v - outline[i].v);
    double along = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t k = (i + 1) % n;
        Vec2 a = outline[i], b = outline[k], fa = face[i], fb = face[k], ba = back[i], bb = back[k];
        double next = along + std::hypot(b.u - a.u, b.v - a.v) / perimeter;
        // The side band stops PIECE_BEVEL below the local top height, and the bevel rises from
        // there to the inset face.
        double za = thickness(a) - PIECE_BEVEL, zb = thickness(b) - PIECE_BEVEL;
        // Side, then the bevel above and the chamfer below it; each flat side its own smoothing group.
        builder.quad(at(a, PIECE_CHAMFER), at(b, PIECE_CHAMFER), at(b, zb), at(a, za),
                     pieceEdgeUv(along, PIECE_CHAMFER), pieceEdgeUv(next, PIECE_CHAMFER),
                     pieceEdgeUv(next, zb), pieceEdgeUv(along, za), smoothingGroup(2 + int(i)));
        // The bevel and chamfer are mapped onto the front and back pictures at their own
        // positions, not onto the edge strip.
        builder.quad(at(a, za), at(b, zb), at(fb, thickness(fb)), at(fa, thickness(fa)), pieceUv(a, false),
                     pieceUv(b, false), pieceUv(fb, false), pieceUv(fa, false), smoothingGroup(7 + int(i)));
        builder.quad(at(ba, 0), at(bb, 0), at(b, PIECE_CHAMFER), at(a, PIECE_CHAMFER), pieceUv(ba, true),
                     pieceUv(bb, true), pieceUv(b, true), pieceUv(a, true), smoothingGroup(12 + int(i)));
        along = next;
    }
    return {builder.mesh()};
}

} // namespace assetgen
