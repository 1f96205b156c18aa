#pragma once
// Perft: the number of move sequences of a given length from a position, the usual check of a move
// generator against another one.

#include "game/Move.h"
#include "game/Position.h"

#include <cstdint>
#include <vector>

namespace kesuramo {

// The leaves of the tree of legal moves `depth` plies deep (1 for depth 0).
uint64_t perft(Position position, int depth);

struct PerftBranch {
    Move move;
    uint64_t leaves = 0;
};

// The leaves below each legal first move, in the order legalMoves() gives them.
std::vector<PerftBranch> perftDivide(Position position, int depth);

} // namespace kesuramo
