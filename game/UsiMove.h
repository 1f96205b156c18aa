#pragma once
// Whether a move can be played, and a whole move given as USI text played the way the program
// plays every move: read, checked against the position and how the piece moves, then made by
// KomaIdou.

#include "game/GameState.h"
#include "game/KomaIdou.h"
#include "game/Move.h"
#include "game/PieceScene.h"

#include <string>
#include <string_view>

namespace kesuramo {

// Why `move` cannot be played by the side to move, or empty when it can: the mover's piece on the
// source (or the kind in hand), a target on the board holding no piece of the mover and never a
// king, a drop onto an empty square it may stand on (UchiHantei), a target its pattern reaches
// (IdouSaki), and promotion only of a piece that can, in the zone, and never refused on a square
// the piece could not leave. Leaves the position as it was; IdouSaki's marks stay in Kouka[Teban]
// and a drop onto a second pawn's file sets Hantei to 4 (二歩), as in the move input.
std::string moveProblem(Game& game, const Move& move);

// The same for a move given as USI text, which must read as a move first.
std::string usiMoveProblem(Game& game, std::string_view sashite);

// Plays `sashite` through KomaIdou when usiMoveProblem finds nothing; returns the problem otherwise,
// with the position untouched.
std::string playUsiMove(Game& game, PieceScene& scene, MoveFeedback& feedback, std::string_view sashite);

} // namespace kesuramo
