// ヒント through the game flow against the stand-in engine: the engine's move shown on the board
// without touching the clock, and a hint still being searched when the human moves.

#include "tests/support/GameFlowTestSupport.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

// Handshake lines of the scripted engine, put before each test's own script: it waits for usi and
// isready and answers each one.
const std::string HANDSHAKE = "expect usi\nsay usiok\nexpect isready\nsay readyok\n";
// The position line for the even start with no moves yet; tests add the human's move to it, for
// example START + " 2g2f".
const std::string START =
    "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves";

// Each test starts a game against the scripted engine and ends with the flow shut down, even when
// an assertion has failed.
class Hint : public ::testing::Test, public FlowFixture {
  protected:
    // After the handshake, the status reads 対局開始, and a click on the status panel gives the human
    // the first move. Every test needs that before it can ask for a hint.
    void start(const FakeEngineFolder& engine) {
        host.gameSettings.enginePath = engine.enginePath();
        ASSERT_TRUE(flow.startGame());
        runHandshake(*this);
        ASSERT_EQ(host.status, "対局開始");
        flow.statusPanelClicked();
        ASSERT_EQ(flow.phase(), GamePhase::HumanToMove);
    }
    void TearDown() override { flow.shutDown(); }
};

TEST_F(Hint, ShowsTheEnginesMoveOnTheBoardAndLeavesTheClockAlone) {
    // The first go is the hint's: the engine answers it and then touches "hinted", so the test
    // knows the answer is written. The second go comes after the human's move and is never
    // answered.
    FakeEngineFolder engine(
        HANDSHAKE + "expect go\nsay info depth 3 score cp 50 pv 7g7f 3c3d\nsay bestmove 7g7f ponder 3c3d\n"
                    "touch hinted\nexpect go\nhang\n");
    start(engine);
    // Timers are copied before the hint, so the test can show that asking for one leaves them
    // alone.
    const auto timers = host.timers;
    flow.Hint();
    // The hint's go carries zero times and a 1000 ms byoyomi, not the game clock. The game's own
    // go, checked in the next test, carries 3600000 and 10000.
    EXPECT_EQ(game.records.sentBlock, (TextLines{START, "go btime 0 wtime 0 byoyomi 1000"}));
    EXPECT_EQ(host.timers, timers);
    ASSERT_TRUE(engine.waitForFile("hinted"));
    flow.engineOutputArrived(); // the window hears the engine has written
    ASSERT_TRUE(host.hint);
    // The markers run from 7g to 7f, the engine's best move.
    EXPECT_EQ(host.hint->first, squareCentre(7, 7));
    EXPECT_EQ(host.hint->second, squareCentre(7, 6));
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(board.objectAt({7, 6}), 0) << "nothing is played";
    EXPECT_EQ(flow.thinking().summary().bestLine, (std::vector<std::string>{"▲７六歩", "△３四歩"}));

    move(2, 7, 2, 6);
    EXPECT_FALSE(host.hint) << "the markers go with the human's move";
    EXPECT_EQ(game.records.sentBlock.front(), START + " 2g2f") << "no stop: the hint's search had ended";
}

TEST_F(Hint, AMoveWhileTheHintIsSearchedStopsItAndItsAnswerIsNeverPlayed) {
    // The engine touches "hint-asked" only once the hint's go has come. It then waits for stop,
    // and its reply 7g7f must be dropped. The next go is the game's, and it is answered with 3c3d.
    FakeEngineFolder engine(HANDSHAKE + "expect go\ntouch hint-asked\nexpect stop\nsay bestmove 7g7f\n"
                                        "expect go\nsay bestmove 3c3d\nexpect go\nhang\n");
    start(engine);
    flow.Hint();
    ASSERT_TRUE(engine.waitForFile("hint-asked"));
    move(2, 7, 2, 6);
    EXPECT_EQ(game.records.sentBlock,
              (TextLines{"stop", START + " 2g2f", "go btime 3600000 wtime 3600000 byoyomi 10000"}));
    flow.Hint(); // not the human's turn: nothing is asked
    EXPECT_EQ(game.records.sentBlock.front(), "stop");
    ASSERT_TRUE(awaitEngineAnswer(*this));
    finishGlide(*this);
    // The record holds 3c3d after the human's move, and the hint's 7g7f is not in it.
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "2g2f", "3c3d"}));
    EXPECT_FALSE(host.hint);
}

} // namespace
