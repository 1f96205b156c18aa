/*
 * Tests stepping back and forward through a game and playing on from an earlier move. SetUp sets
 * out an even game with the human as sente and the engine as gote. Each move goes through
 * playUsiMove, and after it the board model is checked against the game position. Tests then call
 * stepBack, stepForward, playOn and resigningSide on the shared game, board and scene, and compare
 * piece objects, poses, records and verdicts.
 */
#include "play/GameOperation.h"

#include "board/Invariants.h"
#include "board/StandLayout.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "play/PlayMove.h"

#include <gtest/gtest.h>

using namespace kesuramo;

namespace {

class GameOperation : public ::testing::Test {
  protected:
    void SetUp() override {
        // Sides are set after setting out, so playOn sees gote as the engine's side.
        setOutEvenGame(game, board, scene);
        game.humanSide = SENTE;
        game.engineSide = GOTE;
    }

    void play(const std::string& sashite) {
        // An empty result means the move was accepted. A failed ASSERT returns only from this
        // helper, not from the test, and the failure message names the move.
        ASSERT_EQ(playUsiMove(game, board, scene, feedback, sashite), "") << sashite;
        expectConsistent(sashite);
    }
    void expectConsistent(const std::string& after) {
        // boardInconsistency gives an empty string when every board object agrees with the
        // position.
        ASSERT_EQ(boardInconsistency(board, game.position), "") << after;
    }
    void playAll(std::initializer_list<const char*> moves) {
        for (const char* m : moves) play(m);
    }

    Game game;
    BoardModel board;
    ScenePoses scene;
    SilentFeedback feedback;
};

} // namespace

// 8h2b+ takes gote's bishop, object 38, on 2b with sente's bishop, object 18, which promotes
// there. Stepping back must undo the capture and the promotion.
TEST_F(GameOperation, BackOverPromotingCaptureRestoresBothPieces) {
    playAll({"7g7f", "3c3d", "8h2b+"});
    ASSERT_EQ(board.object(38).owner, SENTE);
    stepBack(game, board, scene);
    EXPECT_EQ(game.movesPlayed(), 2);
    EXPECT_EQ(game.sideToMove(), SENTE);
    EXPECT_EQ(board.objectAt({8, 8}), 18);
    EXPECT_FALSE(board.object(18).promoted);
    EXPECT_FALSE(scene.poses[18].faceDown);
    EXPECT_EQ(scene.poses[18].position, squareCentre(8, 8));
    EXPECT_EQ(board.objectAt({2, 2}), 38);
    EXPECT_EQ(board.object(38).owner, GOTE);
    EXPECT_FALSE(board.object(38).promoted);
    EXPECT_EQ(scene.poses[38].facing, GOTE);
    // A value of 0 here means the bishop's first stand slot no longer holds 38.
    EXPECT_EQ(board.standSlot(SENTE, PieceKind::Bishop, 1), 0);
    EXPECT_EQ(scene.lastMoveMarker.x, squareCentre(8, 8).x);
    expectConsistent("back");
}

