/*
 * Checks a BoardModel against itself and, when asked, against a Position, returning the first
 * problem as text or an empty string. Object records are checked first, then the square and stand
 * arrays against those records, so each link between an object and its place is checked from both
 * ends. Only a model that agrees with itself is compared with the position, square by square and
 * hand by hand. The last step is the position's own inconsistency check.
 */
#include "board/Invariants.h"

namespace kesuramo {
namespace {

std::string piece(int object) {
    return "piece " + std::to_string(object) + ": ";
}

std::string squareName(Square square) {
    // Names a square by its two digits, file then rank: file 7, rank 6 gives "76".
    return std::to_string(square.file * 10 + square.rank);
}

std::string boardPieceProblem(const BoardModel& board, int object) {
    const Square square = board.object(object).place.square;
    if (!square.onBoard()) return piece(object) + "square out of range";
    // The square array must point back at this object; an empty square there fails as well.
    if (board.objectAt(square) != object) return piece(object) + "its square holds another piece";
    return {};
}

std::string standPieceProblem(const BoardModel& board, int object) {
    const PieceObject& at = board.object(object);
    const int slot = at.place.slot;
    // The slot is range-checked first because standSlot indexes with slot - 1 unchecked.
    if (slot < 1 || slot > STAND_SLOT_COUNT) return piece(object) + "stand slot out of range";
    // Kings are turned away before standSlot is read, since stand cells exist only for Pawn..Rook.
    if (objectKind(object) == PieceKind::King) return piece(object) + "a king on a stand";
    if (board.standSlot(at.owner, objectKind(object), slot) != object)
        return piece(object) + "its slot holds another piece";
    if (at.promoted) return piece(object) + "promoted in hand";
    return {};
}

std::string objectsProblem(const BoardModel& board) {
    for (int object = 1; object <= PIECE_OBJECT_COUNT; ++object) {
        const PieceObject& at = board.object(object);
        // A piece a handicap or a set-up position leaves out: owned by nobody, in the box.
        const bool inBox = at.place.area == ObjectPlace::Area::Box;
        // Being in the box and having no owner must go together: owner 0 outside the box fails,
        // and so does an owner inside it.
        if (inBox != (at.owner == 0)) return piece(object) + "owned in the box, or owned by nobody elsewhere";
        if (at.owner != 0 && at.owner != SENTE && at.owner != GOTE)
            return piece(object) + "owner out of range";
        std::string problem;
        if (at.place.area == ObjectPlace::Area::Board) problem = boardPieceProblem(board, object);
        if (at.place.area == ObjectPlace::Area::Stand) problem = standPieceProblem(board, object);
        if (!problem.empty()) return problem;
    }
    return {};
}

std::string squaresProblem(const BoardModel& board) {
    for (uint8_t file = 1; file <= 9; ++file)
        for (uint8_t rank = 1; rank <= 9; ++rank) {
            const int object = board.objectAt({file, rank});
            // A square's byte above PIECE_OBJECT_COUNT names no piece object.
            if (object < 0 || object > PIECE_OBJECT_COUNT)
                return "square " + squareName({file, rank}) + " holds a mark";
            if (object && board.object(object).place != ObjectPlace::onBoard({file, rank}))
                return "square " + squareName({file, rank}) + " holds a piece that lies elsewhere";
        }
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
            for (int slot = 1; slot <= STAND_SLOT_COUNT; ++slot) {
                const int object = board.standSlot(side, static_cast<PieceKind>(kind), slot);
                // Taking a move back finds the taken piece on top of its pile.
                if (object && slot > 1 && !board.standSlot(side, static_cast<PieceKind>(kind), slot - 1))
                    return "a stand's pile has a gap";
                // A filled slot must match its object's place, owner and kind, so no stand slot
                // names a piece that lies anywhere else.
                if (object && (board.object(object).place != ObjectPlace::onStand(slot) ||
                               board.object(object).owner != side || objectKind(object) != PieceKind(kind)))
                    return "a stand slot holds a piece that lies elsewhere";
            }
    return {};
}

Piece pieceOf(const BoardModel& board, int object) {
    const PieceObject& at = board.object(object);
    // Rebuilds the rules' view of an object from its owner, its fixed kind and the face it shows.
    return Piece(sideOf(at.owner), objectKind(object), at.promoted);
}

std::string positionProblem(const BoardModel& board, const Position& position) {
    for (uint8_t file = 1; file <= 9; ++file)
        for (uint8_t rank = 1; rank <= 9; ++rank) {
            const int object = board.objectAt({file, rank});
            // An empty square is compared with a default Piece, so the position must have that
            // square empty as well.
            if (position.at({file, rank}) != (object ? pieceOf(board, object) : Piece()))
                return "the position differs on square " + squareName({file, rank});
        }
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
            if (position.hand(sideOf(side)).count(static_cast<PieceKind>(kind)) !=
                board.handCount(side, static_cast<PieceKind>(kind)))
                return "the position's hand differs";
    // Reached only when board and hands agree, so a problem found here lies within the position
    // itself.
    return position.inconsistency();
}

} // namespace

std::string modelInconsistency(const BoardModel& board) {
    std::string problem = objectsProblem(board);
    if (problem.empty()) problem = squaresProblem(board);
    return problem;
}

// The position is compared only after the model passes, so pieceOf reads owners already checked to
// be SENTE or GOTE.
std::string boardInconsistency(const BoardModel& board, const Position& position) {
    std::string problem = modelInconsistency(board);
    if (problem.empty()) problem = positionProblem(board, position);
    return problem;
}

} // namespace kesuramo
