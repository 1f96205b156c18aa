#pragma once
// Where the board's squares and the stands' cells lie on the board plane y = 0 of the scene: the
// one place that knows the layout. Captures, stepping through a game, the mouse and the view all
// read it from here.

#include "game/GameState.h"

#include <cstdint>

namespace kesuramo {

// Square (file, rank) is centred at x = -FILE_PITCH × file, z = RANK_PITCH × rank.
constexpr double FILE_PITCH = 0.35;
constexpr double RANK_PITCH = 0.38;

// Where a point falls on a square: a little less than the nine squares' extent on the far sides.
struct Area {
    double xMin, xMax, zMin, zMax;
    constexpr bool contains(double x, double z) const { return x > xMin && x < xMax && z > zMin && z < zMax; }
};
constexpr Area BOARD_AREA{-3.325, -0.175, 0.19, 3.58};

// A stand holds three rows of three cells, column and row 1..3 each, STAND_CELL_PITCH apart. Cell
// centres lie at x = originX + columnStep × column, z = originZ + STAND_CELL_PITCH × row: sente's
// columns run toward +x, gote's toward -x.
constexpr double STAND_CELL_PITCH = 0.4;
struct StandFrame {
    double originX, columnStep, originZ;
    Area area; // where a point falls into one of its cells
};
constexpr StandFrame SENTE_STAND{-0.28, STAND_CELL_PITCH, 2.25, {-0.08, 1.11, 2.45, 3.64}};
constexpr StandFrame GOTE_STAND{-3.22, -STAND_CELL_PITCH, -0.07, {-4.61, -3.42, 0.13, 1.32}};

constexpr const StandFrame& standFrame(int side) {
    return side == SENTE ? SENTE_STAND : GOTE_STAND;
}

struct StandCell {
    int column = 0, row = 0; // 1..3 each
    bool operator==(const StandCell&) const = default;
};

// The cell of each kind on sente's stand: rook, bishop, gold in row 1; silver, knight, lance in
// row 2; the pawns in row 3, whose second and third cells take the pawns beyond the first six.
// Gote's stand mirrors the rows.
constexpr StandCell SENTE_STAND_CELLS[8] = {{0, 0}, {1, 3}, {3, 2}, {2, 2}, {1, 2}, {3, 1}, {2, 1}, {1, 1}};
constexpr int PAWN_ROW = 3;

constexpr int mirroredRow(int side, int row) {
    return side == SENTE ? row : 4 - row;
}

// The cell where `side` keeps `kind` (1..7).
constexpr StandCell standCellOf(int side, int kind) {
    const StandCell cell = SENTE_STAND_CELLS[kind];
    return {cell.column, mirroredRow(side, cell.row)};
}

// The kind lying in a cell of `side`'s stand: the same table read the other way.
constexpr uint8_t standCellKind(int side, StandCell cell) {
    for (uint8_t kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
        if (standCellOf(side, kind) == cell) return kind;
    return mirroredRow(side, cell.row) == PAWN_ROW ? static_cast<int>(PieceKind::Pawn) : 0;
}

} // namespace kesuramo
