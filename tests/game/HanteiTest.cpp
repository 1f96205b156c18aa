// Check and mate (OuteHantei) with its trials, for both sides: every position is also judged
// turned round, with gote attacking.

#include "game/Invariants.h"
#include "game/Search.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::Placed;
using kesuramo::testing::positionOf;
using kesuramo::testing::tableDifference;
using kesuramo::testing::turned;

namespace {

struct HanteiCase {
    const char* name;
    std::vector<Placed> pieces; // sente attacks; pieces not placed lie in sente's hand
    const char* goteHand;
    int hantei;
};

// gtest shows a case by its name rather than its bytes.
void PrintTo(const HanteiCase& c, std::ostream* os) {
    *os << c.name;
}

class OuteHanteiCase : public ::testing::TestWithParam<HanteiCase> {};

void expectVerdictLeavingTablesAlone(Game game, int expected) {
    const Game before = game;
    OuteHantei(game);
    EXPECT_EQ(game.Hantei, expected);
    EXPECT_EQ(tableDifference(before, game), "") << "a trial was not undone";
    EXPECT_EQ(tableInconsistency(game), "");
    Game fresh = before;
    const int attacker = game.Teban;
    attacker == SENTE ? SenteKouka(fresh) : GoteKouka(fresh);
    EXPECT_EQ(std::memcmp(game.Kouka[attacker], fresh.Kouka[attacker], sizeof fresh.Kouka[attacker]), 0)
        << "the attacker's map must be the real position's";
    EXPECT_EQ(game.OuteSuu, fresh.OuteSuu);
}

TEST_P(OuteHanteiCase, SenteAttacks) {
    const HanteiCase& c = GetParam();
    expectVerdictLeavingTablesAlone(positionOf(c.pieces, SENTE, c.goteHand), c.hantei);
}

TEST_P(OuteHanteiCase, GoteAttacksInTheTurnedPosition) {
    const HanteiCase& c = GetParam();
    expectVerdictLeavingTablesAlone(turned(positionOf(c.pieces, SENTE, c.goteHand)), c.hantei);
}

// Gote's king on (5, 1) unless stated; sente's king out of the way.
const HanteiCase CASES[] = {
    {"NoCheck", {{"K", 9, 9}, {"k", 5, 1}, {"P", 5, 7}}, "-", 0},
    {"SingleCheckWithAFreeNeighbour", {{"K", 9, 9}, {"k", 5, 1}, {"R", 5, 5}}, "-", 1},
    // The king cannot step back along the file: the rook sees through it.
    {"RookCheckAlongAFileNoEscape", {{"K", 9, 9}, {"k", 1, 5}, {"R", 1, 9}, {"R", 2, 9}}, "-", 2},
    {"RookCheckKingStepsAside", {{"K", 9, 9}, {"k", 1, 5}, {"R", 1, 9}}, "-", 1},
    {"HeadGoldDefendedIsMate", {{"K", 9, 9}, {"k", 5, 1}, {"G", 5, 2}, {"P", 5, 3}}, "-", 2},
    {"HeadGoldUndefendedIsTakenByTheKing", {{"K", 9, 9}, {"k", 5, 1}, {"G", 5, 2}}, "-", 1},
    // Rook and bishop both check; gote's gold could take the bishop but not both checkers.
    {"DoubleCheckOnlyAnsweredByACapture",
     {{"K", 1, 9}, {"k", 5, 1}, {"R", 5, 9}, {"B", 9, 5}, {"g", 9, 4}, {"s", 4, 1}, {"s", 6, 1}, {"G", 4, 3}},
     "-",
     2},
    {"SingleBishopCheckAnsweredByCaptureOrBlock",
     {{"K", 1, 9}, {"k", 5, 1}, {"B", 9, 5}, {"g", 9, 4}, {"s", 4, 1}, {"s", 6, 1}, {"G", 4, 3}},
     "-",
     1},
    // Smothered by its own pieces; a knight's check cannot be interposed, even with a rook in hand.
    {"KnightCheckNoBlockEvenWithAPieceInHand",
     {{"K", 9, 9}, {"k", 5, 1}, {"N", 4, 3}, {"s", 4, 1}, {"n", 4, 2}, {"p", 5, 2}, {"p", 6, 2}, {"l", 6, 1}},
     "r",
     2},
    {"KnightCheckAnsweredByCapture",
     {{"K", 9, 9},
      {"k", 5, 1},
      {"N", 4, 3},
      {"s", 4, 1},
      {"n", 4, 2},
      {"p", 5, 2},
      {"p", 6, 2},
      {"l", 6, 1},
      {"g", 3, 2}},
     "-",
     1},
    {"DistantLanceCheckNothingToInterpose",
     {{"K", 9, 9}, {"k", 5, 1}, {"L", 5, 9}, {"l", 4, 1}, {"l", 6, 1}, {"p", 4, 2}, {"p", 6, 2}},
     "-",
     2},
    {"DistantLanceCheckAnsweredByAGoldDrop",
     {{"K", 9, 9}, {"k", 5, 1}, {"L", 5, 9}, {"l", 4, 1}, {"l", 6, 1}, {"p", 4, 2}, {"p", 6, 2}},
     "g",
     1},
    {"DistantLanceCheckAnsweredByAPawnDrop",
     {{"K", 9, 9}, {"k", 5, 1}, {"L", 5, 9}, {"l", 4, 1}, {"l", 6, 1}, {"p", 4, 2}, {"p", 6, 2}},
     "p",
     1},
    // Bishop on the long diagonal against the king in the corner: blocks on files 2, 3 and 4.
    {"PawnDropBlockRefusedOnEveryFileHoldingAPawn",
     {{"K", 9, 9}, {"k", 1, 1}, {"B", 5, 5}, {"G", 3, 2}, {"l", 1, 2}, {"p", 2, 5}, {"p", 3, 6}, {"p", 4, 7}},
     "p",
     2},
    {"PawnDropBlockAllowedOnAFileWithoutPawn",
     {{"K", 9, 9}, {"k", 1, 1}, {"B", 5, 5}, {"G", 3, 2}, {"l", 1, 2}, {"p", 3, 6}},
     "p",
     1},
    // Rook along gote's last rank: no pawn, lance or knight may be dropped on rank 9.
    {"PawnDropOnTheDefendersLastRankRefused",
     {{"K", 1, 1}, {"k", 9, 9}, {"R", 1, 9}, {"l", 9, 8}, {"S", 7, 7}},
     "p",
     2},
    {"LanceDropOnTheDefendersLastRankRefused",
     {{"K", 1, 1}, {"k", 9, 9}, {"R", 1, 9}, {"l", 9, 8}, {"S", 7, 7}},
     "l",
     2},
    {"KnightDropOnTheDefendersLastRankRefused",
     {{"K", 1, 1}, {"k", 9, 9}, {"R", 1, 9}, {"l", 9, 8}, {"S", 7, 7}},
     "n",
     2},
    {"SilverDropOnTheDefendersLastRankAllowed",
     {{"K", 1, 1}, {"k", 9, 9}, {"R", 1, 9}, {"l", 9, 8}, {"S", 7, 7}},
     "s",
     1},
    // The silver on (5, 2) could take the checking knight but is pinned by the rook.
    {"PinnedDefenderCannotCaptureTheChecker",
     {{"K", 9, 9},
      {"k", 5, 1},
      {"N", 4, 3},
      {"s", 5, 2},
      {"R", 5, 9},
      {"l", 4, 1},
      {"n", 4, 2},
      {"l", 6, 1},
      {"p", 6, 2}},
     "-",
     2},
    {"UnpinnedDefenderCapturesTheChecker",
     {{"K", 9, 9}, {"k", 5, 1}, {"N", 4, 3}, {"s", 5, 2}, {"l", 4, 1}, {"n", 4, 2}, {"l", 6, 1}, {"p", 6, 2}},
     "-",
     1},
    {"BishopCheckBlockedByAMovingPiece",
     {{"K", 9, 9}, {"k", 1, 1}, {"B", 5, 5}, {"G", 3, 2}, {"l", 1, 2}, {"s", 2, 1}},
     "-",
     1},
    {"PinnedPieceCannotBlock",
     {{"K", 9, 9}, {"k", 1, 1}, {"B", 5, 5}, {"G", 3, 2}, {"l", 1, 2}, {"s", 2, 1}, {"R", 9, 1}},
     "-",
     2},
    // The squares beside the king are covered by the attacking king alone.
    {"EscapeCoveredOnlyByTheAttackingKing", {{"K", 5, 3}, {"k", 5, 1}, {"R", 9, 1}}, "-", 2},
    {"EscapeOpenWhenTheAttackingKingStandsFarther", {{"K", 5, 4}, {"k", 5, 1}, {"R", 9, 1}}, "-", 1},
    {"DragonCheckDiagonallyAdjacentKingSlipsAway",
     {{"K", 9, 9}, {"k", 5, 1}, {"+R", 4, 2}, {"P", 4, 3}},
     "-",
     1},
    {"DragonCheckDiagonallyAdjacentDefendedIsMate",
     {{"K", 9, 9}, {"k", 5, 1}, {"+R", 4, 2}, {"P", 4, 3}, {"N", 7, 3}},
     "-",
     2},
    {"HorseCheckFromAfarBlockedByADrop",
     {{"K", 9, 9}, {"k", 1, 1}, {"+B", 5, 5}, {"G", 2, 3}, {"N", 1, 3}},
     "s",
     1},
    {"HorseCheckFromAfarNothingToBlock",
     {{"K", 9, 9}, {"k", 1, 1}, {"+B", 5, 5}, {"G", 2, 3}, {"N", 1, 3}},
     "-",
     2},
};

INSTANTIATE_TEST_SUITE_P(Positions, OuteHanteiCase, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GyokuNige, JudgesOneKingStepAndPutsEverythingBack) {
    Game game = positionOf({{"K", 9, 9}, {"k", 5, 1}, {"R", 5, 5}, {"G", 3, 3}}, SENTE);
    const Game before = game;
    GyokuNige(game, 40, 4, 1);
    EXPECT_EQ(game.Hantei, HANTEI_OUTE) << "(4, 1) is safe";
    GyokuNige(game, 40, 4, 2);
    EXPECT_EQ(game.Hantei, HANTEI_NONE) << "the gold covers (4, 2)";
    EXPECT_EQ(tableDifference(before, game), "");
}

TEST(Todoku, FindsAPieceThatMayGoThereAndUndoesTheMark) {
    Game game = positionOf({{"K", 9, 9}, {"k", 1, 1}, {"B", 5, 5}, {"s", 2, 1}, {"R", 9, 1}}, SENTE);
    const Game before = game;
    EXPECT_FALSE(GoteTodoku(game, 2, 2)) << "the silver is pinned on rank 1";
    EXPECT_TRUE(SenteTodoku(game, 4, 4)) << "the bishop reaches (4, 4)";
    EXPECT_FALSE(SenteTodoku(game, 5, 4)) << "nothing but the king reaches (5, 4)";
    EXPECT_EQ(tableDifference(before, game), "");
}

} // namespace
