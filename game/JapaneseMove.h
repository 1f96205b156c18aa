#pragma once
// Moves in Japanese notation, as players read them: ▲７六歩 △同歩 ▲２二角成 △４五桂不成 ▲５五角打.
// The destination is the full-width file digit and the kanji rank, or 同 when it is the square of
// the move before; then the piece as it stood before the move; which of two pieces goes where both
// could (右, 上 …); then 成 or 不成 where the move could promote. A line of USI moves (an engine's
// best line) is read on a copy of the position, never on the game itself.

#include "game/Position.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// The piece name alone: 歩 … 玉, と 成香 成桂 成銀 馬 龍.
std::string pieceName(PieceKind kind, bool promoted);

// An engine's line of USI moves from `position` on, in notation (▲７六歩 △同歩 ▲５八金右 ▲５五角打:
// 同 without a space, 打 on every drop), up to the first move that does not read or is not legal;
// `previous` is the move that led to the position (for 同).
std::vector<std::string> japaneseLine(Position position, std::optional<Move> previous,
                                      const std::vector<std::string>& usiMoves);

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
