#pragma once
// Whether a move can be played by the side to move, given as a value or as USI text.

#include "game/GameState.h"
#include "game/Move.h"

#include <string>
#include <string_view>

namespace kesuramo {

// Why `move` cannot be played by the side to move, or empty when it can: Position's physical
// legality in its words (the mover's piece on the origin or the kind in hand, a destination the
// piece reaches that holds no piece of its side and no king, promotion only where it may and must).
// A foul (王手放置, 二歩, 打ち歩詰め) can be played: makeMove judges it and the game ends by it.
std::string moveProblem(const Game& game, const Move& move);

// The same for a move given as USI text, which must read as a move first.
std::string usiMoveProblem(const Game& game, std::string_view sashite);

} // namespace kesuramo
