// Setting a game out on the board: the even game's start with its fixed numbering, any position
// with fewer pieces, and what a previous game leaves behind.

#include "board/BoardModel.h"
#include "board/Invariants.h"
#include "game/Notation.h"
#include "play/PlayMove.h"
#include "tests/support/GameOnBoard.h"

#include <gtest/gtest.h>

#include <string>

using namespace kesuramo;
using kesuramo::testing::evenGameOnBoard;
using kesuramo::testing::GameOnBoard;

namespace {

struct StartRow {
    int object;
    int file, rank;
    char letter;
    int side;
};

// One row per kind and side: enough to catch a swapped file, rank, letter or owner.
const StartRow START_ROWS[] = {
    {1, 1, 7, 'P', 1},  {9, 9, 7, 'P', 1},  {10, 1, 9, 'L', 1}, {11, 9, 9, 'L', 1}, {12, 2, 9, 'N', 1},
    {13, 8, 9, 'N', 1}, {14, 3, 9, 'S', 1}, {15, 7, 9, 'S', 1}, {16, 4, 9, 'G', 1}, {17, 6, 9, 'G', 1},
    {18, 8, 8, 'B', 1}, {19, 2, 8, 'R', 1}, {20, 5, 9, 'K', 1}, {21, 1, 3, 'p', 2}, {29, 9, 3, 'p', 2},
    {30, 1, 1, 'l', 2}, {31, 9, 1, 'l', 2}, {32, 2, 1, 'n', 2}, {33, 8, 1, 'n', 2}, {34, 3, 1, 's', 2},
    {35, 7, 1, 's', 2}, {36, 4, 1, 'g', 2}, {37, 6, 1, 'g', 2}, {38, 2, 2, 'b', 2}, {39, 8, 2, 'r', 2},
    {40, 5, 1, 'k', 2},
};

constexpr const char* EVEN_START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

} // namespace

TEST(SetOut, EvenGameHoldsEveryPieceOnItsStartSquare) {
    const GameOnBoard g = evenGameOnBoard();
    for (const StartRow& row : START_ROWS) {
        SCOPED_TRACE(row.object);
        const Square square{uint8_t(row.file), uint8_t(row.rank)};
        EXPECT_EQ(g.board.objectAt(square), row.object);
        EXPECT_EQ(g.board.object(row.object),
                  (PieceObject{uint8_t(row.side), false, ObjectPlace::onBoard(square)}));
        EXPECT_EQ(pieceLetter(objectKind(row.object), sideOf(row.side)), row.letter);
        const Vec3 p = g.scene.position(row.object);
        EXPECT_DOUBLE_EQ(p.x, -0.35 * row.file);
        EXPECT_DOUBLE_EQ(p.z, 0.38 * row.rank);
        EXPECT_EQ(p.y, 0.0);
        EXPECT_EQ(g.scene.poses[row.object].facing, row.side);
    }
    int occupied = 0;
    for (uint8_t file = 1; file <= 9; ++file)
        for (uint8_t rank = 1; rank <= 9; ++rank) occupied += g.board.objectAt({file, rank}) != 0;
    EXPECT_EQ(occupied, 40);
    EXPECT_EQ(g.board.object(0).owner, 0) << "an empty square must belong to nobody";
    EXPECT_EQ(g.game.startSfen, EVEN_START);
    EXPECT_EQ(g.scene.lastMoveMarker.y, -1.0);
    EXPECT_EQ(boardInconsistency(g.board, g.game.position), "");
}

TEST(SetOut, KindsAreFixedByObjectNumber) {
    const std::string kinds = "111111111223344556781111111112233445567";
    for (int n = 1; n <= 39; ++n) EXPECT_EQ(static_cast<int>(objectKind(n)), kinds[n - 1] - '0') << n;
    EXPECT_EQ(objectKind(40), PieceKind::King);
}

TEST(SetOut, PreviousGameLeavesNoTrace) {
    GameOnBoard g = evenGameOnBoard();
    // Sente's bishop promotes taking gote's and is taken in turn; gote's bishop is dropped and
    // promotes taking a pawn; gote's king moves and the marker shows.
    g.play("7g7f 3c3d 8h2b+ 3a2b B*4e 5a4b 4e6c+");
    ASSERT_EQ(g.board.object(18).owner, GOTE);
    ASSERT_TRUE(g.board.object(38).promoted);

    setOutEvenGame(g.game, g.board, g.scene);
    EXPECT_EQ(g.board.objectAt({8, 8}), 18);
    EXPECT_EQ(g.board.objectAt({2, 2}), 38);
    EXPECT_EQ(g.board.objectAt({7, 7}), 7);
    EXPECT_EQ(g.board.object(18).owner, SENTE);
    EXPECT_FALSE(g.board.object(38).promoted);
    EXPECT_FALSE(g.scene.poses[18].faceDown);
    EXPECT_FALSE(g.scene.poses[38].faceDown);
    EXPECT_EQ(g.scene.poses[18].facing, SENTE);
    EXPECT_EQ(g.scene.position(38), squareCentre(2, 2));
    EXPECT_EQ(g.board.objectAt({6, 3}), 26);
    EXPECT_EQ(g.board.objectAt({5, 1}), 40);
    EXPECT_EQ(g.board.handCount(GOTE, PieceKind::Bishop), 0);
    EXPECT_EQ(g.board.handCount(SENTE, PieceKind::Pawn), 0);
    EXPECT_EQ(g.game.movesPlayed(), 0);
    EXPECT_EQ(g.game.startSfen, EVEN_START);
    EXPECT_EQ(g.game.records.moveRecord, TextLines{"START"});
    EXPECT_TRUE(g.game.records.captureLog.empty());
    EXPECT_EQ(g.scene.lastMoveMarker.y, -1.0);
    EXPECT_EQ(boardInconsistency(g.board, g.game.position), "");
}

