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

} // namespace

bool NyuugyokuSengen(Game& game, int side) {
    const int gyoku = gyokuOf(side);
    if (!inEnemyCamp(side, game.KomaIchi[gyoku].Dan) || game.KomaIchi[gyoku].Suji > 9) return false;
    int inCamp = 0, total = 0;
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        if (koma == gyoku || game.KomaTeban[koma] != side) continue;
        const Ichi at = game.KomaIchi[koma];
        const bool onBoardInCamp = at.Suji <= 9 && inEnemyCamp(side, at.Dan);
        const bool inHand = at.Suji == SUJI_SENTE_DAI || at.Suji == SUJI_GOTE_DAI;
        inCamp += onBoardInCamp;
        if (onBoardInCamp || inHand) total += points(game, koma);
    }
    if (inCamp < 10 || total < (side == SENTE ? 28 : 27)) return false;
    // The opponent's map counts its checks on this side's king.
    if (side == SENTE)
        GoteKouka(game);
    else
        SenteKouka(game);
    return game.OuteSuu == 0;
}

} // namespace kesuramo
