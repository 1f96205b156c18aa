#pragma once
// The game on the board as a record value, for the KIF and CSA writers.

#include "game/GameState.h"
#include "records/Record.h"

namespace kesuramo {

// The start position the engine is given, every move made up to the position shown, and how the
// game ended.
Record gameRecord(const Game& game, Ending ending);

} // namespace kesuramo
