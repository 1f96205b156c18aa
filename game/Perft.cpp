/*
 * Counts the leaves of the legal-move tree by making each move on a copied position, recursing and
 * unmaking it, and splits that count by first move.
 */
#include "game/Perft.h"

namespace kesuramo {
namespace {

uint64_t leavesBelow(Position& position, int depth) {
    const MoveList moves = position.legalMoves();
    // The last ply is counted, not made.
    if (depth == 1) return moves.size();
    uint64_t leaves = 0;
    for (const Move& move : moves) {
        const Undo undo = position.make(move);
        leaves += leavesBelow(position, depth - 1);
        // unmake returns the copy to the same position before the next sibling move is made.
        position.unmake(undo);
    }
    return leaves;
}

} // namespace

uint64_t perft(Position position, int depth) {
    return depth <= 0 ? 1 : leavesBelow(position, depth);
}

std::vector<PerftBranch> perftDivide(Position position, int depth) {
    std::vector<PerftBranch> branches;
    if (depth <= 0) return branches;
    for (const Move& move : position.legalMoves()) {
        const Undo undo = position.make(move);
        // Each branch is perft one ply shallower, so the branch counts sum to perft at this depth.
        branches.push_back({move, perft(position, depth - 1)});
        position.unmake(undo);
    }
    return branches;
}

} // namespace kesuramo
