#pragma once
// The 40 piece objects of the set the 3-D board shows, each under a fixed number from 1: its kind
// never changes, its owner, face and place follow the game.

#include "game/GameState.h"
#include "game/Piece.h"

namespace kesuramo {

constexpr int PIECE_OBJECT_COUNT = 40;
// A stand cell holds at most this many pieces of one kind: all 18 pawns.
constexpr int STAND_SLOT_COUNT = 18;

// The kind of each object number: pawns 1-9, lances 10-11, knights 12-13, silvers 14-15, golds
// 16-17, bishop 18, rook 19, king 20; 21-40 the same again.
constexpr PieceKind objectKind(int object) {
    const int n = object > 20 ? object - 20 : object;
    if (n <= 9) return PieceKind::Pawn;
    if (n <= 11) return PieceKind::Lance;
    if (n <= 13) return PieceKind::Knight;
    if (n <= 15) return PieceKind::Silver;
    if (n <= 17) return PieceKind::Gold;
    if (n == 18) return PieceKind::Bishop;
    if (n == 19) return PieceKind::Rook;
    return PieceKind::King;
}

// The king (玉) of a side (SENTE or GOTE) is always the same object.
constexpr int kingObject(int side) {
    return side == SENTE ? 20 : 40;
}

} // namespace kesuramo
