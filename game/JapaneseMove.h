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

// Moves as records write them without a from-square (KI2, and JKF's `relative`), on a Position:
// ▲７六歩 △同　歩 ▲５八金右 ▲５五角打 ▲２三歩不成. When another piece of the same kind and face
// reaches the destination, the move says which piece goes: 上 引 寄 by the way it moves, and
// 左 右 直 where that is not enough (the two dragons or horses take 左 or 右, never 直); a drop says
// 打 where a board piece could go instead. The pieces counted are those that reach the square,
// pinned or not, as the other readers of these records count them; a reader that finds two of
// them named alike takes the one whose move is legal.

// The characters that tell the move apart, in the order they are written: "", "右", "左上", "直",
// "引", "打" ...
std::string moveDistinction(const Position& position, const Move& move);

// The move as KI2 writes it, with the mover's mark; `previous` is the move before it (for 同).
std::string kifuMoveText(const Position& position, const Move& move, const Move* previous);

enum class KifuMoveProblem : uint8_t {
    None,
    Unreadable,
    NoPreviousMove, // 同 with no move before it
    NotSideToMove,  // the mark (▲ △) is the other side's
    NoSuchPiece,    // no piece of the kind named can go there
    Ambiguous,      // more than one can, and the text does not say which
};

struct KifuMoveReading {
    std::optional<Move> move;
    KifuMoveProblem problem = KifuMoveProblem::None;
};

// Reads one move as KI2 writes it: an optional mark (▲ △ ▼ ▽ ☗ ☖), the destination or 同, the
// piece, the characters that tell it apart (右 左 直 上 引 寄, 行 for 上), then 成, 不成 or 打, and
// the from-square in parentheses as older records add it. Spaces anywhere are ignored. The move
// found is one the piece can make; whether the rules allow it is the caller's question.
KifuMoveReading readKifuMove(const Position& position, std::string_view text, const Move* previous);

// The move the side to move's `piece` (as it stands before the move) makes to `to`, told apart by
// `distinction` (the characters above, 打 for a drop): a piece in hand is dropped when no board
// piece can go there and nothing else is said.
KifuMoveReading findKifuMove(const Position& position, Square to, Piece piece, std::string_view distinction,
                             bool promote);

// The words of a problem, in the interface language.
std::string kifuMoveProblemText(KifuMoveProblem problem);

} // namespace kesuramo
