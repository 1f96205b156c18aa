#pragma once
// The main window's title: the program's name, both sides' clocks with the side to move marked,
// and the number of moves made.

#include "game/GameState.h"

#include <string>

namespace kesuramo {

enum class TitleForm { SENTE_TO_MOVE, GOTE_TO_MOVE, GAME_OVER };
std::string titleText(const Game& game, TitleForm form);
// The form the game stands in: game over under a mate or a foul, otherwise the side to move.
std::string titleText(const Game& game);

} // namespace kesuramo
