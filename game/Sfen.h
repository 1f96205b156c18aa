#pragma once
// The one reader and writer of positions as SFEN text, "<board> <side> <hands> [<move number>]":
// what the engine is sent, what records start from, what usi-replay and the program read.

#include "game/Position.h"

#include <optional>
#include <string>
#include <string_view>

namespace kesuramo {

enum class SfenField : uint8_t { Board, Side, Hands, MoveNumber, Whole };

enum class SfenError : uint8_t {
    MissingField, // fewer than the board, the side to move and the hands
    ExtraText,    // more than the four fields
    RankTooShort,
    RankTooLong,
    TooManyRanks,
    BoardNotNineByNine, // the board ends before its ninth rank is full
    UnknownPieceLetter,
    PromotionMarkAlone, // "+" not followed by a piece letter
    CannotPromote,      // "+G" or "+K"
    TooManyPieces,      // more of a kind than the set holds, or a second king of a side
    NoFurtherMove,      // 行き所のない駒: a pawn or lance on the last rank, a knight on the last two
    TwoPawns,           // 二歩: two unpromoted pawns of a side on one file
    BadSide,            // neither "b" nor "w"
    UnknownHandPiece,
    HandCountZero,
    HandCountTooLarge, // more than 18
    CountWithoutPiece,
    BadMoveNumber,
    SideNotToMoveInCheck, // the side to move could take the king: no game reaches this
    KingMissing,          // a game needs both kings (readPlayableSfen)
};

// Where the reading failed: the field and the character offset in the text, with what the words
// name (the letter, the rank or the file) where the error has one.
struct SfenProblem {
    SfenError error = SfenError::MissingField;
    SfenField field = SfenField::Whole;
    int offset = 0;
    char letter = 0;
    int rank = 0;
    int file = 0;
    bool operator==(const SfenProblem&) const = default;
};

struct SfenReading {
    std::optional<Position> position; // with the move number the text gives, 1 without one
    SfenProblem problem;              // when there is no position
};

// Any position a record may hold: fewer than 40 pieces, one king or none.
SfenReading readSfen(std::string_view text);
// A position a game can be played from: the same, and both kings on the board.
SfenReading readPlayableSfen(std::string_view text);

// "<board> <side> <hands> <move number>": promoted pieces after "+", the hands sente's first,
// each rook to pawn, a count before a kind held more than once, "-" for empty hands.
std::string writeSfen(const Position& position);

// The words of a problem, in the interface language.
std::string sfenProblemText(const SfenProblem& problem);

} // namespace kesuramo
