/*
 * Checks which sample file starts for a move and for each game event. A table of reported moves is
 * run through moveEffect, a table of events through effectSampleFor, and each row's name becomes
 * its test's name.
 */
#include "play/SoundEffects.h"

#include <gtest/gtest.h>

#include <string>

using namespace kesuramo;

namespace {

// A move as the rules report it: the mover's piece, whether it took one, and its verdict.
struct MoveRow {
    const char* name;
    Verdict verdict;
    bool captured;
    PieceKind kind; // the moved piece's kind
    // moveEffect never sees either side itself, only whether mover and human are the same.
    int mover;
    int human;
    std::string_view sample;
};

using enum PieceKind;

// A quiet move sounds by its piece's kind in three groups. A capture sounds komaT unless the move
// also gives check. A check sounds by whether the human moved, whichever side the human plays.
// Mate has one sample for both movers, with or without a capture. Each foul verdict sounds
// koma_make, whoever moved.
const MoveRow MOVE_ROWS[] = {
    {"PawnPutDown", Verdict::Quiet, false, Pawn, SENTE, SENTE, "koma1.wav"},
    {"LancePutDown", Verdict::Quiet, false, Lance, SENTE, SENTE, "koma1.wav"},
    {"KnightPutDown", Verdict::Quiet, false, Knight, SENTE, SENTE, "koma1.wav"},
    {"SilverPutDown", Verdict::Quiet, false, Silver, SENTE, SENTE, "koma2.wav"},
    {"GoldPutDown", Verdict::Quiet, false, Gold, SENTE, SENTE, "koma2.wav"},
    {"BishopPutDown", Verdict::Quiet, false, Bishop, SENTE, SENTE, "koma3.wav"},
    {"RookPutDown", Verdict::Quiet, false, Rook, SENTE, SENTE, "koma3.wav"},
    {"KingPutDown", Verdict::Quiet, false, King, SENTE, SENTE, "koma3.wav"},
    {"EnginePawnPutDown", Verdict::Quiet, false, Pawn, GOTE, SENTE, "koma1.wav"},
    {"CaptureByHuman", Verdict::Quiet, true, Pawn, SENTE, SENTE, "komaT.wav"},
    {"CaptureByEngine", Verdict::Quiet, true, Rook, GOTE, SENTE, "komaT.wav"},
    {"CheckByHumanSente", Verdict::Check, false, Rook, SENTE, SENTE, "koma_oute1.wav"},
    {"CheckByHumanGote", Verdict::Check, false, Rook, GOTE, GOTE, "koma_oute1.wav"},
    {"CheckByEngine", Verdict::Check, false, Rook, GOTE, SENTE, "koma_oute2.wav"},
    {"CaptureWithCheckSoundsOnlyTheCheck", Verdict::Check, true, Rook, SENTE, SENTE, "koma_oute1.wav"},
    {"MateByHuman", Verdict::Mate, true, Gold, SENTE, SENTE, "koma_tumi.wav"},
    {"MateByEngine", Verdict::Mate, false, Rook, GOTE, SENTE, "koma_tumi.wav"},
    {"OuteHouchi", Verdict::OwnKingLeftAttacked, false, King, SENTE, SENTE, "koma_make.wav"},
    {"Nifu", Verdict::TwoPawns, false, Pawn, SENTE, SENTE, "koma_make.wav"},
    {"Uchifuzume", Verdict::PawnDropMate, false, Pawn, SENTE, SENTE, "koma_make.wav"},
    {"EngineFoul", Verdict::OwnKingLeftAttacked, false, Rook, GOTE, SENTE, "koma_make.wav"},
};

class MoveEffect : public ::testing::TestWithParam<MoveRow> {};

struct EventRow {
    const char* name;
    SoundEvent event;
    std::string_view sample;
};

// The time-out row expects an empty sample name, unlike every other event in this table.
const EventRow EVENT_ROWS[] = {
    {"HumanLoses", SoundEvent::HumanLoses, "make.wav"},
    {"HumanWins", SoundEvent::HumanWins, "kachi.wav"},
    {"Sennichite", SoundEvent::Sennichite, "sennichite.wav"},
    {"PerpetualCheck", SoundEvent::PerpetualCheck, "hansoku_make.wav"},
    {"MaxMoves", SoundEvent::MaxMoves, "jishogi.wav"},
    {"DeclarationWins", SoundEvent::DeclarationWins, "nyugyoku_kachi.wav"},
    {"DeclarationFails", SoundEvent::DeclarationFails, "hansoku_make.wav"},
    {"TimeOut", SoundEvent::Jikangire, ""},
};

class EffectByEvent : public ::testing::TestWithParam<EventRow> {};

} // namespace

TEST_P(MoveEffect, StartsItsSample) {
    const MoveRow& row = GetParam();
    MoveReport report;
    report.moved = Piece(sideOf(row.mover), row.kind);
    // The captured piece is always the other side's pawn; these rows turn only on whether
    // something was taken.
    if (row.captured) report.captured = Piece(sideOf(opponent(row.mover)), PieceKind::Pawn);
    report.verdict = row.verdict;
    // The second argument is true when the human made the move.
    EXPECT_EQ(moveEffect(report, row.mover == row.human), row.sample);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveEffect, ::testing::ValuesIn(MOVE_ROWS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EffectByEvent, StartsItsSample) {
    EXPECT_EQ(effectSampleFor(GetParam().event), GetParam().sample);
}

INSTANTIATE_TEST_SUITE_P(Events, EffectByEvent, ::testing::ValuesIn(EVENT_ROWS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveEffect, PromotedPieceSoundsAsItsKind) {
    MoveReport report;
    // The third argument marks the pawn as promoted, and the row expects the same sample as an
    // unpromoted pawn.
    report.moved = Piece(Side::Sente, PieceKind::Pawn, true);
    EXPECT_EQ(moveEffect(report, true), "koma1.wav");
}
