#pragma once
// Consistency check of the tables, for asserts and tests: whenever no operation is running, every
// piece in the game is exactly where its KomaIchi says, owned and lettered as its stand or square
// implies; a piece the start position leaves out is owned by nobody and lies nowhere.

#include "game/GameState.h"

#include <string>

namespace kesuramo {

// Empty when the tables agree; otherwise the first disagreement found, in words.
std::string tableInconsistency(const Game& game);

// The tables among themselves, then Game::position against them: the same piece (owner, kind and
// face) on every square, the same hands, the same side to move, and the position in itself sound.
// Empty whenever no move or set-up is under way.
std::string gameInconsistency(const Game& game);

} // namespace kesuramo
