#pragma once
// USI text of positions and moves. The position line always describes the game as the even-game
// start followed by every move played, so its board, side and hands fields are built once at
// set-up and only the move list grows.

#include "game/GameState.h"

#include <string>
#include <string_view>

namespace kesuramo {

// SfenBan from Ban: ranks 1..9, files 9..1, runs of empty squares as digits, no promotion marks.
void CommandBan(Game& game);
// SfenMochigoma from the stands: sente then gote, rook down to pawn, "-" when both are empty.
void CommandKomadai(Game& game);

// "position sfen <board> <side> <hands> 1", sent only when the engine opens the game.
std::string positionLineWithoutMoves(const Game& game);
// The same followed by " moves" and SfenMoves.
std::string positionLine(const Game& game);

// "7g7f", "8h2b+".
std::string boardMoveText(int fromSuji, int fromDan, int toSuji, int toDan, bool promote);
// "P*5e": the letter is upper case for either side.
std::string dropMoveText(char moji, int toSuji, int toDan);

// The kind a drop's letter names: P 1, L 2, N 3, S 4, G 5, B 6, R 7; anything else 0.
int dropKind(char letter);

// Sashite is characters 10 to 15 of the engine's "bestmove" line.
std::string sashiteFromBestmove(std::string_view line);

// What an engine's Sashite says, before it touches any table.
struct EngineMove {
    bool valid = false;
    std::string error; // why the move cannot be read, when not valid
    bool drop = false;
    uint8_t koma = 0;                  // the moving piece
    uint8_t fromSuji = 0, fromDan = 0; // board move: origin; drop: the stand slot in fromDan
    uint8_t toSuji = 0, toDan = 0;
    bool promote = false;
};

// Checks Sashite against the notation and the position: the source holds a piece of the side to
// move (or the dropped kind is in its hand), the target is on the board and holds no piece of the
// mover, a drop lands on an empty square, a king is never captured, and "+" only on a piece that
// can still promote. Whether the piece can reach the target is the rules' business.
EngineMove parseEngineMove(const Game& game, std::string_view sashite);

// The table side of reading the engine's move: for a valid move, SentakuKoma, the vacated origin,
// the promotion, Suji and Dan. An invalid move leaves every table exactly as it was.
EngineMove takeEngineMove(Game& game);

// Full SFEN of the current position: board with "+" before promoted pieces, side, hands, move number.
std::string fullSfen(const Game& game);

} // namespace kesuramo
