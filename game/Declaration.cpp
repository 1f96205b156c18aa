/*
 * Judges an entering-king declaration. It scans all 81 squares for the declarer's pieces in the
 * enemy camp and adds the points of its hand. It then checks the conditions in a fixed order and
 * returns the first that fails, and each failure maps to its own translated message.
 */
#include "game/Declaration.h"

#include "game/Translation.h"

namespace kesuramo {
namespace {

// The opponent's three ranks.
bool inEnemyCamp(Side side, int rank) {
    // Sente plays towards rank 1, so its enemy camp is ranks 1 to 3; gote's is ranks 7 to 9.
    return side == Side::Sente ? rank <= 3 : rank >= 7;
}

int pointsOf(PieceKind kind) {
    // Only the kind is asked, so a promoted rook or bishop still counts 5.
    return kind == PieceKind::Rook || kind == PieceKind::Bishop ? 5 : 1;
}

// The side's pieces other than the king in the enemy camp: how many, and their points.
struct CampCount {
    int pieces = 0;
    int points = 0;
};

CampCount campCount(const Position& position, Side side) {
    CampCount count;
    for (uint8_t file = 1; file <= 9; ++file) {
        for (uint8_t rank = 1; rank <= 9; ++rank) {
            const Piece piece = position.at({file, rank});
            // Empty squares, the opponent's pieces and the declarer's king are all left out of the
            // count.
            if (!piece || piece.side() != side || piece.kind() == PieceKind::King) continue;
            if (!inEnemyCamp(side, rank)) continue;
            ++count.pieces;
            count.points += pointsOf(piece.kind());
        }
    }
    return count;
}

int handPoints(const Position& position, Side side) {
    int total = 0;
    // Walks the kinds from Pawn up to, but not including, King. Two rooks and three pawns in hand
    // give 2×5 + 3×1 = 13.
    for (int kind = static_cast<int>(PieceKind::Pawn); kind < static_cast<int>(PieceKind::King); ++kind)
        total +=
            position.hand(side).count(static_cast<PieceKind>(kind)) * pointsOf(static_cast<PieceKind>(kind));
    return total;
}

} // namespace

int declarationPoints(const Position& position, Side side) {
    // Ten pieces in camp, one of them a rook, give 5 + 9 = 14. With 13 in hand the total is 27:
    // enough for gote, one short for sente.
    return campCount(position, side).points + handPoints(position, side);
}

DeclarationProblem declarationProblem(const Position& position, Side side, bool timeLeft) {
    if (position.sideToMove() != side) return DeclarationProblem::NOT_ON_TURN;
    const std::optional<Square> king = position.kingSquare(side);
    if (!king || !inEnemyCamp(side, king->rank)) return DeclarationProblem::KING_NOT_IN_CAMP;
    // The king is not in this count, so ten pieces besides it are needed.
    if (campCount(position, side).pieces < 10) return DeclarationProblem::TOO_FEW_PIECES;
    // The pieces are worth 54 points: sente, who moves first, needs more than half, gote half.
    if (declarationPoints(position, side) < (side == Side::Sente ? 28 : 27))
        return DeclarationProblem::TOO_FEW_POINTS;
    // Check is tested after the point conditions, so a side short of points hears of the points
    // even when it is in check.
    if (position.inCheck()) return DeclarationProblem::IN_CHECK;
    // Time is judged last: a declaration that meets every other condition is still refused once
    // the clock has run out.
    return timeLeft ? DeclarationProblem::NONE : DeclarationProblem::NO_TIME_LEFT;
}

std::string declarationProblemText(DeclarationProblem problem) {
    switch (problem) {
    case DeclarationProblem::NONE:
        break;
    case DeclarationProblem::NOT_ON_TURN:
        return translate("Declaration", "手番ではありません");
    case DeclarationProblem::KING_NOT_IN_CAMP:
        return translate("Declaration", "玉が敵陣にありません");
    case DeclarationProblem::TOO_FEW_PIECES:
        return translate("Declaration", "敵陣の駒が10枚に足りません");
    case DeclarationProblem::TOO_FEW_POINTS:
        return translate("Declaration", "点数が足りません");
    case DeclarationProblem::IN_CHECK:
        return translate("Declaration", "王手がかかっています");
    case DeclarationProblem::NO_TIME_LEFT:
        return translate("Declaration", "持ち時間が切れています");
    }
    // NONE, and any value outside the enum, give an empty string.
    return {};
}

} // namespace kesuramo
