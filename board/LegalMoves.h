#pragma once
// The squares a held piece may be put on: its legal moves (Position::legalMoves), the fouls (王手放置,
// 二歩, 打ち歩詰め) left out — what a player may be shown while holding it.

#include "board/BoardModel.h"
#include "game/Position.h"

#include <vector>

namespace kesuramo {

// For `object`, a piece of the side to move on the board or on its stand, in file then rank order;
// empty for any other piece.
std::vector<Square> legalDestinations(const BoardModel& board, const Position& position, int object);

} // namespace kesuramo
