#include "board/LegalMoves.h"

namespace kesuramo {
namespace {

// The move's origin is the piece's: its square, or its kind in hand for a drop.
bool movesPiece(const BoardModel& board, const Move& move, int object) {
    const ObjectPlace& at = board.object(object).place;
    if (move.isDrop()) return at.area == ObjectPlace::Area::Stand && move.droppedKind() == objectKind(object);
    return at.area == ObjectPlace::Area::Board && move.from() == at.square;
}

} // namespace

std::vector<Square> legalDestinations(const BoardModel& board, const Position& position, int object) {
    std::vector<Square> squares;
    if (object < 1 || object > PIECE_OBJECT_COUNT) return squares;
    if (board.object(object).owner != tebanOf(position.sideToMove())) return squares;
    // A move may come twice, with and without promotion; its square is shown once.
    bool reached[10][10] = {};
    for (const Move& move : position.legalMoves())
        if (movesPiece(board, move, object)) reached[move.toFile][move.toRank] = true;
    for (uint8_t file = 1; file <= 9; ++file)
        for (uint8_t rank = 1; rank <= 9; ++rank)
            if (reached[file][rank]) squares.push_back({file, rank});
    return squares;
}

} // namespace kesuramo
