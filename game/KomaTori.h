#pragma once
// Captures and the piece stands (駒台). A captured piece changes sides and lies in its kind's cell
// of the capturer's stand, in piles of six.

#include "game/GameState.h"
#include "game/PieceScene.h"

namespace kesuramo {

// Scene position of stand slot 1..18 of `side`'s cell for `kind` (1..7). The one place that knows
// the stand layout: captures, and stepping back and forth through a game, both put pieces here.
Vec3 standSlotPosition(int side, int kind, int slot);

// Takes the piece on (Suji, Dan) to Teban's stand: tables, the lowest free slot, DaiX/DaiY/DaiZ,
// its pose and position, one line in the capture log Memo5, ToriFlag. Ban[Suji][Dan] keeps the
// captured number; the move that follows overwrites it.
void KomaTori(Game& game, PieceScene& scene);

} // namespace kesuramo
