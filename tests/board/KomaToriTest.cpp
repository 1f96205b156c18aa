// Captures and the stand layout.

#include "board/KomaTori.h"
#include "board/BoardGeometry.h"
#include "board/Invariants.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace kesuramo;
using kesuramo::testing::positionOf;

namespace {

// One expected stand position: the piece of this kind and side in this slot number must sit at (x,
// y, z) to within 1e-9.
struct SlotCase {
    const char* name;
    int side, kind, slot;
    double x, y, z;
};

// gtest shows a case by its name rather than its bytes.
void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.name;
}

class StandSlot : public ::testing::TestWithParam<SlotCase> {};

// Each coordinate is checked on its own, so a failure names the axis that is off.
TEST_P(StandSlot, LiesInItsCellAndPile) {
    const SlotCase& c = GetParam();
    const Vec3 at = standSlotPosition(c.side, c.kind, c.slot);
    EXPECT_NEAR(at.x, c.x, 1e-9);
    EXPECT_NEAR(at.y, c.y, 1e-9);
    EXPECT_NEAR(at.z, c.z, 1e-9);
}

// The table fixes the stand grid. Sente's columns lie at x 0.12, 0.52, 0.92 and its rows at z
// 2.65, 3.05, 3.45; gote's mirror them at x -3.62, -4.02, -4.42 and z 1.13, 0.73, 0.33. Each
// further slot in a pile rises 0.05 in y and moves 0.02 in x, away from the first column. Six
// slots fill a pile, so sente's pawn slot 18 is the sixth of the third cell: x 0.92 + 5 × 0.02 =
// 1.02, y 5 × 0.05 = 0.25.
INSTANTIATE_TEST_SUITE_P(
    Layout, StandSlot,
    ::testing::Values(SlotCase{"SentePawn", SENTE, FU, 1, 0.12, 0, 3.45},
                      SlotCase{"SenteLance", SENTE, KYO, 1, 0.92, 0, 3.05},
                      SlotCase{"SenteKnight", SENTE, KEI, 1, 0.52, 0, 3.05},
                      SlotCase{"SenteSilver", SENTE, GIN, 1, 0.12, 0, 3.05},
                      SlotCase{"SenteGold", SENTE, KIN, 1, 0.92, 0, 2.65},
                      SlotCase{"SenteBishop", SENTE, KAKU, 1, 0.52, 0, 2.65},
                      SlotCase{"SenteRook", SENTE, HISYA, 1, 0.12, 0, 2.65},
                      SlotCase{"GotePawn", GOTE, FU, 1, -3.62, 0, 0.33},
                      SlotCase{"GoteLance", GOTE, KYO, 1, -4.42, 0, 0.73},
                      SlotCase{"GoteKnight", GOTE, KEI, 1, -4.02, 0, 0.73},
                      SlotCase{"GoteSilver", GOTE, GIN, 1, -3.62, 0, 0.73},
                      SlotCase{"GoteGold", GOTE, KIN, 1, -4.42, 0, 1.13},
                      SlotCase{"GoteBishop", GOTE, KAKU, 1, -4.02, 0, 1.13},
                      SlotCase{"GoteRook", GOTE, HISYA, 1, -3.62, 0, 1.13},
                      SlotCase{"SenteSecondGoldIsStacked", SENTE, KIN, 2, 0.94, 0.05, 2.65},
                      SlotCase{"GoteSixthPawnTopsThePile", GOTE, FU, 6, -3.72, 0.25, 0.33},
                      SlotCase{"SenteSeventhPawnStartsThePawnRowsSecondCell", SENTE, FU, 7, 0.52, 0, 3.45},
                      SlotCase{"GoteSeventhPawn", GOTE, FU, 7, -4.02, 0, 0.33},
                      SlotCase{"SenteEighteenthPawn", SENTE, FU, 18, 1.02, 0.25, 3.45},
                      SlotCase{"GoteThirteenthPawn", GOTE, FU, 13, -4.42, 0, 0.33}),
    [](const auto& info) { return std::string(info.param.name); });

// One table gives each kind its cell and each cell its kind: every kind comes back from its own
// cell, and the nine cells of a stand hold the seven kinds, the pawns in three.
TEST(StandCells, TheTableReadsBothWays) {
    // For both sides, every kind's cell must map back to that same kind.
    for (int side : {SENTE, GOTE}) {
        for (int kind = FU; kind <= HISYA; ++kind)
            EXPECT_EQ(standCellKind(side, standCellOf(side, kind)), kind) << side << kind;
        // Indexed by kind, with index 0 counting any cell that reports no kind.
        int cellsOf[8] = {};
        for (int column = 1; column <= 3; ++column)
            for (int row = 1; row <= 3; ++row) ++cellsOf[standCellKind(side, {column, row})];
        EXPECT_EQ(cellsOf[0], 0) << side;
        EXPECT_EQ(cellsOf[FU], 3) << side;
        for (int kind = KYO; kind <= HISYA; ++kind) EXPECT_EQ(cellsOf[kind], 1) << side << kind;
    }
    // Column 1, row 1 is where the slot table puts sente's rook, at x 0.12, z 2.65.
    EXPECT_EQ(standCellOf(SENTE, HISYA), (StandCell{1, 1}));
    EXPECT_EQ(standCellOf(GOTE, HISYA), (StandCell{1, 3})) << "gote's stand mirrors the rows";
}

