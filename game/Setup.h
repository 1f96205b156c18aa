#pragma once
// The even-game (平手) start: the only start position the program knows.

#include "game/GameState.h"
#include "game/PieceScene.h"

namespace kesuramo {

// Empties the board and both stands, and touches nothing else.
void Shokika(Game& game);

// Puts all 40 pieces on their start squares in the tables and the scene, hides the last-move
// marker, builds the start position's fields of the position line, sets Game::position to the
// start (Teban to move, as it is set) and starts a new history.
void HirateHaichi(Game& game, PieceScene& scene);

} // namespace kesuramo
