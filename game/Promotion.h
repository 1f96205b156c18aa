#pragma once
// When a piece may or must promote (成り). The rule code does not ask this; the move input and the
// check of an engine's move do.

namespace kesuramo {

// The promotion zone is the three ranks nearest the opponent; a move that starts or ends there
// may promote.
constexpr bool inPromotionZone(int side, int fromDan, int toDan) {
    return side == 1 ? (fromDan <= 3 || toDan <= 3) : (fromDan >= 7 || toDan >= 7);
}

// 行き所のない駒: an unpromoted pawn or lance on the last rank, or knight on the last two, could
// never move again, so it must promote. Kinds: 1 pawn, 2 lance, 3 knight.
constexpr bool mustPromote(int kind, int side, int toDan) {
    const int fromFarEdge = side == 1 ? toDan : 10 - toDan;
    return ((kind == 1 || kind == 2) && fromFarEdge == 1) || (kind == 3 && fromFarEdge <= 2);
}

} // namespace kesuramo
