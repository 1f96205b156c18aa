#pragma once
// Sizes shared by the models and their pictures, in model units (z up; the program stands a
// model upright so that model (x, y, z) lands at world offset (x, z, -y)). A grid line on the
// board picture and the square border of the board model come from the same numbers here.

#include "tools/assetgen/Mesh.h"

#include <array>
#include <string>
#include <vector>

namespace assetgen {

// Board squares: 0.35 across the files, 0.38 along the ranks.
constexpr double FILE_PITCH = 0.35;
constexpr double RANK_PITCH = 0.38;
// The board object stands at world z 1.89 but the squares are centred on z 1.90 (0.38 x 5), so
// the grid, and the board with it, sits 0.01 toward sente: model y -0.01.
constexpr double GRID_CENTRE_Y = -0.01;
constexpr double GRID_HALF_X = 4.5 * FILE_PITCH;
constexpr double GRID_HALF_Y = 4.5 * RANK_PITCH;
constexpr double BOARD_MARGIN = 0.10;
constexpr double BOARD_HALF_X = GRID_HALF_X + BOARD_MARGIN;
constexpr double BOARD_HALF_Y = GRID_HALF_Y + BOARD_MARGIN;
constexpr double FLOOR_Z = -3.0;           // the floor lies three units under the playing surface
constexpr double BOARD_BODY_BOTTOM = -1.9; // a thick board: 19 of its 30 height, legs the rest
// The four legs stand under the board at this fraction of the half sizes.
constexpr double LEG_INSET = 0.64;

// A rectangle of a picture laid onto a plane of the model: the model point at (s, t), both in
// 0..1, is origin + across * s + up * t, and lies at texture coordinates (u0 + s (u1 - u0),
// v0 + t (v1 - v0)). The model takes its texture coordinates from it and the picture painter
// finds the model point under each pixel from it, so wood grain runs on across edges.
struct AtlasRegion {
    Vec3 origin, across, up;
    double u0, v0, u1, v1;
    Vec2 uvOf(Vec3 p) const;
    Vec3 pointAt(double s, double t) const;
};
// Six regions of the board body picture: sides +x, -x, ends +y, -y, top, bottom.
std::array<AtlasRegion, 6> boardBodyRegions();
// The region of a flat side of the board body or of the stand with outward normal `normal`.
const AtlasRegion& regionFacing(const std::array<AtlasRegion, 6>& regions, Vec3 normal);

// Board legs, くちなし (gardenia fruit) legs: a ribbed bulb with a neck and a collar under the
// board. Radius at height h above the floor (0..LEG_HEIGHT) and angle theta.
constexpr double LEG_HEIGHT = BOARD_BODY_BOTTOM - FLOOR_Z;
double legRadius(double h, double theta);
std::vector<Vec2> legCentres();

// Piece stand: a small table whose top holds the 3 x 3 cells of 0.4 around its origin, kept
// clear of the board's edge (both stands are the same model, unturned).
constexpr double STAND_HALF_X = 0.575;
constexpr double STAND_HALF_Y = 0.66;
constexpr double STAND_TOP_THICKNESS = 0.14;
// Its picture: the top seen from above, the sides seen along x, the sides seen along y.
std::array<AtlasRegion, 6> standRegions();

// Tatami: 0.91 by 1.82 m at 0.1 m per unit.
constexpr double TATAMI_SHORT = 9.1;
constexpr double TATAMI_LONG = 18.2;
constexpr double WALL_HEIGHT = 24.0;
constexpr double WALL_THICKNESS = 0.3;

// The eight mats of the room in mat-width cells (4 x 4), each either lying along x or along y;
// no four corners meet. The board stands on the middle of the mat in column 2, rows 1 and 2.
struct TatamiMat {
    int cellX, cellY;
    bool alongX; // long side along model x
};
std::vector<TatamiMat> tatamiLayout();
// Model-space corner of cell (0, 0) of the layout.
Vec3 tatamiOrigin();

// Pieces: a pentagon, tip toward model +y, base edge at -y, lying on model z = 0, centred on the
// origin in x and y. All kinds share the king's outline (the program's scale factors give the
// kinds their sizes) except the lance, which is narrower, as real lances are.
struct PieceKind {
    std::string stem;     // file stem under DATA: model stem + ".3ds", picture stem + ".bmp"
    std::u16string front; // character on the face
    std::u16string back;  // promoted side; empty for gold and king
    double widthFactor;
};
const std::array<PieceKind, 9>& pieceKinds();

constexpr double PIECE_BASE_WIDTH = 0.300;
constexpr double PIECE_LENGTH = 0.330;
constexpr double PIECE_SHOULDER_WIDTH = 0.258;
constexpr double PIECE_SHOULDER_Y = 0.078;
// Thicker at the base than at the tip, like a real piece; turned over, it rests on its face at 0.05.
constexpr double PIECE_THICKNESS_BASE = 0.050;
constexpr double PIECE_THICKNESS_TIP = 0.036;
constexpr double PIECE_CHAMFER = 0.006;
// The top face's bevel, broader than the chamfer underneath, so that it catches the light.
constexpr double PIECE_BEVEL = 0.010;

// The outline's five corners, counter-clockwise seen from above, starting at the base left.
std::vector<Vec2> pieceOutline(double widthFactor);
// The same outline moved inward by `distance` on every edge.
std::vector<Vec2> insetPolygon(const std::vector<Vec2>& polygon, double distance);
double pieceThicknessAt(double y);

// Piece picture: 512 x 256, the face in the left half, the promoted side in the right half
// (mirrored, since the piece is turned over about its long axis), the wood of the edges in a
// strip along the bottom rows.
constexpr int PIECE_PICTURE_WIDTH = 512;
constexpr int PIECE_PICTURE_HEIGHT = 256;
constexpr double PIECE_PIXELS_PER_UNIT = 680.0;
constexpr double PIECE_CENTRE_ROW = 122.0;
constexpr int PIECE_EDGE_STRIP_TOP = 240;
constexpr int PIECE_EDGE_STRIP_BOTTOM = 254;
// Picture pixel of model point (x, y) on the face (front) or on the promoted side (back).
Vec2 piecePixel(double x, double y, bool back);

} // namespace assetgen
