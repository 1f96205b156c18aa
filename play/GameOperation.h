#pragma once
// Stepping through the record without sound or animation, continuing from the position shown, and
// resigning. Back takes the newest move back (takeBackMove); forward plays the record's next move
// again through playMove. The record (the move record and the capture log) stays until 続行 cuts it.

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "game/GameState.h"

namespace kesuramo {

// 戻る: takes back the last move made, putting a captured piece back where it was taken.
void stepBack(Game& game, BoardModel& board, PieceScene& scene);

// 進む: plays the next recorded move again. True when this reaches again the end of a game that
// ended in mate or a foul, so the title shows neither side to move and 続行 is not offered.
bool stepForward(Game& game, BoardModel& board, PieceScene& scene);

// 続行: cuts the record after the position shown; the game's verdict says whether the side to
// move is in check there. When the engine is to move, the sent block holds the position line and
// true is returned: the caller sends it with the go line.
bool playOn(Game& game);

// 投了: the side that resigns. After a foul at the end of the record it is the side that committed
// it, not the side to move.
int resigningSide(const Game& game);

} // namespace kesuramo
