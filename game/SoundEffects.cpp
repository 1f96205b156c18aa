/*
 * Picks the sound sample for a sound event. Events other than KomaIdou each map to one fixed
 * sample, and Jikangire maps to an empty view. A KomaIdou sample depends on the game's Hantei
 * judgement, and for a plain move on ToriFlag or on the kind of the moved piece.
 */
#include "game/SoundEffects.h"

#include <cassert>

namespace kesuramo {

namespace {

// Relies on the numeric order of the kind constants: kinds up to KEI give KOMA1_WAV, those up to
// KIN give KOMA2_WAV, and the rest up to GYOKU give KOMA3_WAV.
std::string_view putDownSample(uint8_t shurui) {
    assert(shurui >= FU && shurui <= GYOKU);
    if (shurui <= KEI) return KOMA1_WAV;
    if (shurui <= KIN) return KOMA2_WAV;
    return KOMA3_WAV;
}

// For a plain move a set ToriFlag wins over the kind, which is read at SentakuKoma, so that field
// must still name the moved piece. A check sounds differently by whether NingenTeban equals Teban.
// The three foul judgements share one sample.
std::string_view komaIdouSample(const Game& game) {
    switch (game.Hantei) {
    case HANTEI_NONE:
        return game.ToriFlag != 0 ? KOMAT_WAV : putDownSample(game.KomaShurui[game.SentakuKoma]);
    case HANTEI_OUTE:
        return game.NingenTeban == game.Teban ? KOMA_OUTE1_WAV : KOMA_OUTE2_WAV;
    case HANTEI_TSUMI:
        return KOMA_TUMI_WAV;
    case HANTEI_OUTEHOUCHI:
    case HANTEI_NIFU:
    case HANTEI_UCHIFUZUME:
        return KOMA_MAKE_WAV;
    }
    // Reached only for a Hantei outside the listed values; without asserts an empty view is
    // returned.
    assert(!"Hantei out of range");
    return {};
}

} // namespace

std::string_view effectSampleFor(SoundEvent event, const Game& game) {
    switch (event) {
    case SoundEvent::KomaIdou:
        return komaIdouSample(game);
    case SoundEvent::HumanWins:
        return KACHI_WAV;
    case SoundEvent::HumanLoses:
        return MAKE_WAV;
    case SoundEvent::Jikangire:
        return {};
    case SoundEvent::Sennichite:
        return SENNICHITE_WAV;
    case SoundEvent::PerpetualCheck:
    case SoundEvent::DeclarationFails:
        return HANSOKU_MAKE_WAV;
    case SoundEvent::MaxMoves:
        return JISHOGI_WAV;
    case SoundEvent::DeclarationWins:
        return NYUGYOKU_KACHI_WAV;
    }
    return {};
}

} // namespace kesuramo
