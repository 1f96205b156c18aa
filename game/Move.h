#pragma once
// A move as one value: where from (a board square, or the kind dropped from the hand), where to,
// and whether the piece promotes. Read once, from USI text (readUsiMove), a click or a record;
// made by KomaIdou and unmade by unmakeMove.

#include <cstdint>

namespace kesuramo {

struct Move {
    uint8_t fromFile = 0, fromRank = 0; // the origin of a board move; 0 for a drop
    uint8_t toFile = 0, toRank = 0;
    uint8_t dropKind = 0; // the kind dropped from the hand (FU..HISYA); 0 for a board move
    bool promote = false;

    bool isDrop() const { return dropKind != 0; }
    bool operator==(const Move&) const = default;
};

} // namespace kesuramo
