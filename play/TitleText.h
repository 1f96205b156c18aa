#pragma once
// The main window's title: the program's name, both sides' clocks with the side to move marked
// and the players' names beside them (a long name cut short), and the number of moves made.

#include "game/GameState.h"

#include <string>

namespace kesuramo {

enum class TitleForm { SENTE_TO_MOVE, GOTE_TO_MOVE, GAME_OVER };
std::string titleText(const Game& game, TitleForm form);
// The form the game stands in: game over under a mate or a foul, otherwise the side to move.
std::string titleText(const Game& game);
// A name cut to `characters` characters at most, the last of them "…" where it was longer.
std::string shortName(const std::string& utf8, size_t characters);

} // namespace kesuramo