TEST_F(GameOperation, BackToStartAndForwardAgainGivesTheSamePosition) {
    // Quiet moves, a promoting capture, a recapture, drops of captured pieces, a promotion.
    playAll({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e", "B*6e", "4e3d", "6e7f", "3d2c+"});
    // Copies of the end state are kept to compare against after replaying forward.
    const Game end = game;
    const BoardModel endBoard = board;
    const ScenePoses endScene = scene;
    for (int i = 0; i < 9; ++i) {
        stepBack(game, board, scene);
        expectConsistent("back " + std::to_string(i + 1));
    }
    Game start;
    BoardModel startBoard;
    ScenePoses startScene;
    setOutEvenGame(start, startBoard, startScene);
    EXPECT_TRUE(board == startBoard);
    EXPECT_EQ(fullSfen(game), fullSfen(start));
    // A tenth step back at the start must leave the game at move 0.
    stepBack(game, board, scene);
    EXPECT_EQ(game.movesPlayed(), 0) << "back at the start changes nothing";

    for (int i = 0; i < 9; ++i) {
        // stepForward reports false while the game it reaches is not a finished one.
        EXPECT_FALSE(stepForward(game, board, scene));
        expectConsistent("forward " + std::to_string(i + 1));
    }
    EXPECT_TRUE(board == endBoard);
    EXPECT_EQ(game.position, end.position);
    EXPECT_EQ(fullSfen(game), fullSfen(end));
    // Only pieces on the board are compared by pose.
    for (int n = 1; n <= PIECE_OBJECT_COUNT; ++n) {
        if (board.object(n).place.area != ObjectPlace::Area::Board) continue;
        EXPECT_EQ(scene.poses[n], endScene.poses[n]) << "piece " << n;
    }
    EXPECT_FALSE(stepForward(game, board, scene));
    EXPECT_EQ(game.movesPlayed(), 9) << "forward at the end changes nothing";
}

// Undoing B*4e puts object 38 back on sente's stand in slot 1, the lowest free one.
TEST_F(GameOperation, BackOverADropUsesTheLowestFreeSlot) {
    playAll({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"});
    stepBack(game, board, scene);
    EXPECT_EQ(board.standSlot(SENTE, PieceKind::Bishop, 1), 38);
    EXPECT_EQ(board.object(38).place, ObjectPlace::onStand(1));
    EXPECT_EQ(scene.poses[38].position, standSlotPosition(SENTE, PieceKind::Bishop, 1));
    // The last-move marker sits 0.0011 above the slot it marks.
    EXPECT_NEAR(scene.lastMoveMarker.y, standSlotPosition(SENTE, PieceKind::Bishop, 1).y + 0.0011, 1e-9);
}

// playOn is true here because gote, the engine, is to move after three moves. The records are cut
// to those three moves.
TEST_F(GameOperation, ContinueAfterTwoBacksCutsTheRecordAndAsksTheEngine) {
    playAll({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"});
    stepBack(game, board, scene);
    stepBack(game, board, scene); // back to after 8h2b+: gote (the engine) to move
    ASSERT_EQ(game.movesPlayed(), 3);
    EXPECT_TRUE(playOn(game));
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "8h2b+"}));
    EXPECT_EQ(game.records.captureLog, (TextLines{"3,38,22,-,b,2,1,6,1"})) << "3a2b's capture is gone";
    EXPECT_EQ(
        game.records.sentBlock,
        (TextLines{"position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves "
                   "7g7f 3c3d 8h2b+"}));

    // A third step back undoes 8h2b+, so the human is to move and its capture entry is gone.
    stepBack(game, board, scene); // sente (the human) to move
    EXPECT_FALSE(playOn(game));
    EXPECT_TRUE(game.records.captureLog.empty());
}

// 続行 where the side to move stands in check: the game goes on from a check, as after the move.
TEST_F(GameOperation, ContinueInCheckGoesOnFromACheck) {
    playAll({"7g7f", "3c3d", "8h3c+", "4a4b", "3c4b"});
    stepBack(game, board, scene);
    // After two steps back, three moves stand and 8h3c+ has just given check.
    stepBack(game, board, scene); // the horse on 3c checks gote's king
    EXPECT_TRUE(playOn(game));
    EXPECT_EQ(game.verdict, Verdict::Check);
    stepBack(game, board, scene);
    EXPECT_FALSE(playOn(game));
    EXPECT_EQ(game.verdict, Verdict::Quiet);
}

// P*7e is 二歩, which ends the game. stepForward reports true each time it lands on that end.
TEST_F(GameOperation, EndOfAFinishedGameAndTheResigningSide) {
    // Sente's fifth move drops its captured pawn on file 7, which holds its own pawn: 二歩.
    playAll({"2g2f", "8c8d", "2f2e", "8d8e", "2e2d", "2c2d", "2h2d", "8e8f", "P*7e"});
    ASSERT_EQ(game.verdict, Verdict::TwoPawns);
    stepBack(game, board, scene);
    EXPECT_EQ(game.verdict, Verdict::Quiet);
    EXPECT_TRUE(stepForward(game, board, scene)) << "the end of the game is reached again";
    EXPECT_EQ(game.verdict, Verdict::TwoPawns);
    EXPECT_TRUE(stepForward(game, board, scene)) << "and stays reached";
    EXPECT_EQ(game.movesPlayed(), 9);
    stepBack(game, board, scene);
    stepBack(game, board, scene);
    // Two steps back and one forward leave move 8, one short of the end.
    EXPECT_FALSE(stepForward(game, board, scene)) << "one move short of the end";

    EXPECT_TRUE(stepForward(game, board, scene));
    ASSERT_EQ(game.sideToMove(), GOTE);
    // At the end, the fouling side resigns even though gote is to move.
    EXPECT_EQ(resigningSide(game), SENTE) << "the side that fouled resigns";
    EXPECT_EQ(game.sideToMove(), GOTE) << "the side to move stays";
    stepBack(game, board, scene);
    EXPECT_EQ(resigningSide(game), SENTE) << "away from the end, the side to move resigns";
}
