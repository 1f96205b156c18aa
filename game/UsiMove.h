#pragma once
// A whole move given as USI text, played the way the program plays every move: read against the
// position, checked against how the piece moves, then captured and executed through KomaIdou.

#include "game/GameState.h"
#include "game/KomaIdou.h"
#include "game/PieceScene.h"

#include <string>
#include <string_view>

namespace kesuramo {

// Why `sashite` cannot be played by the side to move, or empty when it can: the notation, the
// mover's piece on the source (or the kind in hand), a target its pattern reaches (IdouSaki) or
// a drop square it may stand on (UchiHantei), and promotion only in the zone, never refused on
// a square the piece could not leave. Leaves the position as it was; IdouSaki's marks stay in
// Kouka[Teban] and a drop onto a second pawn's file sets Hantei to 4 (二歩), as in the move input.
std::string usiMoveProblem(Game& game, std::string_view sashite);

// Plays `sashite` when usiMoveProblem finds nothing: Sashite, the vacated origin (takeEngineMove),
// a capture (KomaTori), then KomaIdou. Returns the problem otherwise, with the position untouched.
std::string playUsiMove(Game& game, PieceScene& scene, MoveFeedback& feedback, std::string_view sashite);

} // namespace kesuramo
