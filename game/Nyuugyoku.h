#pragma once
// 入玉宣言: a side whose king has entered the enemy camp may declare a win on its turn, by the
// 27-point rule.

#include "game/GameState.h"

namespace kesuramo {

// The side's king stands in the enemy camp (its three far ranks), at least ten other pieces of the
// side stand there too, the side is not in check, and its points reach 28 (sente) or 27 (gote):
// the side's pieces in the enemy camp other than the king plus its pieces in hand, a rook or
// bishop counting 5 (promoted or not) and every other piece 1. Rebuilds the opponent's attack map.
bool NyuugyokuSengen(Game& game, int side);

} // namespace kesuramo
