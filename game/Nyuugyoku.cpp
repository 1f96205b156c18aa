#include "game/Nyuugyoku.h"

namespace kesuramo {
namespace {

bool inEnemyCamp(int side, int dan) {
    return side == SENTE ? dan <= 3 : dan >= 7;
}

int points(const Game& game, int koma) {
    const uint8_t kind = game.KomaShurui[koma];
    return kind == HISYA || kind == KAKU ? 5 : 1;
}

bool onBoardInCamp(const Game& game, int side, int koma) {
    const Ichi at = game.KomaIchi[koma];
    return at.Suji >= 1 && at.Suji <= 9 && inEnemyCamp(side, at.Dan);
}

bool inHand(const Game& game, int koma) {
    const uint8_t suji = game.KomaIchi[koma].Suji;
    return suji == SUJI_SENTE_DAI || suji == SUJI_GOTE_DAI;
}

int piecesInCamp(const Game& game, int side) {
    int count = 0;
    for (int koma = 1; koma <= KOMA_COUNT; ++koma)
        if (koma != gyokuOf(side) && game.KomaTeban[koma] == side && onBoardInCamp(game, side, koma)) ++count;
    return count;
}

bool kingAttacked(const Position& position, Side side) {
    const std::optional<Square> king = position.kingSquare(side);
    return king && !position.attackers(*king, opponent(side)).empty();
}

SengenProblem positionProblem(const Game& game, int side) {
    if (!onBoardInCamp(game, side, gyokuOf(side))) return SengenProblem::KING_NOT_IN_CAMP;
    if (piecesInCamp(game, side) < 10) return SengenProblem::TOO_FEW_PIECES;
    if (sengenPoints(game, side) < (side == SENTE ? 28 : 27)) return SengenProblem::TOO_FEW_POINTS;
    if (kingAttacked(game.position, sideOf(side))) return SengenProblem::IN_CHECK;
    return SengenProblem::NONE;
}

} // namespace

int sengenPoints(const Game& game, int side) {
    int total = 0;
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        if (koma == gyokuOf(side) || game.KomaTeban[koma] != side) continue;
        if (onBoardInCamp(game, side, koma) || inHand(game, koma)) total += points(game, koma);
    }
    return total;
}

SengenProblem sengenProblem(const Game& game, int side, bool timeLeft) {
    if (game.Teban != side) return SengenProblem::NOT_ON_TURN;
    if (const SengenProblem problem = positionProblem(game, side); problem != SengenProblem::NONE)
        return problem;
    return timeLeft ? SengenProblem::NONE : SengenProblem::NO_TIME_LEFT;
}

bool NyuugyokuSengen(const Game& game, int side) {
    return positionProblem(game, side) == SengenProblem::NONE;
}

} // namespace kesuramo
