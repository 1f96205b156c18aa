#pragma once
// When a piece may or must promote (成り). The rule code does not ask this; the move input and the
// check of an engine's move do.

namespace kesuramo {

// The promotion zone is the three ranks nearest the opponent; a move that starts or ends there
// may promote.
constexpr bool inPromotionZone(int side, int fromRank, int toRank) {
    return side == 1 ? (fromRank <= 3 || toRank <= 3) : (fromRank >= 7 || toRank >= 7);
}

// 行き所のない駒: an unpromoted pawn or lance on the last rank, or knight on the last two, could
// never move again, so it must promote. Kinds: 1 pawn, 2 lance, 3 knight.
constexpr bool mustPromote(int kind, int side, int toRank) {
    const int fromFarEdge = side == 1 ? toRank : 10 - toRank;
    return ((kind == 1 || kind == 2) && fromFarEdge == 1) || (kind == 3 && fromFarEdge <= 2);
}

} // namespace kesuramo
