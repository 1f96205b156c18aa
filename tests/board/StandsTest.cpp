// Captures and the stand layout.

#include "board/BoardGeometry.h"
#include "board/Invariants.h"
#include "board/StandLayout.h"
#include "tests/support/GameOnBoard.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace kesuramo;
using kesuramo::testing::GameOnBoard;
using kesuramo::testing::onBoard;
using kesuramo::testing::positionOf;

namespace {

// One expected stand point: side and kind as ints, a slot counted from 1, and the world
// coordinates it must match to within 1e-9.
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

// Each coordinate is checked on its own, so a failure shows which axis is off.
TEST_P(StandSlot, LiesInItsCellAndPile) {
    const SlotCase& c = GetParam();
    const Vec3 at = standSlotPosition(c.side, static_cast<PieceKind>(c.kind), c.slot);
    EXPECT_NEAR(at.x, c.x, 1e-9);
    EXPECT_NEAR(at.y, c.y, 1e-9);
    EXPECT_NEAR(at.z, c.z, 1e-9);
}

// The expected points sit on one grid per side: sente's cells at x 0.12, 0.52 and 0.92 and z 2.65,
// 3.05 and 3.45, gote's at x -3.62, -4.02 and -4.42 and z 0.33, 0.73 and 1.13. A pile holds six,
// and each slot above the first moves 0.02 along x the way that side's cells run and 0.05 up in y.
// For sente's slot 18, (18 - 1) / 6 = 2 picks the third pawn cell at x 0.92, and (18 - 1) % 6 = 5
// gives x 0.92 + 5 * 0.02 = 1.02 and y 5 * 0.05 = 0.25.
INSTANTIATE_TEST_SUITE_P(
    Layout, StandSlot,
    ::testing::Values(
        SlotCase{"SentePawn", SENTE, static_cast<int>(PieceKind::Pawn), 1, 0.12, 0, 3.45},
        SlotCase{"SenteLance", SENTE, static_cast<int>(PieceKind::Lance), 1, 0.92, 0, 3.05},
        SlotCase{"SenteKnight", SENTE, static_cast<int>(PieceKind::Knight), 1, 0.52, 0, 3.05},
        SlotCase{"SenteSilver", SENTE, static_cast<int>(PieceKind::Silver), 1, 0.12, 0, 3.05},
        SlotCase{"SenteGold", SENTE, static_cast<int>(PieceKind::Gold), 1, 0.92, 0, 2.65},
        SlotCase{"SenteBishop", SENTE, static_cast<int>(PieceKind::Bishop), 1, 0.52, 0, 2.65},
        SlotCase{"SenteRook", SENTE, static_cast<int>(PieceKind::Rook), 1, 0.12, 0, 2.65},
        SlotCase{"GotePawn", GOTE, static_cast<int>(PieceKind::Pawn), 1, -3.62, 0, 0.33},
        SlotCase{"GoteLance", GOTE, static_cast<int>(PieceKind::Lance), 1, -4.42, 0, 0.73},
        SlotCase{"GoteKnight", GOTE, static_cast<int>(PieceKind::Knight), 1, -4.02, 0, 0.73},
        SlotCase{"GoteSilver", GOTE, static_cast<int>(PieceKind::Silver), 1, -3.62, 0, 0.73},
        SlotCase{"GoteGold", GOTE, static_cast<int>(PieceKind::Gold), 1, -4.42, 0, 1.13},
        SlotCase{"GoteBishop", GOTE, static_cast<int>(PieceKind::Bishop), 1, -4.02, 0, 1.13},
        SlotCase{"GoteRook", GOTE, static_cast<int>(PieceKind::Rook), 1, -3.62, 0, 1.13},
        SlotCase{"SenteSecondGoldIsStacked", SENTE, static_cast<int>(PieceKind::Gold), 2, 0.94, 0.05, 2.65},
        SlotCase{"GoteSixthPawnTopsThePile", GOTE, static_cast<int>(PieceKind::Pawn), 6, -3.72, 0.25, 0.33},
        SlotCase{"SenteSeventhPawnStartsThePawnRowsSecondCell", SENTE, static_cast<int>(PieceKind::Pawn), 7,
                 0.52, 0, 3.45},
        SlotCase{"GoteSeventhPawn", GOTE, static_cast<int>(PieceKind::Pawn), 7, -4.02, 0, 0.33},
        SlotCase{"SenteEighteenthPawn", SENTE, static_cast<int>(PieceKind::Pawn), 18, 1.02, 0.25, 3.45},
        SlotCase{"GoteThirteenthPawn", GOTE, static_cast<int>(PieceKind::Pawn), 13, -4.42, 0, 0.33}),
    [](const auto& info) { return std::string(info.param.name); });

// One table gives each kind its cell and each cell its kind: every kind comes back from its own
// cell, and the nine cells of a stand hold the seven kinds, the pawns in three.
TEST(StandCells, TheTableReadsBothWays) {
    for (int side : {SENTE, GOTE}) {
        // Round trip: the cell given for a kind must read back as that kind, for every kind from
        // Pawn to Rook.
        for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
            EXPECT_EQ(standCellKind(side, standCellOf(side, kind)), kind) << side << kind;
        // Counts, for each value standCellKind gives over the 3 by 3 grid, how many cells give it;
        // index 0 must stay unused, so every cell names a real kind.
        int cellsOf[8] = {};
        for (int column = 1; column <= 3; ++column)
            for (int row = 1; row <= 3; ++row) ++cellsOf[standCellKind(side, {column, row})];
        EXPECT_EQ(cellsOf[0], 0) << side;
        // Three pawn cells plus one for each of the six other kinds fill all nine.
        EXPECT_EQ(cellsOf[static_cast<int>(PieceKind::Pawn)], 3) << side;
        for (int kind = static_cast<int>(PieceKind::Lance); kind <= static_cast<int>(PieceKind::Rook); ++kind)
            EXPECT_EQ(cellsOf[kind], 1) << side << kind;
    }
    // Pins the mapping itself, which the round trip cannot: a table that is consistent but wrong
    // would still pass above.
    EXPECT_EQ(standCellOf(SENTE, static_cast<int>(PieceKind::Rook)), (StandCell{1, 1}));
    EXPECT_EQ(standCellOf(GOTE, static_cast<int>(PieceKind::Rook)), (StandCell{1, 3}))
        << "gote's stand mirrors the rows";
}

TEST(Capture, SenteTakesAPawnIntoItsFirstSlot) {
    GameOnBoard g =
        onBoard(positionOf({{"K", 5, 9}, {"k", 5, 1}, {"p", 3, 3}, {"S", 3, 4}}, SENTE, "-", GOTE));
    const int pawn = g.board.objectAt({3, 3});
    const int silver = g.board.objectAt({3, 4});
    // In USI, 3d is (3, 4) and 3c is (3, 3), so the silver takes the pawn.
    g.play("3d3c");
    EXPECT_EQ(g.game.records.captureLog.back(), "1," + std::to_string(pawn) + ",33,-,p,2,1,1,1");
    // Owner, the object's place, the stand's slot table, the board square and the scene must all
    // agree after the capture.
    EXPECT_EQ(g.board.object(pawn).owner, SENTE);
    EXPECT_EQ(g.board.object(pawn).place, ObjectPlace::onStand(1));
    EXPECT_EQ(g.board.standSlot(SENTE, PieceKind::Pawn, 1), pawn);
    EXPECT_EQ(g.board.objectAt({3, 3}), silver);
    EXPECT_EQ(g.scene.position(pawn), standSlotPosition(SENTE, PieceKind::Pawn, 1));
    // A captured piece faces its new owner and shows its unpromoted face.
    EXPECT_EQ(g.scene.poses[pawn].facing, SENTE);
    EXPECT_FALSE(g.scene.poses[pawn].faceDown);
}

TEST(Capture, PromotedPieceRevertsButTheLogKeepsItsMark) {
    GameOnBoard g =
        onBoard(positionOf({{"K", 5, 9}, {"k", 5, 1}, {"+R", 7, 7}, {"g", 7, 6}}, GOTE, "-", SENTE));
    // The dragon is sente's promoted rook; its pose starts face down, which is how its promoted
    // side is shown.
    const int dragon = g.board.objectAt({7, 7});
    ASSERT_TRUE(g.scene.poses[dragon].faceDown);
    // Gote's gold on 7f takes on 7g.
    g.play("7f7g");
    // The log keeps the '+' of the piece as it stood on the board, while the object itself is
    // demoted.
    EXPECT_EQ(g.game.records.captureLog.back(), "1," + std::to_string(dragon) + ",77,+,R,1,2,7,1");
    EXPECT_FALSE(g.board.object(dragon).promoted);
    EXPECT_EQ(g.board.object(dragon).owner, GOTE);
    EXPECT_FALSE(g.scene.poses[dragon].faceDown) << "shown with its unpromoted face";
    EXPECT_EQ(g.scene.poses[dragon].facing, GOTE);
    // It goes to gote's rook pile, because on the stand it counts as the unpromoted kind.
    EXPECT_EQ(g.scene.position(dragon), standSlotPosition(GOTE, PieceKind::Rook, 1));
}

TEST(Capture, GoldKeepsItsMarkAndGoesToTheLowestFreeSlot) {
    GameOnBoard g =
        onBoard(positionOf({{"K", 5, 9}, {"k", 5, 1}, {"g", 4, 4}, {"R", 4, 9}}, SENTE, "2G", GOTE));
    const int gold = g.board.objectAt({4, 4});
    // Sente starts with two golds in hand, held in slots 1 and 2.
    const int kept = g.board.standSlot(SENTE, PieceKind::Gold, 1);
    g.play("G*6f 5a5b"); // the drop takes the pile's top, slot 2
    // The drop emptied slot 2, which now reads 0, while slot 1 keeps its gold.
    ASSERT_EQ(g.board.standSlot(SENTE, PieceKind::Gold, 2), 0);
    // The rook from 4i takes gote's gold on 4d; that gold must fill the gap at slot 2 instead of
    // going on top at slot 3.
    g.play("4i4d");
    EXPECT_EQ(g.board.standSlot(SENTE, PieceKind::Gold, 1), kept);
    EXPECT_EQ(g.board.object(gold).place, ObjectPlace::onStand(2));
    EXPECT_TRUE(g.game.records.captureLog.back().ends_with(",44,+,g,2,1,5,2"));
    EXPECT_EQ(modelInconsistency(g.board), "");
}

TEST(Capture, SeventhPawnGoesToTheSecondPile) {
    // Gote holds six pawns and takes sente's pawn on (5, 6).
    GameOnBoard g =
        onBoard(positionOf({{"K", 5, 9}, {"k", 5, 1}, {"P", 5, 6}, {"p", 5, 5}}, GOTE, "6p", SENTE));
    // Gote's six pawns fill the first pile, so this capture lands in slot 7, the bottom of the
    // second pawn cell.
    const int pawn = g.board.objectAt({5, 6});
    g.play("5e5f");
    EXPECT_TRUE(g.game.records.captureLog.back().ends_with(",1,7"));
    EXPECT_EQ(g.scene.position(pawn), standSlotPosition(GOTE, PieceKind::Pawn, 7));
}

} // namespace
