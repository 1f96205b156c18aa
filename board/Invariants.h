#pragma once
// Consistency checks of the board model, for asserts and tests: whenever no operation is running,
// every piece object lies exactly where its place says, owned as its square or stand implies, and
// the board shows the position the rules hold.

#include "board/BoardModel.h"
#include "game/Position.h"

#include <string>

namespace kesuramo {

// The model among itself: each object where its place says, each square and slot holding the
// object that says it lies there, no gap in a stand's pile, no king and no promoted piece on a
// stand, and a piece in the box owned by nobody. Empty when it agrees; otherwise the first disagreement
// found, in words.
std::string modelInconsistency(const BoardModel& board);

// The model among itself, then against the position: the same piece (owner, kind and face) on
// every square, the same hands, and the position in itself sound. Empty whenever no move or
// set-out is under way.
std::string boardInconsistency(const BoardModel& board, const Position& position);

} // namespace kesuramo
