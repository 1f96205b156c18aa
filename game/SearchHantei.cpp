// Check, mate and the forbidden-move tests. Every defence that moves a piece is tried on the real
// tables and kept only when the defender's king is then safe; each trial puts the tables back.

#include "game/Search.h"

#include <cassert>

namespace kesuramo {
namespace {

void buildKouka(Game& game, int side) {
    if (side == SENTE)
        SenteKouka(game);
    else
        GoteKouka(game);
}

bool isOnBoard(const Game& game, int koma) {
    return game.KomaIchi[koma].Suji < SUJI_LIFTED;
}

// Does `koma`, moved off its square onto the marked target, leave its own king safe?
bool leavesGyokuSafe(Game& game, int koma, int side) {
    const Ichi at = game.KomaIchi[koma];
    game.Ban[at.Suji][at.Dan] = 0;
    buildKouka(game, aiteOf(side));
    game.Ban[at.Suji][at.Dan] = koma;
    return game.OuteSuu == 0;
}

bool todoku(Game& game, int side, int suji, int dan) {
    int lifted = 0;
    if (game.Ban[suji][dan] == 0) {
        game.Ban[suji][dan] = TRIAL_MARK;
        game.Mejirushi = TRIAL_MARK;
    } else {
        // The piece to be captured stops attacking but still blocks its square.
        lifted = game.Ban[suji][dan];
        game.Mejirushi = lifted;
        game.KomaIchi[lifted].Suji = SUJI_LIFTED;
    }
    game.TodokuKoma = 0;
    bool result = false;
    for (int koma = 1; koma <= 39 && !result; ++koma) {
        if (game.KomaTeban[koma] != side || !isOnBoard(game, koma) || game.KomaShurui[koma] == GYOKU)
            continue;
        for (const uint8_t shu : ugokiPattern(game, koma, side)) TodokuUgoki(game, koma, shu);
        if (game.TodokuKoma == 0) continue;
        if (leavesGyokuSafe(game, koma, side))
            result = true;
        else
            game.TodokuKoma = 0; // pinned: it may not go there
    }
    if (lifted)
        game.KomaIchi[lifted].Suji = static_cast<uint8_t>(suji);
    else
        game.Ban[suji][dan] = 0;
    buildKouka(game, aiteOf(side));
    return result;
}

bool uchiKanou(const Game& game, int side, int suji, int dan) {
    const uint8_t dai = side == SENTE ? SUJI_SENTE_DAI : SUJI_GOTE_DAI;
    // Ranks counted from the dropping side's far edge: a pawn or lance needs 2, a knight 3.
    const int fromFarEdge = side == SENTE ? dan : 10 - dan;
    for (int koma = 1; koma <= 39; ++koma) {
        if (game.KomaIchi[koma].Suji != dai) continue;
        switch (game.KomaShurui[koma]) {
        case FU:
            if (fromFarEdge >= 2 && NifuNashi(game, side, suji)) return true;
            break;
        case KYO:
            if (fromFarEdge >= 2) return true;
            break;
        case KEI:
            if (fromFarEdge >= 3) return true;
            break;
        default:
            return true;
        }
    }
    return false;
}

bool blocks(Game& game, int side, int suji, int dan) {
    return uchiKanou(game, side, suji, dan) || todoku(game, side, suji, dan);
}

// Tries the squares from (suji, dan) onwards in steps of (dSuji, dDan) for as long as `before` holds.
template <typename Before>
bool blocksAlong(Game& game, int side, int suji, int dan, int dSuji, int dDan, Before before) {
    for (; before(suji, dan); suji += dSuji, dan += dDan)
        if (blocks(game, side, suji, dan)) return true;
    return false;
}

bool aigoma(Game& game, int side) {
    const int checker = game.OuteKoma;
    assert(checker >= 1 && checker <= KOMA_COUNT);
    const int cs = game.KomaIchi[checker].Suji, cd = game.KomaIchi[checker].Dan;
    const Ichi gyoku = game.KomaIchi[gyokuOf(side)];
    const int ks = gyoku.Suji, kd = gyoku.Dan;
    const auto dBelow = [kd](int, int d) { return d < kd; };
    const auto dAbove = [kd](int, int d) { return d > kd; };
    const auto sBelow = [ks](int s, int) { return s < ks; };
    const auto sAbove = [ks](int s, int) { return s > ks; };
    switch (game.KomaShurui[checker]) {
    case KYO:
        if (game.KomaNari[checker] != '-') return false;
        // The enemy lance stands on the far side of the king from the defender's point of view.
        return side == SENTE ? blocksAlong(game, side, cs, cd + 1, 0, 1, dBelow)
                             : blocksAlong(game, side, cs, cd - 1, 0, -1, dAbove);
    case HISYA:
        if (cs == ks && (blocksAlong(game, side, cs, cd + 1, 0, 1, dBelow) ||
                         blocksAlong(game, side, cs, cd - 1, 0, -1, dAbove)))
            return true;
        return cd == kd && (blocksAlong(game, side, cs + 1, cd, 1, 0, sBelow) ||
                            blocksAlong(game, side, cs - 1, cd, -1, 0, sAbove));
    case KAKU:
        if (ks < cs - 1 && kd < cd - 1 && blocksAlong(game, side, cs - 1, cd - 1, -1, -1, sAbove))
            return true;
        if (ks < cs - 1 && kd > cd + 1 && blocksAlong(game, side, cs - 1, cd + 1, -1, 1, sAbove)) return true;
        if (ks > cs + 1 && kd > cd + 1 && blocksAlong(game, side, cs + 1, cd + 1, 1, 1, sBelow)) return true;
        return ks > cs + 1 && kd < cd - 1 && blocksAlong(game, side, cs + 1, cd - 1, 1, -1, sBelow);
    default:
        return false; // a step or a jump cannot be interposed
    }
}

// The defender's king steps, in a fixed order, onto squares the attacker does not cover.
void tryGyokuSteps(Game& game, int uke) {
    constexpr int STEPS[8][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const int gyoku = game.NeraiGyoku;
    const Ichi at = game.KomaIchi[gyoku];
    for (const auto& step : STEPS) {
        const int suji = at.Suji + step[0], dan = at.Dan + step[1];
        if (suji < 1 || suji > 9 || dan < 1 || dan > 9) continue;
        if (game.Kouka[game.KoukaGawa][suji][dan] != 0) continue;
        if (game.KomaTeban[game.Ban[suji][dan]] == uke) continue;
        GyokuNige(game, gyoku, suji, dan);
        if (game.Hantei != HANTEI_NONE) return;
    }
}

} // namespace

void OuteHantei(Game& game) {
    game.Hantei = HANTEI_NONE;
    game.OuteKoma = 0;
    const int seme = game.Teban;
    const int uke = aiteOf(seme);
    buildKouka(game, seme);
    if (game.OuteSuu == 0) return;
    tryGyokuSteps(game, uke);
    if (game.Hantei != HANTEI_NONE) return;
    // Against two checkers at once only the king can move.
    if (game.OuteSuu >= 2) {
        game.Hantei = HANTEI_TSUMI;
        return;
    }
    if (aigoma(game, uke)) {
        game.Hantei = HANTEI_OUTE;
        return;
    }
    const Ichi checker = game.KomaIchi[game.OuteKoma];
    game.Hantei = todoku(game, uke, checker.Suji, checker.Dan) ? HANTEI_OUTE : HANTEI_TSUMI;
}

void GyokuNige(Game& game, int gyoku, int suji, int dan) {
    const int32_t there = game.Ban[suji][dan];
    const Ichi home = game.KomaIchi[gyoku];
    game.Ban[suji][dan] = gyoku;
    game.Ban[home.Suji][home.Dan] = 0;
    const int seme = gyoku == gyokuOf(SENTE) ? GOTE : SENTE;
    buildKouka(game, seme);
    game.Hantei = game.OuteSuu == 0 ? HANTEI_OUTE : HANTEI_NONE;
    game.Ban[suji][dan] = there;
    game.Ban[home.Suji][home.Dan] = gyoku;
    buildKouka(game, seme);
}

bool SenteTodoku(Game& game, int suji, int dan) {
    return todoku(game, SENTE, suji, dan);
}
bool GoteTodoku(Game& game, int suji, int dan) {
    return todoku(game, GOTE, suji, dan);
}

bool SenteUchiKanou(const Game& game, int suji, int dan) {
    return uchiKanou(game, SENTE, suji, dan);
}
bool GoteUchiKanou(const Game& game, int suji, int dan) {
    return uchiKanou(game, GOTE, suji, dan);
}

bool SenteAigoma(Game& game) {
    return aigoma(game, SENTE);
}
bool GoteAigoma(Game& game) {
    return aigoma(game, GOTE);
}

bool NifuNashi(const Game& game, int side, int suji) {
    for (int dan = 1; dan <= 9; ++dan) {
        const int koma = game.Ban[suji][dan];
        assert(koma >= 0 && koma <= KOMA_COUNT); // never asked during a trial
        if (koma && game.KomaTeban[koma] == side && game.KomaShurui[koma] == FU && game.KomaNari[koma] == '-')
            return false;
    }
    return true;
}

bool UchiHantei(Game& game, int suji, int dan) {
    const int side = game.Teban;
    const int fromFarEdge = side == SENTE ? dan : 10 - dan;
    switch (game.KomaShurui[game.SentakuKoma]) {
    case FU:
        if (fromFarEdge < 2) return false;
        if (!NifuNashi(game, side, suji)) game.Hantei = HANTEI_NIFU;
        return true;
    case KYO:
        return fromFarEdge >= 2;
    case KEI:
        return fromFarEdge >= 3;
    default:
        return true;
    }
}

} // namespace kesuramo