// A game shown in the same scene from another board model (a series' game) and the board shown
// again: every piece is back as the model has it, promoted faces and stand pieces too, and the
// game steps on from there.
TEST(Pose, ShowsTheModelAgainAfterTheSceneShowedAnotherGame) {
    GameOnBoard g = evenGameOnBoard();
    g.play("7g7f 3c3d 8h2b+ 3a2b B*4e 5a4b 4e6c+");
    const ScenePoses before = g.scene;
    Game other;
    BoardModel otherBoard;
    ASSERT_FALSE(setUpSfen(other, otherBoard, g.scene, "4k4/9/9/9/9/9/9/9/4K4 b RB2Pr 1"));
    ASSERT_NE(g.scene.poses[18], before.poses[18]);

    g.board.pose(g.scene);
    for (int object = 1; object <= PIECE_OBJECT_COUNT; ++object)
        EXPECT_EQ(g.scene.poses[object], before.poses[object]) << object;
    EXPECT_EQ(g.scene.lastMoveMarker.y, -1.0);
    takeBackMove(g.game, g.board, g.scene);
    EXPECT_EQ(boardInconsistency(g.board, g.game.position), "");
    EXPECT_EQ(g.scene.position(g.board.objectAt({4, 5})), squareCentre(4, 5)) << "the bishop back on 4e";
}

// A position with fewer than 40 pieces: the rest lie in the box, owned by nobody, and the game
// plays on from it.
TEST(SetUpSfen, SetsOutAPositionWithFewerPiecesAndPlaysOn) {
    GameOnBoard g = evenGameOnBoard();
    ASSERT_EQ(setUpSfen(g.game, g.board, g.scene, "4k4/9/9/9/9/9/9/9/4K3+R w Gp 7"), std::nullopt);
    EXPECT_EQ(boardInconsistency(g.board, g.game.position), "");
    EXPECT_EQ(g.board.objectAt({5, 9}), kingObject(SENTE));
    EXPECT_EQ(g.board.objectAt({5, 1}), kingObject(GOTE));
    EXPECT_TRUE(g.board.object(g.board.objectAt({1, 9})).promoted);
    EXPECT_TRUE(g.scene.poses[g.board.objectAt({1, 9})].faceDown);
    EXPECT_EQ(g.board.handCount(SENTE, PieceKind::Gold), 1);
    EXPECT_EQ(g.board.handCount(GOTE, PieceKind::Pawn), 1);
    int inBox = 0;
    for (int object = 1; object <= PIECE_OBJECT_COUNT; ++object)
        if (g.board.object(object).owner == 0) {
            ++inBox;
            EXPECT_EQ(g.board.object(object).place, ObjectPlace{});
            EXPECT_EQ(g.scene.poses[object].position, PiecePose{}.position);
        }
    EXPECT_EQ(inBox, 35);
    EXPECT_EQ(g.game.sideToMove(), GOTE);
    EXPECT_EQ(g.game.movesPlayed(), 0);
    EXPECT_EQ(fullSfen(g.game), "4k4/9/9/9/9/9/9/9/4K3+R w Gp 1");
    EXPECT_EQ(g.game.position, *readSfen("4k4/9/9/9/9/9/9/9/4K3+R w Gp 7").position);

    g.play("P*5h");
    EXPECT_EQ(g.game.verdict, Verdict::Check);
    EXPECT_EQ(boardInconsistency(g.board, g.game.position), "");
}

TEST(SetUpSfen, RefusesWithTheGameUntouched) {
    GameOnBoard g = evenGameOnBoard();
    const GameOnBoard before = g;
    EXPECT_EQ(setUpSfen(g.game, g.board, g.scene, "9/9/9/9/9/9/9/9/4K4 b - 1")->error,
              SfenError::KingMissing);
    EXPECT_EQ(setUpSfen(g.game, g.board, g.scene, "4k4/9/9/9/9/9/9/9/4K4 b 19P 1")->error,
              SfenError::HandCountTooLarge);
    EXPECT_EQ(g.game.position, before.game.position);
    EXPECT_TRUE(g.board == before.board);
}
