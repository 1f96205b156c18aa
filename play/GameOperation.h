#pragma once
// Stepping through the record without sound or animation, continuing from the position shown, and
// resigning. Back takes the newest move back (unmakeMove); forward makes the record's next move
// again through KomaIdou. The record (the move record and the capture log) stays until 続行 cuts it.

#include "board/PieceScene.h"
#include "game/GameState.h"

namespace kesuramo {

// 戻る: takes back move Tesuu, putting a captured piece back where it was taken.
void stepBack(Game& game, PieceScene& scene);

// 進む: makes recorded move Tesuu + 1 again. True when this reaches again the end of a game that ended in
// mate or a foul, so the title shows neither side to move and 続行 is not offered.
bool stepForward(Game& game, PieceScene& scene);

// 続行: cuts the record after move Tesuu; Hantei says whether the side to move is in check. When
// the engine is to move, the sent block holds the position line and true is returned: the caller
// sends it with the go line.
bool playOn(Game& game);

// 投了: the side that resigns. After a foul at the end of the record it is the side that committed
// it, not the side to move.
int TouryouLoser(const Game& game);

} // namespace kesuramo
