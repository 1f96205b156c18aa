#include "play/GameOperation.h"

#include "board/Invariants.h"
#include "board/KomaIdou.h"
#include "board/KomaTori.h"
#include "board/Setup.h"
#include "game/Notation.h"
#include "game/UsiMove.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kesuramo;

namespace {

class GameOperation : public ::testing::Test {
  protected:
    void SetUp() override {
        game.records.moveRecord = {"START"};
        HirateHaichi(game, scene);
        game.NingenTeban = SENTE;
        game.CpuTeban = GOTE;
    }

    void play(const std::string& sashite) {
        ASSERT_EQ(playUsiMove(game, scene, feedback, sashite), "") << sashite;
        ASSERT_EQ(gameInconsistency(game), "") << sashite;
    }
    void playAll(std::initializer_list<const char*> moves) {
        for (const char* m : moves) play(m);
    }

    Game game;
    ScenePoses scene;
    SilentFeedback feedback;
};

bool sameBoard(const Game& a, const Game& b) {
    return !std::memcmp(a.Ban, b.Ban, sizeof a.Ban) &&
           !std::memcmp(a.KomaTeban, b.KomaTeban, sizeof a.KomaTeban) &&
           !std::memcmp(a.KomaNari, b.KomaNari, sizeof a.KomaNari) &&
           !std::memcmp(a.KomaMoji, b.KomaMoji, sizeof a.KomaMoji) && a.Teban == b.Teban &&
           a.Tesuu == b.Tesuu;
}

} // namespace

TEST_F(GameOperation, BackOverPromotingCaptureRestoresBothPieces) {
    playAll({"7g7f", "3c3d", "8h2b+"});
    ASSERT_EQ(game.KomaTeban[38], SENTE);
    stepBack(game, scene);
    EXPECT_EQ(game.Tesuu, 2);
    EXPECT_EQ(game.Teban, SENTE);
    EXPECT_EQ(game.Ban[8][8], 18);
    EXPECT_EQ(game.KomaNari[18], '-');
    EXPECT_FALSE(scene.koma[18].faceDown);
    EXPECT_EQ(scene.koma[18].position, squareCentre(8, 8));
    EXPECT_EQ(game.Ban[2][2], 38);
    EXPECT_EQ(game.KomaTeban[38], GOTE);
    EXPECT_EQ(game.KomaMoji[38], 'b');
    EXPECT_EQ(game.KomaNari[38], '-');
    EXPECT_EQ(scene.koma[38].facing, GOTE);
    EXPECT_EQ(game.Mochigoma[SENTE][KAKU][1], 0);
    EXPECT_EQ(scene.lastMoveMarker.x, squareCentre(8, 8).x);
    EXPECT_EQ(gameInconsistency(game), "");
}

