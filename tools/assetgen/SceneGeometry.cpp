/*
 * Holds the shared shapes and placements of the scene. These are the texture regions of the board
 * and stand, the leg profile, leg and mat positions, the piece kinds, and the piece outline with
 * its insets and thickness. It also maps piece coordinates to pixels of the piece picture. The
 * six-entry region arrays are indexed the way regionFacing reads them: +x, -x, +y, -y, +z, -z.
 * insetPolygon assumes counter-clockwise polygons, as pieceOutline returns.
 */
#include "tools/assetgen/SceneGeometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace assetgen {

Vec2 AtlasRegion::uvOf(Vec3 p) const {
    Vec3 d = p - origin;
    // s and t are the point's coordinates along the two edge vectors, 0 to 1 over the region, then
    // spread linearly over the region's u and v limits. A point halfway along `across` at the
    // origin's height gets u midway between u0 and u1 and v = v0.
    double s = dot(d, across) / dot(across, across), t = dot(d, up) / dot(up, up);
    return {u0 + s * (u1 - u0), v0 + t * (v1 - v0)};
}

Vec3 AtlasRegion::pointAt(double s, double t) const {
    // Every region here has perpendicular edges, so uvOf of pointAt(s, t) gives back s and t
    // spread over the region.
    return origin + across * s + up * t;
}

std::array<AtlasRegion, 6> boardBodyRegions() {
    double x0 = -BOARD_HALF_X, x1 = BOARD_HALF_X, y0 = GRID_CENTRE_Y - BOARD_HALF_Y,
           y1 = GRID_CENTRE_Y + BOARD_HALF_Y;
    double z0 = BOARD_BODY_BOTTOM, z1 = 0, w = x1 - x0, d = y1 - y0, h = z1 - z0;
    return {{
        {{x1, y0, z0}, {0, d, 0}, {0, 0, h}, 0.0, 0.75, 1.0, 1.0},
        {{x0, y1, z0}, {0, -d, 0}, {0, 0, h}, 0.0, 0.5, 1.0, 0.75},
        {{x1, y1, z0}, {-w, 0, 0}, {0, 0, h}, 0.0, 0.25, 0.5, 0.5},
        {{x0, y0, z0}, {w, 0, 0}, {0, 0, h}, 0.5, 0.25, 1.0, 0.5},
        {{x0, y0, z1}, {w, 0, 0}, {0, d, 0}, 0.0, 0.0, 0.5, 0.25},
        {{x0, y0, z0}, {w, 0, 0}, {0, d, 0}, 0.5, 0.0, 1.0, 0.25},
    }};
}

std::array<AtlasRegion, 6> standRegions() {
    double x0 = -STAND_HALF_X, x1 = STAND_HALF_X, y0 = -STAND_HALF_Y, y1 = STAND_HALF_Y;
    // h reaches from the floor up to z = 0, the top of the stand.
    double z0 = FLOOR_Z, w = x1 - x0, d = y1 - y0, h = -z0;
    AtlasRegion top{{x0, y0, 0}, {w, 0, 0}, {0, d, 0}, 0.0, 0.5, 1.0, 1.0};
    AtlasRegion alongX{{x1, y0, z0}, {0, d, 0}, {0, 0, h}, 0.0, 0.0, 0.5, 0.5};
    AtlasRegion alongY{{x0, y0, z0}, {w, 0, 0}, {0, 0, h}, 0.5, 0.0, 1.0, 0.5};
    // Opposite sides share one region, so both faces across x show the same tile; so do both faces
    // across y, and the top and bottom.
    return {alongX, alongX, alongY, alongY, top, top};
}

const AtlasRegion& regionFacing(const std::array<AtlasRegion, 6>& regions, Vec3 n) {
    double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    // Uses the same tie order as planarMapping: z first, then x.
    if (az >= ax && az >= ay) return regions[n.z > 0 ? 4 : 5];
    if (ax >= ay) return regions[n.x > 0 ? 0 : 1];
    return regions[n.y > 0 ? 2 : 3];
}

double legRadius(double h, double theta) {
    // Profile from the floor up: foot, bulb, neck, collar.
    static const double profile[][2] = {{0.00, 0.215}, {0.05, 0.25},  {0.16, 0.325}, {0.32, 0.37},
                                        {0.48, 0.365}, {0.62, 0.32},  {0.76, 0.245}, {0.86, 0.2},
                                        {0.93, 0.215}, {0.97, 0.255}, {1.00, 0.255}};
    double f = std::clamp(h / LEG_HEIGHT, 0.0, 1.0);
    // Finds the first profile point at or above f. Starting i at 1 keeps i - 1 a valid entry.
    std::size_t i = 1;
    while (i + 1 < std::size(profile) && profile[i][0] < f) ++i;
    double t = (f - profile[i - 1][0]) / (profile[i][0] - profile[i - 1][0]);
    // The radius follows a smoothstep between neighbouring profile points. At f = 0.32 the search
    // stops on the 0.32 entry with t = 1, giving radius 0.37.
    t = t * t * (3 - 2 * t);
    double radius = profile[i - 1][1] + (profile[i][1] - profile[i - 1][1]) * t;
    // Six soft ribs on the bulb, as on the fruit.
    double ribs = std::sin(std::clamp((f - 0.04) / 0.72, 0.0, 1.0) * 3.14159265358979);
    return radius * (1 + 0.05 * ribs * std::cos(6 * theta));
}