TEST(KomaTori, SenteTakesAPawnIntoItsFirstSlot) {
    // Sente's eleventh move takes gote's pawn on its start square 3c.
    Game game = positionOf({{"K", 5, 9}, {"k", 5, 1}, {"p", 3, 3}, {"S", 3, 4}}, SENTE, "-", GOTE);
    const int pawn = game.Ban[3][3];
    ScenePoses scene;
    // Tesuu 10 makes this capture move 11, the first field of the logged line. The line then gives
    // the piece number and the square as file and rank digits, 33.
    game.Tesuu = 10;
    game.Suji = 3;
    game.Dan = 3;
    // ToriFlag starts cleared, so the check below shows that KomaTori set it.
    game.ToriFlag = 0;
    KomaTori(game, scene);
    EXPECT_EQ(game.records.captureLog.back(), "11," + std::to_string(pawn) + ",33,-,p,2,1,1,1");
    EXPECT_EQ(game.KomaMoji[pawn], 'P');
    EXPECT_EQ(game.KomaTeban[pawn], SENTE);
    // On the stand, KomaIchi keeps the stand's file constant and puts the slot number in the rank
    // field.
    EXPECT_EQ(game.KomaIchi[pawn], (Ichi{SUJI_SENTE_DAI, 1}));
    EXPECT_EQ(game.Mochigoma[SENTE][FU][1], pawn);
    EXPECT_EQ(game.Ban[3][3], pawn) << "the capturing move overwrites the square";
    EXPECT_EQ(game.ToriFlag, 1);
    // The scene piece goes to the same stand slot the tables name, facing the capturer and not
    // turned over.
    EXPECT_EQ(scene.position(pawn), standSlotPosition(SENTE, FU, 1));
    EXPECT_EQ(scene.koma[pawn].facing, SENTE);
    EXPECT_FALSE(scene.koma[pawn].faceDown);
}

TEST(KomaTori, PromotedPieceRevertsButTheLogKeepsItsMark) {
    Game game = positionOf({{"K", 5, 9}, {"k", 5, 1}, {"+R", 7, 7}, {"g", 7, 6}}, GOTE, "-", SENTE);
    const int dragon = game.Ban[7][7];
    ScenePoses scene;
    // The rook stands promoted in both the tables and the scene. The capture must undo both, while
    // the log line keeps the '+' and the upper-case letter the rook had on 77.
    scene.posePromoted(dragon);
    game.Suji = 7;
    game.Dan = 7;
    KomaTori(game, scene);
    EXPECT_EQ(game.records.captureLog.back(), "1," + std::to_string(dragon) + ",77,+,R,1,2,7,1");
    EXPECT_EQ(game.KomaNari[dragon], '-');
    EXPECT_EQ(game.KomaMoji[dragon], 'r');
    EXPECT_FALSE(scene.koma[dragon].faceDown) << "shown with its unpromoted face";
    EXPECT_EQ(scene.koma[dragon].facing, GOTE);
    EXPECT_EQ(scene.position(dragon), standSlotPosition(GOTE, HISYA, 1));
}

TEST(KomaTori, GoldKeepsItsMarkAndSlotsAreReusedLowestFirst) {
    Game game = positionOf({{"K", 5, 9}, {"k", 5, 1}, {"g", 4, 4}}, SENTE, "2G", GOTE);
    ScenePoses scene;
    const int gold = game.Ban[4][4];
    // Sente starts with two golds, in slots 1 and 2. The first is moved out by hand to 66, as a
    // drop would leave it.
    const int first = game.Mochigoma[SENTE][KIN][1];
    // A drop emptied slot 1; the next capture of a gold goes there, not to slot 3.
    game.Mochigoma[SENTE][KIN][1] = 0;
    game.Ban[6][6] = first;
    game.KomaIchi[first] = {6, 6};
    game.Suji = 4;
    game.Dan = 4;
    KomaTori(game, scene);
    // Unlike the rook's '+', a gold's '+' survives the capture.
    EXPECT_EQ(game.KomaNari[gold], '+');
    EXPECT_EQ(game.KomaIchi[gold], (Ichi{SUJI_SENTE_DAI, 1}));
    // The last field is the stand slot, 1 here; the ',1,7' in the seventh-pawn test is the same
    // field.
    EXPECT_TRUE(game.records.captureLog.back().ends_with(",44,+,g,2,1,5,1"));
    // KomaTori leaves the captured piece's number on its square, so the square is cleared by hand
    // before the tables are checked.
    game.Ban[4][4] = 0;
    EXPECT_EQ(tableInconsistency(game), "");
}

TEST(KomaTori, SeventhPawnGoesToTheSecondPile) {
    // Gote holds six pawns and takes sente's pawn on (5, 6).
    Game taking = positionOf({{"K", 5, 9}, {"k", 5, 1}, {"P", 5, 6}, {"p", 5, 5}}, GOTE, "6p", SENTE);
    ScenePoses scene;
    taking.Suji = 5;
    taking.Dan = 6;
    KomaTori(taking, scene);
    // Slot 7, logged last, is the first slot of the pawn row's second cell.
    EXPECT_TRUE(taking.records.captureLog.back().ends_with(",1,7"));
    // The square still holds the captured pawn, so reading it gives the taken piece's number after
    // the capture.
    const int pawn = taking.Ban[5][6];
    EXPECT_EQ(scene.position(pawn), standSlotPosition(GOTE, FU, 7));
}

} // namespace