TEST_F(GameOperation, BackToStartAndForwardAgainGivesTheSamePosition) {
    // Quiet moves, a promoting capture, a recapture, drops of captured pieces, a promotion.
    playAll({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e", "B*6e", "4e3d", "6e7f", "3d2c+"});
    const Game end = game;
    const ScenePoses endScene = scene;
    for (int i = 0; i < 9; ++i) {
        stepBack(game, scene);
        ASSERT_EQ(gameInconsistency(game), "") << "after back " << i + 1;
    }
    Game start;
    ScenePoses startScene;
    HirateHaichi(start, startScene);
    EXPECT_TRUE(std::memcmp(game.Ban, start.Ban, sizeof game.Ban) == 0);
    EXPECT_EQ(fullSfen(game), fullSfen(start));
    stepBack(game, scene);
    EXPECT_EQ(game.Tesuu, 0) << "back at the start changes nothing";

    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(stepForward(game, scene));
        ASSERT_EQ(gameInconsistency(game), "") << "after forward " << i + 1;
    }
    EXPECT_TRUE(sameBoard(game, end));
    EXPECT_EQ(fullSfen(game), fullSfen(end));
    for (int n = 1; n <= KOMA_COUNT; ++n) {
        if (game.KomaIchi[n].Suji > 9) continue;
        EXPECT_EQ(scene.koma[n], endScene.koma[n]) << "piece " << n;
    }
    EXPECT_FALSE(stepForward(game, scene));
    EXPECT_EQ(game.Tesuu, 9) << "forward at the end changes nothing";
}

TEST_F(GameOperation, BackOverADropUsesTheLowestFreeSlot) {
    playAll({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"});
    stepBack(game, scene);
    EXPECT_EQ(game.Mochigoma[SENTE][KAKU][1], 38);
    EXPECT_EQ(game.KomaIchi[38], (Ichi{SUJI_SENTE_DAI, 1}));
    EXPECT_EQ(scene.koma[38].position, standSlotPosition(SENTE, KAKU, 1));
    EXPECT_NEAR(scene.lastMoveMarker.y, standSlotPosition(SENTE, KAKU, 1).y + 0.0011, 1e-9);
}

TEST_F(GameOperation, ContinueAfterTwoBacksCutsTheRecordAndAsksTheEngine) {
    playAll({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"});
    stepBack(game, scene);
    stepBack(game, scene); // back to after 8h2b+: gote (the engine) to move
    ASSERT_EQ(game.Tesuu, 3);
    EXPECT_TRUE(playOn(game));
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "8h2b+"}));
    EXPECT_EQ(game.records.captureLog, (TextLines{"3,38,22,-,b,2,1,6,1"})) << "3a2b's capture is gone";
    EXPECT_EQ(
        game.records.sentBlock,
        (TextLines{"position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves "
                   "7g7f 3c3d 8h2b+"}));

    stepBack(game, scene); // sente (the human) to move
    EXPECT_FALSE(playOn(game));
    EXPECT_TRUE(game.records.captureLog.empty());
}

// 続行 where the side to move stands in check: the game goes on from a check, as after the move.
TEST_F(GameOperation, ContinueInCheckGoesOnFromACheck) {
    playAll({"7g7f", "3c3d", "8h3c+", "4a4b", "3c4b"});
    stepBack(game, scene);
    stepBack(game, scene); // the horse on 3c checks gote's king
    EXPECT_TRUE(playOn(game));
    EXPECT_EQ(game.Hantei, HANTEI_OUTE);
    stepBack(game, scene);
    EXPECT_FALSE(playOn(game));
    EXPECT_EQ(game.Hantei, HANTEI_NONE);
}

TEST_F(GameOperation, EndOfAFinishedGameAndTheResigningSide) {
    // Sente's fifth move drops its captured pawn on file 7, which holds its own pawn: 二歩.
    playAll({"2g2f", "8c8d", "2f2e", "8d8e", "2e2d", "2c2d", "2h2d", "8e8f", "P*7e"});
    ASSERT_EQ(game.Hantei, HANTEI_NIFU);
    stepBack(game, scene);
    EXPECT_EQ(game.Hantei, HANTEI_NONE);
    EXPECT_TRUE(stepForward(game, scene)) << "the end of the game is reached again";
    EXPECT_EQ(game.Hantei, HANTEI_NIFU);
    EXPECT_TRUE(stepForward(game, scene)) << "and stays reached";
    EXPECT_EQ(game.Tesuu, 9);
    stepBack(game, scene);
    stepBack(game, scene);
    EXPECT_FALSE(stepForward(game, scene)) << "one move short of the end";

    EXPECT_TRUE(stepForward(game, scene));
    ASSERT_EQ(game.Teban, GOTE);
    EXPECT_EQ(TouryouLoser(game), SENTE) << "the side that fouled resigns";
    EXPECT_EQ(game.Teban, GOTE) << "the side to move stays";
    stepBack(game, scene);
    EXPECT_EQ(TouryouLoser(game), SENTE) << "away from the end, the side to move resigns";
}
