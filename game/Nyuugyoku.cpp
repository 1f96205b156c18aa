#include "game/Nyuugyoku.h"

#include "game/Search.h"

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

SengenProblem positionProblem(Game& game, int side) {
    if (!onBoardInCamp(game, side, gyokuOf(side))) return SengenProblem::KING_NOT_IN_CAMP;
    if (piecesInCamp(game, side) < 10) return SengenProblem::TOO_FEW_PIECES;
    if (sengenPoints(game, side) < (side == SENTE ? 28 : 27)) return SengenProblem::TOO_FEW_POINTS;
    // The opponent's map counts its checks on this side's king.
    if (side == SENTE)
        GoteKouka(game);
    else
        SenteKouka(game);
    if (game.OuteSuu != 0) return SengenProblem::IN_CHECK;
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

SengenProblem sengenProblem(Game& game, int side, bool timeLeft) {
    if (game.Teban != side) return SengenProblem::NOT_ON_TURN;
    if (const SengenProblem problem = positionProblem(game, side); problem != SengenProblem::NONE)
        return problem;
    return timeLeft ? SengenProblem::NONE : SengenProblem::NO_TIME_LEFT;
}

bool NyuugyokuSengen(Game& game, int side) {
    return positionProblem(game, side) == SengenProblem::NONE;
}

} // namespace kesuramo
