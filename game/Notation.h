#pragma once
// USI text of positions and moves. The position line always describes the game as the position it
// was set out from followed by every move played, so only its move list grows.

#include "game/GameState.h"
#include "game/Move.h"

#include <optional>
#include <string>
#include <string_view>

namespace kesuramo {

// "position sfen <board> <side> <hands> 1", sent only when the engine opens the game.
std::string positionLineWithoutMoves(const Game& game);
// The same followed by " moves" and the recorded moves up to the position now.
std::string positionLine(const Game& game);

// "7g7f", "8h2b+", "P*5e" (the letter upper case for either side).
std::string usiText(const Move& move);

// A move read from its USI text alone: four characters, five with "+" after a board move. The
// position decides later whether it can be played (moveProblem in game/UsiMove.h).
struct MoveReading {
    std::optional<Move> move;
    std::string error; // why the text is no move, when there is none
};
MoveReading readUsiMove(std::string_view text);

// The kind a drop's letter names: P 1, L 2, N 3, S 4, G 5, B 6, R 7; anything else 0.
int dropKind(char letter);

// The words of the engine's "bestmove <move> [ponder <move>]" line; empty when missing.
struct Bestmove {
    std::string move; // a move, "resign" or "win"
    std::string ponder;
};
Bestmove readBestmove(std::string_view line);

// Full SFEN of the current position: board with "+" before promoted pieces, side, hands, and the
// move number counted from the set-out position (1 there).
std::string fullSfen(const Game& game);

} // namespace kesuramo
