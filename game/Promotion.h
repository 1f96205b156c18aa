#pragma once
// When a piece may or must promote (成り).

#include "game/Piece.h"

namespace kesuramo {

// Ranks counted from the side's far edge: 1 is the last rank its pieces move towards.
constexpr int rankFromFarEdge(Side side, int rank) {
    return side == Side::Sente ? rank : 10 - rank;
}

// The promotion zone is the three ranks nearest the opponent; a move that starts or ends there
// may promote.
constexpr bool inPromotionZone(Side side, int rank) {
    return rankFromFarEdge(side, rank) <= 3;
}
constexpr bool inPromotionZone(Side side, int fromRank, int toRank) {
    return inPromotionZone(side, fromRank) || inPromotionZone(side, toRank);
}

// 行き所のない駒: an unpromoted pawn or lance on the last rank, or knight on the last two, could
// never move again, so it must promote (and may not be dropped there).
constexpr bool mustPromote(PieceKind kind, Side side, int toRank) {
    const int fromFarEdge = rankFromFarEdge(side, toRank);
    return ((kind == PieceKind::Pawn || kind == PieceKind::Lance) && fromFarEdge == 1) ||
           (kind == PieceKind::Knight && fromFarEdge <= 2);
}

} // namespace kesuramo
