#pragma once
// The position key (Zobrist hashing): one 64-bit number per position, made of one random number
// per piece on a square, per count of a kind in a hand, and one for gote to move. Which piece
// number stands where does not count, only what stands where. The move execution keeps
// Game::positionKey up to date piece by piece; 千日手 detection compares these keys.

#include "game/GameState.h"

#include <cstdint>

namespace kesuramo {

// The number of a piece standing on (suji, dan), by its owner, kind and face.
uint64_t squareKey(const Game& game, int koma, int suji, int dan);
// The number of `count` pieces of `kind` in `side`'s hand (0 for none).
uint64_t handKey(int side, int kind, int count);
// The number of gote to move.
uint64_t goteToMoveKey();

// The key of the position in the tables, computed from nothing.
uint64_t computePositionKey(const Game& game);

// The position in the tables, for comparing two positions whose keys are equal.
PositionSnapshot snapshotOf(const Game& game);

} // namespace kesuramo
