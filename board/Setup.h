#pragma once
// The even-game (平手) start: the only start position the program knows.

#include "board/PieceScene.h"
#include "game/GameState.h"

namespace kesuramo {

// Empties the board and both stands, and touches nothing else.
void Shokika(Game& game);

// Puts all 40 pieces on their start squares in the tables and the scene, hides the last-move
// marker, sets Game::position and the position the game starts from to the even start (Teban to
// move, as it is set) and starts a new history.
void HirateHaichi(Game& game, PieceScene& scene);

} // namespace kesuramo
