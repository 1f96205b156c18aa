#pragma once
// 入玉宣言: a side whose king has entered the enemy camp may declare a win on its turn, by the
// 27-point rule. The engine's `bestmove win` and the player's 宣言 are judged by the same rule.

#include "game/GameState.h"

#include <cstdint>

namespace kesuramo {

// The first condition of the declaration that fails, in the order they are checked.
enum class SengenProblem : uint8_t {
    NONE,
    NOT_ON_TURN,      // it is not the declarer's turn
    KING_NOT_IN_CAMP, // the king does not stand in the opponent's three ranks
    TOO_FEW_PIECES,   // fewer than ten other pieces of the declarer stand there
    TOO_FEW_POINTS,   // below 28 points for sente, 27 for gote
    IN_CHECK,         // the declarer's king is in check
    NO_TIME_LEFT,     // the declarer's time has run out
};

// The side's declaration points: its pieces in the enemy camp other than the king plus its pieces
// in hand, a rook or bishop counting 5 (promoted or not) and every other piece 1.
int sengenPoints(const Game& game, int side);

// Judges a declaration by `side` with `timeLeft` on its clock.
SengenProblem sengenProblem(const Game& game, int side, bool timeLeft);

// The position conditions alone (king, pieces, points, check): the engine's `bestmove win`
// comes on its turn and within its time.
bool NyuugyokuSengen(const Game& game, int side);

} // namespace kesuramo
