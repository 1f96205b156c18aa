#pragma once
// Moves in Japanese notation, as players read them: ▲7六歩 △同歩 ▲2二角成 △4五桂不成 ▲5五角打.
// The destination is the full-width file digit and the kanji rank, or 同 when it is the square of
// the move before; then the piece as it stood before the move; then 成 or 不成 where the move
// could promote, and 打 for a drop. A line of USI moves (an engine's best line) is read on a light
// copy of the position, never on the game itself.

#include "game/GameState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

struct BoardSquare {
    int suji = 0, dan = 0;
    bool operator==(const BoardSquare&) const = default;
};

// Owners and kinds of the board and the hands, and the side to move.
struct NotationBoard {
    struct Piece {
        int side = 0; // 0 empty
        int kind = 0;
        bool promoted = false;
    };
    Piece squares[10][10] = {};
    int hands[3][8] = {};
    int sideToMove = SENTE;

    static NotationBoard of(const Game& game);
};

struct JapaneseMove {
    enum class Promotion { None, Promote, Decline };
    int side = SENTE;
    BoardSquare from; // {0, 0} for a drop
    BoardSquare to;
    bool sameSquare = false; // to is the destination of the move before: 同
    int kind = 0;            // the moving piece's kind
    bool wasPromoted = false;
    Promotion promotion = Promotion::None;
    bool drop = false;
};

// Reads a USI move ("7g7f", "8h2b+", "P*5e") for the side to move and plays it on the board: the
// source holds a piece of the mover (or the kind is in hand), the target holds none of its pieces
// and no king, a drop lands on an empty square. Whether the piece can reach the target is not
// asked. Nothing, and the board unchanged, when the move does not read.
std::optional<JapaneseMove> playNotationMove(NotationBoard& board, std::string_view usi,
                                             std::optional<BoardSquare> previousTo);

// "▲7六歩" with the mark, "7六歩" without; digits are full width.
std::string japaneseMoveText(const JapaneseMove& move, bool withMark = true);
// The piece name alone: 歩 … 玉, と 成香 成桂 成銀 馬 龍.
std::string pieceName(int kind, bool promoted);

// The destination of the game's last move, or nothing at the start.
std::optional<BoardSquare> lastDestination(const Game& game);

// The moves from the game's position on, in notation, up to the first move that does not read.
std::vector<std::string> japaneseLine(const Game& game, const std::vector<std::string>& usiMoves);

} // namespace kesuramo
