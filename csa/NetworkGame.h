#pragma once
// What the windows need of a game on a CSA server: the Game_Summary in words for the player, who
// agrees or rejects, and the game the board plays from it, set up as the bridge sets up its own.

#include "csa/CsaProtocol.h"
#include "csa/CsaSession.h"
#include "play/GameFlow.h"

#include <string>
#include <vector>

namespace kesuramo {

// The summary as the player reads it: the game, both names (ours marked), the time control of each
// side with its byoyomi or increment, the move limit, the declaration rule, and a start other than
// the even game's.
std::vector<std::string> summaryLines(const GameSummary& summary);

// The game the summary proposes: the opponent on the server (our moves with the engine's
// evaluation as floodgate comments when `comments`), the server's set-up, the names and the time
// control for the record, and the record's file name from the game id.
RemoteGame remoteGameOf(const GameSummary& summary, CsaSession& session, bool engine, bool comments);

} // namespace kesuramo
