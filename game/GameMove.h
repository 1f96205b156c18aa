#pragma once
// The moves of a game: every move is made by makeMove and taken back by unmakeMove, whether a
// player, the engine, stepping through the record, a replay or a tool plays it. Both touch only
// the rules' side of the game (the position, the history, the verdict) and report what changed;
// the board, the sounds, the signs and the record text are made from that report in the layers
// above (play/PlayMove.h).

#include "game/GameState.h"

namespace kesuramo {

// The game starts from `position`: it stands now and is the position the game was set out from,
// with no move made and no verdict.
void startFrom(Game& game, const Position& position);

// Makes `move`, which the side to move's piece can make (Position::physicalLegality finds nothing;
// a foul is made and judged), takes the position's verdict on it as the game's verdict and keeps
// its undo in the history.
MoveReport makeMove(Game& game, const Move& move);

// Takes back the newest move of the history: the position is as it was before it, and the verdict
// that of the move before. Returns the report of the move taken back.
MoveReport unmakeMove(Game& game);

} // namespace kesuramo
