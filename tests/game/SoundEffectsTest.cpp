/*
 * Checks effectSampleFor, which picks the sound sample for an event from a few Game fields: the
 * verdict in Hantei, the capture flag ToriFlag, the moved piece's number, the mover and which side
 * the human plays. Each EffectRow writes those fields into a fresh Game and expects exactly one
 * sample name, an empty name meaning no sound. The rows also fix precedence: a mate or check
 * sample wins over the capture sample, and a capture wins over the placement sample chosen by the
 * piece's kind.
 */
#include "game/SoundEffects.h"

#include <gtest/gtest.h>

#include <string>

using namespace kesuramo;

namespace {

// One effect case: hantei goes into Game::Hantei, a nonzero toriFlag marks a capture, and sample
// is the file name expected, empty for no sound.
struct EffectRow {
    const char* name;
    SoundEvent event;
    uint8_t hantei;
    uint8_t toriFlag;
    uint8_t sentakuKoma; // the moved piece; its number fixes its kind
    uint8_t teban;       // the mover, or the side that resigns
    uint8_t ningenTeban;
    std::string_view sample;
};

// Piece numbers whose kind decides the placement sound; GOTE_PAWN and GOTE_ROOK are gote's
// counterparts of PAWN and ROOK.
constexpr uint8_t PAWN = 1, LANCE = 10, KNIGHT = 12, SILVER = 14, GOLD = 16, BISHOP = 18, ROOK = 19,
                  KING = 20, GOTE_PAWN = 21, GOTE_ROOK = 39;

// Pawn, lance and knight share one placement sample, silver and gold another, bishop, rook and
// king a third; a check sounds differently when the engine gives it, while mate, foul and capture
// samples do not depend on who moves.
const EffectRow EFFECT_ROWS[] = {
    {"PawnPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, PAWN, SENTE, SENTE, "koma1.wav"},
    {"LancePutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, LANCE, SENTE, SENTE, "koma1.wav"},
    {"KnightPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, KNIGHT, SENTE, SENTE, "koma1.wav"},
    {"SilverPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, SILVER, SENTE, SENTE, "koma2.wav"},
    {"GoldPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, GOLD, SENTE, SENTE, "koma2.wav"},
    {"BishopPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, BISHOP, SENTE, SENTE, "koma3.wav"},
    {"RookPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, ROOK, SENTE, SENTE, "koma3.wav"},
    {"KingPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, KING, SENTE, SENTE, "koma3.wav"},
    {"EnginePawnPutDown", SoundEvent::KomaIdou, HANTEI_NONE, 0, GOTE_PAWN, GOTE, SENTE, "koma1.wav"},
    {"CaptureByHuman", SoundEvent::KomaIdou, HANTEI_NONE, 1, PAWN, SENTE, SENTE, "komaT.wav"},
    {"CaptureByEngine", SoundEvent::KomaIdou, HANTEI_NONE, 1, GOTE_ROOK, GOTE, SENTE, "komaT.wav"},
    {"CheckByHumanSente", SoundEvent::KomaIdou, HANTEI_OUTE, 0, ROOK, SENTE, SENTE, "koma_oute1.wav"},
    {"CheckByHumanGote", SoundEvent::KomaIdou, HANTEI_OUTE, 0, GOTE_ROOK, GOTE, GOTE, "koma_oute1.wav"},
    {"CheckByEngine", SoundEvent::KomaIdou, HANTEI_OUTE, 0, GOTE_ROOK, GOTE, SENTE, "koma_oute2.wav"},
    {"CaptureWithCheckSoundsOnlyTheCheck", SoundEvent::KomaIdou, HANTEI_OUTE, 1, ROOK, SENTE, SENTE,
     "koma_oute1.wav"},
    {"MateByHuman", SoundEvent::KomaIdou, HANTEI_TSUMI, 1, GOLD, SENTE, SENTE, "koma_tumi.wav"},
    {"MateByEngine", SoundEvent::KomaIdou, HANTEI_TSUMI, 0, GOTE_ROOK, GOTE, SENTE, "koma_tumi.wav"},
    {"OuteHouchi", SoundEvent::KomaIdou, HANTEI_OUTEHOUCHI, 0, KING, SENTE, SENTE, "koma_make.wav"},
    {"Nifu", SoundEvent::KomaIdou, HANTEI_NIFU, 0, PAWN, SENTE, SENTE, "koma_make.wav"},
    {"Uchifuzume", SoundEvent::KomaIdou, HANTEI_UCHIFUZUME, 0, PAWN, SENTE, SENTE, "koma_make.wav"},
    {"EngineFoul", SoundEvent::KomaIdou, HANTEI_OUTEHOUCHI, 0, GOTE_ROOK, GOTE, SENTE, "koma_make.wav"},
    {"HumanLoses", SoundEvent::HumanLoses, HANTEI_NONE, 0, 0, SENTE, SENTE, "make.wav"},
    {"HumanWins", SoundEvent::HumanWins, HANTEI_TSUMI, 0, 0, SENTE, GOTE, "kachi.wav"},
    {"Sennichite", SoundEvent::Sennichite, HANTEI_NONE, 0, 0, SENTE, SENTE, "sennichite.wav"},
    {"PerpetualCheck", SoundEvent::PerpetualCheck, HANTEI_OUTE, 0, 0, SENTE, SENTE, "hansoku_make.wav"},
    {"MaxMoves", SoundEvent::MaxMoves, HANTEI_NONE, 0, 0, GOTE, SENTE, "jishogi.wav"},
    {"DeclarationWins", SoundEvent::DeclarationWins, HANTEI_NONE, 0, 0, SENTE, SENTE, "nyugyoku_kachi.wav"},
    {"DeclarationFails", SoundEvent::DeclarationFails, HANTEI_NONE, 0, 0, SENTE, SENTE, "hansoku_make.wav"},
    {"TimeOutOfHuman", SoundEvent::Jikangire, HANTEI_NONE, 0, 0, SENTE, SENTE, ""},
    {"TimeOutOfEngine", SoundEvent::Jikangire, HANTEI_NONE, 0, 0, GOTE, SENTE, ""},
};

class EffectByEvent : public ::testing::TestWithParam<EffectRow> {};

} // namespace

TEST_P(EffectByEvent, StartsItsSample) {
    const EffectRow& row = GetParam();
    Game game;
    game.Hantei = row.hantei;
    game.ToriFlag = row.toriFlag;
    game.SentakuKoma = row.sentakuKoma;
    game.Teban = row.teban;
    game.NingenTeban = row.ningenTeban;
    // CpuTeban is the other side of NingenTeban, so each row has one human side and one engine
    // side.
    game.CpuTeban = uint8_t(aiteOf(row.ningenTeban));
    EXPECT_EQ(effectSampleFor(row.event, game), row.sample);
}

INSTANTIATE_TEST_SUITE_P(Events, EffectByEvent, ::testing::ValuesIn(EFFECT_ROWS),
                         [](const auto& info) { return std::string(info.param.name); });

// KomaNari marks PAWN as promoted, yet the sample is still chosen from the unpromoted kind.
TEST(EffectSample, PromotedPieceSoundsAsItsKind) {
    Game game;
    game.SentakuKoma = PAWN;
    game.KomaNari[PAWN] = '+';
    EXPECT_EQ(effectSampleFor(SoundEvent::KomaIdou, game), "koma1.wav");
}
