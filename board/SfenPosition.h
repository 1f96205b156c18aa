#pragma once
// A position set out on the game tables and the scene, for a game to be played from it.

#include "board/PieceScene.h"
#include "game/GameState.h"
#include "game/Position.h"
#include "game/Sfen.h"

#include <optional>
#include <string_view>

namespace kesuramo {

// Sets the position out: its pieces on their squares and stands, numbered by kind (a side's own
// half first, the kings 20 and 40), every other piece parked under the board and owned by nobody.
// The position line starts from the position, the move count from 0, the history and the record
// lists start again, and Game::position is the position. The rest of the game (clocks, sides,
// engine) stays. The position must be playable (both kings on the board).
void setOutPosition(Game& game, PieceScene& scene, const Position& position);

// Reads a position a game can be played from (readPlayableSfen) and sets it out; returns the
// problem, with the game and scene untouched, when the text is no such position.
std::optional<SfenProblem> setUpSfen(Game& game, PieceScene& scene, std::string_view sfen);

} // namespace kesuramo
