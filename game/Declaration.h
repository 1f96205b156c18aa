#pragma once
// 入玉宣言 judged on a Position: the 27-point rule of Nyuugyoku.h for a game that keeps no tables
// (the course of a game without a board). Both judge by the same conditions in the same order.

#include "game/Nyuugyoku.h"
#include "game/Position.h"

#include <string>

namespace kesuramo {

// The side's declaration points: its pieces in the enemy camp other than the king plus its pieces
// in hand, a rook or bishop counting 5 (promoted or not) and every other piece 1.
int declarationPoints(const Position& position, Side side);

// Judges a declaration by `side` with `timeLeft` on its clock: the first condition that fails.
SengenProblem declarationProblem(const Position& position, Side side, bool timeLeft);

// The words of a failed condition, in the interface language.
std::string declarationProblemText(SengenProblem problem);

} // namespace kesuramo
