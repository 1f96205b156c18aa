/*
 * Edits a position while accounting for the set's pieces: each one is on a square, on a stand, in
 * the box, or held. At most one piece is held. Taking needs an empty hand, and every put goes
 * through place, which clears the hold and sends a displaced piece, or a king bound for a stand,
 * to the box. The box is counted from what the set holds in the constructor and clearToBox, and
 * emptied by setEvenStart.
 */
#include "play/PositionEditor.h"

#include <algorithm>

namespace kesuramo {

namespace {

constexpr std::array<Side, 2> SIDES{Side::Sente, Side::Gote};

constexpr Square squareOf(int file, int rank) {
    return {static_cast<uint8_t>(file), static_cast<uint8_t>(rank)};
}

// The next face of a turned piece: sente's unpromoted, promoted, gote's unpromoted, promoted.
Piece nextFace(Piece piece) {
    // Sente's rook turns to its promoted face and then to gote's unpromoted rook; a kind that
    // cannot promote, such as the king, only changes sides.
    if (!piece.promoted() && canPromote(piece.kind())) return piece.promotedPiece();
    return Piece(opponent(piece.side()), piece.kind());
}

} // namespace

PositionEditor::PositionEditor(const Position& start) : position_(start) {
    // The move number goes back to 1, whatever start held.
    position_.setPly(1);
    // Counts the pieces of each kind on the board and in both hands, whatever their side.
    std::array<int, 9> inPlay{};
    for (int file = 1; file <= 9; ++file)
        for (int rank = 1; rank <= 9; ++rank)
            if (const Piece piece = position_.at(squareOf(file, rank)))
                ++inPlay[static_cast<size_t>(piece.kind())];
    for (const Side side : SIDES)
        for (int kind = 1; kind < PIECE_KIND_COUNT; ++kind)
            inPlay[static_cast<size_t>(kind)] += position_.hand(side).count(static_cast<PieceKind>(kind));
    // The box holds what the set has beyond that, never below zero: with 18 pawns in the set and
    // 20 in play, the box holds none.
    for (int kind = 1; kind <= PIECE_KIND_COUNT; ++kind)
        box_[static_cast<size_t>(kind)] =
            std::max(0, piecesInSet(static_cast<PieceKind>(kind)) - inPlay[static_cast<size_t>(kind)]);
}

bool PositionEditor::takeFromSquare(Square square) {
    const Piece piece = position_.at(square);
    // A failed take leaves the position as it was.
    if (held_ || !piece) return false;
    position_.put(square, Piece());
    // The square is remembered so that putBack can return the piece there.
    held_ = EditHeld{piece, {EditSpot::Area::Board, square, piece.side()}};
    return true;
}

bool PositionEditor::takeFromStand(Side side, PieceKind kind) {
    const int count = position_.hand(side).count(kind);
    if (held_ || count == 0) return false;
    position_.setHandCount(side, kind, count - 1);
    // A piece from a stand is unpromoted and the stand's side's.
    held_ = EditHeld{Piece(side, kind), {EditSpot::Area::Stand, {}, side}};
    return true;
}

bool PositionEditor::takeFromBox(PieceKind kind) {
    int& count = box_[static_cast<size_t>(kind)];
    if (held_ || count == 0) return false;
    --count;
    held_ = EditHeld{Piece(Side::Sente, kind), {}};
    return true;
}

bool PositionEditor::putOnSquare(Square square) {
    return held_ && place(held_->piece, {EditSpot::Area::Board, square, held_->piece.side()});
}

bool PositionEditor::putOnStand(Side side) {
    return held_ && place(held_->piece, {EditSpot::Area::Stand, {}, side});
}

bool PositionEditor::putInBox() {
    return held_ && place(held_->piece, {});
}

bool PositionEditor::putBack() {
    return held_ && place(held_->piece, held_->from);
}

// The one place a held piece lands.
bool PositionEditor::place(Piece piece, const EditSpot& spot) {
    // The hold is cleared first and each branch returns true, so a put with a held piece always
    // succeeds somewhere.
    held_.reset();
    switch (spot.area) {
    case EditSpot::Area::Board:
        // A piece already there goes to the box rather than into the hand, so one piece at most is
        // ever held.
        if (const Piece there = position_.at(spot.square)) toBox(there);
        position_.put(spot.square, kingOfFreeSide(piece));
        break;
    case EditSpot::Area::Stand:
        // A king is never in hand: 持駒 are what a capture can give.
        if (piece.kind() == PieceKind::King) {
            toBox(piece);
            break;
        }
        // Only the kind is kept, so the piece joins the stand side's hand whatever side or face it
        // showed.
        position_.setHandCount(spot.side, piece.kind(), position_.hand(spot.side).count(piece.kind()) + 1);
        break;
    case EditSpot::Area::Box:
        toBox(piece);
        break;
    }
    return true;
}

bool PositionEditor::turnOver(Square square) {
    const Piece piece = position_.at(square);
    if (!piece) return false;
    const Piece next = nextFace(piece);
    const bool kingHeld = held_ && held_->piece.kind() == PieceKind::King;
    // Turning sente's king into gote's fails while gote has a king on the board, or while any king
    // is held.
    if (next.kind() == PieceKind::King && (position_.kingSquare(next.side()) || kingHeld)) return false;
    position_.put(square, next);
    return true;
}

// A side has one king at most: a king put down for a side that has one is the other side's, which
// has none, the set holding two.
Piece PositionEditor::kingOfFreeSide(Piece piece) const {
    if (piece.kind() != PieceKind::King || !position_.kingSquare(piece.side())) return piece;
    return Piece(opponent(piece.side()), PieceKind::King);
}

void PositionEditor::setEvenStart() {
    position_ = Position::evenStart();
    // The even start uses the whole set, so the box is emptied, and a held piece is dropped rather
    // than boxed.
    box_.fill(0);
    held_.reset();
}

void PositionEditor::clearToBox() {
    const Side side = position_.sideToMove();
    // Only the side to move survives the clear.
    position_ = Position();
    position_.setSideToMove(side);
    // The box is counted anew from the full set, which takes in the held piece without returning
    // it separately.
    for (int kind = 1; kind <= PIECE_KIND_COUNT; ++kind)
        box_[static_cast<size_t>(kind)] = piecesInSet(static_cast<PieceKind>(kind));
    held_.reset();
}

} // namespace kesuramo
