#pragma once
// 局面編集: a position set up piece by piece, with the piece box beside it. The player takes one
// piece at a time from a square, a stand or the box and puts it on a square, a stand or back in
// the box; the set of 40 pieces neither gains nor loses one on the way. The position may hold any
// set-up while it is edited; check() says whether a game can be played from it.

#include "game/Position.h"
#include "game/Sfen.h"

#include <array>
#include <optional>
#include <string>

namespace kesuramo {

// Where the held piece came from, for a right click that puts it back.
struct EditSpot {
    enum class Area : uint8_t { Box, Board, Stand };
    Area area = Area::Box;
    Square square; // on the board
    Side side = Side::Sente;

    bool operator==(const EditSpot&) const = default;
};

// A piece in the air: the face it shows and the place it was taken from.
struct EditHeld {
    Piece piece;
    EditSpot from;
};

class PositionEditor {
  public:
    // Starts from `start` (its move number aside); the pieces it leaves out lie in the box. A
    // position with more pieces of a kind than the set holds keeps them; the box holds none.
    explicit PositionEditor(const Position& start);

    const Position& position() const { return position_; }
    const std::optional<EditHeld>& held() const { return held_; }
    // The pieces of a kind in the box, all unpromoted and owned by nobody.
    int boxCount(PieceKind kind) const { return box_[static_cast<size_t>(kind)]; }

    // Taking needs an empty hand and a piece there; false when nothing was taken.
    bool takeFromSquare(Square square);
    bool takeFromStand(Side side, PieceKind kind);
    // A piece from the box comes as sente's, unpromoted.
    bool takeFromBox(PieceKind kind);

    // Putting needs a held piece; false when nothing was held. A piece already on the square goes
    // to the box; a king put down for a side that has one already is the other side's. On a stand the piece
    // is the stand's side's and unpromoted; a king cannot be held in hand and goes to the box instead.
    bool putOnSquare(Square square);
    bool putOnStand(Side side);
    bool putInBox();
    // The held piece goes back where it was taken from.
    bool putBack();

    // The piece on the square shows its next face: unpromoted, promoted (where the kind can
    // promote), the other side's unpromoted, its promoted, and round again. False on an empty
    // square, and for a king whose other side has one or while the other king is held.
    bool turnOver(Square square);

    // 平手: the even game's start, the box empty, nothing held.
    void setEvenStart();
    // Every piece, the held one too, into the box.
    void clearToBox();
    void setSideToMove(Side side) { position_.setSideToMove(side); }

    // The position as SFEN text, the held piece left out.
    std::string sfen() const { return writeSfen(position_); }
    // A game can be played from the position, or the first problem: two pawns on a file (二歩), a
    // piece that can never move again (行き所のない駒), a king missing, the side not to move in check.
    SfenReading check() const { return readPlayableSfen(sfen()); }

  private:
    void toBox(Piece piece) { ++box_[static_cast<size_t>(piece.kind())]; }
    bool place(Piece piece, const EditSpot& spot);
    Piece kingOfFreeSide(Piece piece) const;

    Position position_;
    std::array<int, 9> box_{}; // by PieceKind
    std::optional<EditHeld> held_;
};

} // namespace kesuramo