std::vector<Vec2> legCentres() {
    double x = BOARD_HALF_X * LEG_INSET, y = BOARD_HALF_Y * LEG_INSET;
    // Corners are listed counter-clockwise seen from above, starting at -x, -y.
    return {{-x, GRID_CENTRE_Y - y}, {x, GRID_CENTRE_Y - y}, {x, GRID_CENTRE_Y + y}, {-x, GRID_CENTRE_Y + y}};
}

std::vector<TatamiMat> tatamiLayout() {
    return {
        {0, 0, false}, {0, 2, false}, {3, 0, false}, {3, 2, false}, // pairs along the two sides
        {1, 0, true},  {1, 3, true},                                // top and bottom in the middle
        {1, 1, false}, {2, 1, false},                               // two in the centre
    };
}

Vec3 tatamiOrigin() {
    // Centre of the mat at cells (2, 1..2) on the model origin.
    return {-2.5 * TATAMI_SHORT, -2.0 * TATAMI_SHORT, 0.0};
}

const std::array<PieceKind, 9>& pieceKinds() {
    // Built once on the first call; the returned reference stays valid for the rest of the run.
    static const std::array<PieceKind, 9> kinds{{
        {"koma_hu", u"歩", u"と", 1.0},
        {"koma_kyo", u"香", u"杏", 0.94},
        {"koma_keima", u"桂", u"圭", 1.0},
        {"koma_gin", u"銀", u"全", 1.0},
        {"koma_kin", u"金", u"", 1.0},
        {"koma_kaku", u"角", u"馬", 1.0},
        {"koma_hisya", u"飛", u"龍", 1.0},
        {"koma_gyoku", u"玉", u"", 1.0},
        {"koma_ou", u"王", u"", 1.0},
    }};
    return kinds;
}

std::vector<Vec2> pieceOutline(double widthFactor) {
    double base = PIECE_BASE_WIDTH * widthFactor / 2, shoulder = PIECE_SHOULDER_WIDTH * widthFactor / 2;
    double half = PIECE_LENGTH / 2;
    // Five corners counter-clockwise with v up: base left and right, right shoulder, tip at +half,
    // left shoulder.
    return {{-base, -half},
            {base, -half},
            {shoulder, PIECE_SHOULDER_Y},
            {0, half},
            {-shoulder, PIECE_SHOULDER_Y}};
}

std::vector<Vec2> insetPolygon(const std::vector<Vec2>& polygon, double distance) {
    // Each edge moves inward along its normal; the new corners are where neighbouring edges meet.
    std::size_t n = polygon.size();
    struct Line {
        Vec2 point, direction;
    };
    std::vector<Line> lines;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        double dx = b.u - a.u, dy = b.v - a.v, length = std::hypot(dx, dy);
        // (-dy, dx) is the left normal, which points inward for a counter-clockwise polygon.
        Vec2 inward{-dy / length, dx / length};
        lines.push_back({{a.u + inward.u * distance, a.v + inward.v * distance}, {dx, dy}});
    }
    std::vector<Vec2> result;
    for (std::size_t i = 0; i < n; ++i) {
        const Line& p = lines[(i + n - 1) % n];
        const Line& q = lines[i];
        double det = p.direction.u * q.direction.v - p.direction.v * q.direction.u;
        // Neighbouring edges must not be parallel, or their offset lines never meet.
        assert(std::abs(det) > 1e-12);
        // Solves p.point + t·p.direction = q.point + s·q.direction for t, giving the corner where
        // the previous edge's offset line crosses this edge's offset line.
        double t = ((q.point.u - p.point.u) * q.direction.v - (q.point.v - p.point.v) * q.direction.u) / det;
        result.push_back({p.point.u + p.direction.u * t, p.point.v + p.direction.v * t});
    }
    return result;
}

double pieceThicknessAt(double y) {
    // t is 0 at the base (y = -PIECE_LENGTH/2) and 1 at the tip, so the thickness changes linearly
    // between the two.
    double t = (y + PIECE_LENGTH / 2) / PIECE_LENGTH;
    return PIECE_THICKNESS_BASE + (PIECE_THICKNESS_TIP - PIECE_THICKNESS_BASE) * t;
}

Vec2 piecePixel(double x, double y, bool back) {
    double quarter = PIECE_PICTURE_WIDTH / 4.0;
    // The front is centred in the left half of the picture and the back in the right half. The
    // back's x is mirrored, since that face is seen from the other side.
    double column = back ? 3 * quarter - x * PIECE_PIXELS_PER_UNIT : quarter + x * PIECE_PIXELS_PER_UNIT;
    // Rows grow downward, so a larger y lands higher in the picture.
    return {column, PIECE_CENTRE_ROW - y * PIECE_PIXELS_PER_UNIT};
}

} // namespace assetgen
