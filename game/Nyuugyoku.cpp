/*
 * Judges a win declared by entering the king. positionProblem checks, in order, that the king
 * stands in the opponent's three ranks, that at least ten other pieces stand there, that the
 * points reach the threshold and that the king is not in check, and it returns the first failure.
 * sengenProblem checks the turn before these and the clock after them, while NyuugyokuSengen uses
 * the position conditions alone.
 */
#include "game/Nyuugyoku.h"

namespace kesuramo {
namespace {

bool inEnemyCamp(int side, int dan) {
    // Sente's enemy camp is ranks 1 to 3, gote's is ranks 7 to 9.
    return side == SENTE ? dan <= 3 : dan >= 7;
}

int points(PieceKind kind) {
    return kind == PieceKind::Rook || kind == PieceKind::Bishop ? 5 : 1;
}

bool kingInCamp(const Position& position, int side) {
    const std::optional<Square> king = position.kingSquare(sideOf(side));
    return king && inEnemyCamp(side, king->rank);
}

// Calls `each` with every piece of the side in the enemy camp other than its king.
template <typename Each> void forPiecesInCamp(const Position& position, int side, Each each) {
    for (uint8_t suji = 1; suji <= 9; ++suji)
        for (uint8_t dan = 1; dan <= 9; ++dan) {
            const Piece piece = position.at({suji, dan});
            if (piece && piece.side() == sideOf(side) && piece.kind() != PieceKind::King &&
                inEnemyCamp(side, dan))
                each(piece);
        }
}

int piecesInCamp(const Position& position, int side) {
    int count = 0;
    forPiecesInCamp(position, side, [&](Piece) { ++count; });
    return count;
}

bool kingAttacked(const Position& position, Side side) {
    const std::optional<Square> king = position.kingSquare(side);
    return king && !position.attackers(*king, opponent(side)).empty();
}

SengenProblem positionProblem(const Game& game, int side) {
    if (!kingInCamp(game.position, side)) return SengenProblem::KING_NOT_IN_CAMP;
    if (piecesInCamp(game.position, side) < 10) return SengenProblem::TOO_FEW_PIECES;
    // Sente needs 28 and gote 27. Ten camp pieces, two of them rooks or bishops, make 8 + 10 = 18,
    // so pieces in hand must bring the rest.
    if (sengenPoints(game, side) < (side == SENTE ? 28 : 27)) return SengenProblem::TOO_FEW_POINTS;
    if (kingAttacked(game.position, sideOf(side))) return SengenProblem::IN_CHECK;
    return SengenProblem::NONE;
}

} // namespace

int sengenPoints(const Game& game, int side) {
    int total = 0;
    forPiecesInCamp(game.position, side, [&](Piece piece) { total += points(piece.kind()); });
    const Hand& hand = game.position.hand(sideOf(side));
    // Each hand kind from FU to HISYA adds its count times its points, so two in hand worth 5 each
    // add 10.
    for (int kind = FU; kind <= HISYA; ++kind)
        total += hand.count(static_cast<PieceKind>(kind)) * points(static_cast<PieceKind>(kind));
    return total;
}

SengenProblem sengenProblem(const Game& game, int side, bool timeLeft) {
    // The turn is judged before the position, and time only once the position passes. A side that
    // is out of time and also has a failing position is therefore told the position's problem.
    if (game.sideToMove() != side) return SengenProblem::NOT_ON_TURN;
    if (const SengenProblem problem = positionProblem(game, side); problem != SengenProblem::NONE)
        return problem;
    return timeLeft ? SengenProblem::NONE : SengenProblem::NO_TIME_LEFT;
}

bool NyuugyokuSengen(const Game& game, int side) {
    return positionProblem(game, side) == SengenProblem::NONE;
}

} // namespace kesuramo
