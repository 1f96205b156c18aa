#pragma once
// 入玉宣言: a side whose king has entered the enemy camp may declare a win on its turn, by the
// 27-point rule. The engine's `bestmove win`, the player's 宣言 and the course of a game without a
// board are judged by the same rule.

#include "game/Position.h"

#include <cstdint>
#include <string>

namespace kesuramo {

// The first condition of the declaration that fails, in the order they are checked.
enum class DeclarationProblem : uint8_t {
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
int declarationPoints(const Position& position, Side side);

// Judges a declaration by `side` with `timeLeft` on its clock: the first condition that fails.
DeclarationProblem declarationProblem(const Position& position, Side side, bool timeLeft);

// The words of a failed condition, in the interface language.
std::string declarationProblemText(DeclarationProblem problem);

} // namespace kesuramo
