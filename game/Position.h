#pragma once
// A shogi position as a small value: the board, both hands, the side to move, the move number and
// the position key. It holds any position a record or an SFEN can hold: fewer than 40 pieces (the
// rest lie in the piece box) and, for a mate problem, no king for a side. Copy it freely; every
// query is const and returns a value, and making a move changes nothing but the position.

#include "game/FixedList.h"
#include "game/Hand.h"
#include "game/Move.h"
#include "game/Piece.h"
#include "game/Square.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kesuramo {

// Whether a move may be played, or the first reason it may not, in the order the move input
// asks. The last three are fouls: the piece can make the move, the rules forbid it.
enum class MoveLegality : uint8_t {
    Legal,
    DestinationOffBoard,
    OriginOffBoard,
    EmptyOrigin,
    OpponentsPiece,
    DestinationHoldsOwnPiece,
    CapturesKing,
    PieceCannotPromote, // a gold, a king or a piece already promoted
    CannotMoveSo,       // the piece does not move that way, or something stands in its path
    PromotionOutsideZone,
    MustPromote, // 行き所のない駒: the piece could never move again from there
    DropOnOccupiedSquare,
    KindNotInHand,
    DropWithNoFurtherMove, // 行き所のない駒: a pawn or lance on the last rank, a knight on the last two
    OwnKingLeftAttacked,   // 王手放置
    TwoPawns,              // 二歩: a second unpromoted pawn of the side on the file
    PawnDropMate,          // 打ち歩詰め
};

// Fouls are moves the piece can make; the program lets a player make one and ends the game.
constexpr bool isFoul(MoveLegality legality) {
    return legality == MoveLegality::OwnKingLeftAttacked || legality == MoveLegality::TwoPawns ||
           legality == MoveLegality::PawnDropMate;
}

// The words of a refusal, in the interface language.
std::string legalityText(MoveLegality legality);

// What a move the piece can make amounts to, numbered as the program has always numbered its
// verdicts: a second pawn is judged before the king, the king before check and mate.
enum class Verdict : uint8_t {
    Quiet,
    Check,               // 王手
    Mate,                // 詰み: the opponent is in check and has no legal move
    OwnKingLeftAttacked, // 王手放置
    TwoPawns,            // 二歩
    PawnDropMate,        // 打ち歩詰め: mate given by a pawn dropped from the hand
};

// A foul or a mate ends the game.
constexpr bool endsGame(Verdict verdict) {
    return verdict >= Verdict::Mate;
}

// The foul a verdict names, or Legal.
constexpr MoveLegality legalityOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::OwnKingLeftAttacked:
        return MoveLegality::OwnKingLeftAttacked;
    case Verdict::TwoPawns:
        return MoveLegality::TwoPawns;
    case Verdict::PawnDropMate:
        return MoveLegality::PawnDropMate;
    default:
        return MoveLegality::Legal;
    }
}

// Enough room for the moves of any position: 593 is the most legal moves a shogi position has.
using MoveList = FixedList<Move, 600>;
// A square is attacked from at most eight directions and two knight squares.
using SquareList = FixedList<Square, 10>;

// What make() changed, for unmake() to put back.
struct Undo {
    Move move;
    Piece moved;    // the piece that moved, as it stood before (for a drop, as it comes from the hand)
    Piece captured; // no piece when nothing was taken
    uint64_t key = 0;
};

class Position {
  public:
    // An empty board, empty hands, sente to move, move number 1.
    Position();
    // The even game (平手) start.
    static Position evenStart();

    Piece at(Square square) const { return Piece::fromCode(cells_[index(square)]); }
    const Hand& hand(Side side) const { return hands_[static_cast<size_t>(side)]; }
    Side sideToMove() const { return side_; }
    // The move number as SFEN counts it: 1 for the first move of the record.
    int ply() const { return ply_; }
    // The Zobrist key of board, hands and side to move (game/ZobristKeys.h): the repetition rules
    // compare it first.
    uint64_t key() const { return key_; }
    std::optional<Square> kingSquare(Side side) const;
    // A game can be played from here: both kings stand on the board.
    bool playable() const { return kings_[0] != 0 && kings_[1] != 0; }

    // Setting a position up square by square (readers of positions and tests); the key follows.
    void put(Square square, Piece piece);
    void setHandCount(Side side, PieceKind kind, int count);
    void setSideToMove(Side side);
    void setPly(int ply) { ply_ = ply; }

    // Makes a move the piece can make (physicalLegality finds nothing); fouls included.
    Undo make(const Move& move);
    // Takes back the move make() returned `undo` for, the last one made.
    void unmake(const Undo& undo);

    // The pieces of `by` that attack the square (that could capture on it, a king included).
    SquareList attackers(Square square, Side by) const;
    // The pieces giving check to the side to move.
    SquareList checkers() const;
    bool inCheck() const;
    // In check and without a legal move.
    bool isMate() const;

    // Whether the side to move's piece can make the move, the fouls not judged: Legal or the
    // first physical reason.
    MoveLegality physicalLegality(const Move& move) const;
    // The whole answer: the physical reasons first, then the fouls.
    MoveLegality legality(const Move& move) const;
    // The verdict on a move the piece can make.
    Verdict verdict(const Move& move) const;
    // The verdict on the move just made, judged on the position it made.
    Verdict verdictAfter(const Undo& undo) const;

    // Every legal move once: board moves (with and without promotion where both are allowed)
    // and drops.
    MoveList legalMoves() const;
    bool hasLegalMove() const;

    // The same board, hands and side to move (the move number aside), as repetition compares.
    bool samePlacement(const Position& other) const;
    // Everything the same, the move number included.
    bool operator==(const Position&) const = default;
    // Empty when the king squares, pawn counts and key agree with the board and hands; otherwise
    // the first disagreement, in words. For asserts and tests.
    std::string inconsistency() const;

    // The board as 11 files by 13 ranks: a border of walls one file wide and two ranks deep
    // (far enough for a knight's jump), so that no walk needs a bounds check.
    static constexpr int FILE_STRIDE = 13;
    static constexpr int CELL_COUNT = 11 * FILE_STRIDE;
    static constexpr int index(Square square) { return square.file * FILE_STRIDE + square.rank + 1; }

  private:
    // The legal moves go one by one to the sink, which answers true to stop; true when it did.
    template <typename Sink> bool generate(Sink& sink) const;
    template <typename Sink> bool generateKingMoves(Sink& sink, int king) const;
    template <typename Sink>
    bool generatePieceMoves(Sink& sink, int from, uint8_t pin, const bool* allowed) const;
    template <typename Sink> bool generateDrops(Sink& sink, const bool* allowed) const;
    bool attacked(int cell, Side by, int ignoring = -1) const;
    bool reaches(int from, int to) const;
    bool pawnDropMates(int cell) const;
    void place(int cell, Piece piece);
    void lift(int cell);
    void addToHand(Side side, PieceKind kind);
    void takeFromHand(Side side, PieceKind kind);

    std::array<uint8_t, CELL_COUNT> cells_; // Piece codes, WALL outside the board
    std::array<Hand, 2> hands_{};
    // Unpromoted pawns per side and file (1..9): one is the rule, two only after a 二歩 foul.
    std::array<std::array<uint8_t, 10>, 2> pawns_{};
    std::array<uint8_t, 2> kings_{}; // the cell of each side's king, 0 when it has none
    Side side_ = Side::Sente;
    int ply_ = 1;
    uint64_t key_ = 0;
};

} // namespace kesuramo
