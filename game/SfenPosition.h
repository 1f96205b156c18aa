#pragma once
// A position given as SFEN fields (board, side to move, hands) set up in the tables and the scene.

#include "game/GameState.h"
#include "game/PieceScene.h"

#include <string>
#include <string_view>

namespace kesuramo {

// Sets up the position: every one of the 40 pieces must be on the board or in a hand (both kings
// on the board), as the tables hold all of them. Piece numbers follow the kinds (a side's own
// half first). Starts a new history with the position key; the move count starts at 0. Returns
// why the fields are no such position, with the game untouched, or nothing.
std::string setUpSfen(Game& game, PieceScene& scene, std::string_view board, std::string_view side,
                      std::string_view hands);

} // namespace kesuramo
