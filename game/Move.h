#pragma once
// A move as one value: where from (a board square, or the kind dropped from the hand), where to,
// and whether the piece promotes. Read once, from USI text (readUsiMove), a click or a record;
// made by makeMove and unmade by unmakeMove (game/GameMove.h), or made and unmade by Position.

#include "game/Piece.h"
#include "game/Square.h"

#include <cstdint>

namespace kesuramo {

struct Move {
    uint8_t fromFile = 0, fromRank = 0; // the origin of a board move; 0 for a drop
    uint8_t toFile = 0, toRank = 0;
    uint8_t dropKind = 0; // the kind dropped from the hand (PieceKind: Pawn..Rook); 0 for a board move
    bool promote = false;

    bool isDrop() const { return dropKind != 0; }
    constexpr Square from() const { return {fromFile, fromRank}; }
    constexpr Square to() const { return {toFile, toRank}; }
    constexpr PieceKind droppedKind() const { return static_cast<PieceKind>(dropKind); }
    bool operator==(const Move&) const = default;

    static constexpr Move boardMove(Square from, Square to, bool promote = false) {
        return {from.file, from.rank, to.file, to.rank, 0, promote};
    }
    static constexpr Move drop(PieceKind kind, Square to) {
        return {0, 0, to.file, to.rank, static_cast<uint8_t>(kind), false};
    }
};

} // namespace kesuramo
