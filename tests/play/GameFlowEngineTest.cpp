// Whole games through the game flow against engines: the stand-in engine for what real engines
// will not do, and real engines from Debian for real play.

#include "tests/support/GameFlowTestSupport.h"

#include "board/Invariants.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "play/GameRecord.h"
#include "play/PlayMove.h"
#include "records/Csa.h"
#include "records/Kif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <thread>

using namespace kesuramo;
using namespace kesuramo::testing;
using namespace std::chrono_literals;

namespace {

const char* const HANDSHAKE = "expect usi\nsay id name stand-in\nsay usiok\nexpect isready\nsay readyok\n";

class EngineGame : public ::testing::Test, public FlowFixture {
  protected:
    // Starts a game against the engine at `path`, the human playing `humanSide`.
    void start(const std::string& path, int humanSide = SENTE) {
        host.gameSettings.enginePath = path;
        host.gameSettings.humanSide = uint8_t(humanSide);
        ASSERT_TRUE(flow.startGame());
        runHandshake(*this);
        ASSERT_EQ(host.status, "対局開始");
        flow.statusPanelClicked();
    }
    void TearDown() override { flow.shutDown(); }

    bool waitUntilEngineEnded() {
        for (int waited = 0; waited < 10000; waited += 10) {
            if (flow.dialogue().engineEnded()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void expectEngineLost(const std::string& why, const std::string& sound = "kachi.wav") {
        EXPECT_EQ(flow.phase(), GamePhase::NoGame) << why;
        EXPECT_FALSE(game.engineRunning);
        const bool humanSente = game.humanSide == SENTE;
        EXPECT_EQ(host.sign, humanSente ? "DATA/kachi_Sente.bmp" : "DATA/kachi_Gote.bmp");
        EXPECT_EQ(host.effects.back(), sound);
        EXPECT_EQ(host.signTimerInterval, 10000);
        EXPECT_FALSE(host.timer(Timer::Clock));
        bool explained = false;
        for (const std::string& line : game.records.receivedLog)
            explained |= line.find(why) != std::string::npos;
        EXPECT_TRUE(explained) << "the received log says why: " << why;
        EXPECT_EQ(boardInconsistency(board, game.position), "");
        flow.signTick();
        EXPECT_TRUE(host.mainWindowEnabled);
        EXPECT_TRUE(host.continueEnabled);
    }
};

} // namespace

TEST_F(EngineGame, EngineOpeningTheGameGetsTheStartPositionAndTheClocks) {
    FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\nsay bestmove 7g7f\nexpect go\nhang\n");
    start(engine.enginePath(), GOTE);
    EXPECT_EQ(game.records.sentBlock,
              (TextLines{"position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1",
                         "go btime 3600000 wtime 3600000 byoyomi 10000"}));
    ASSERT_TRUE(awaitEngineAnswer(*this));
    EXPECT_FALSE(host.timer(Timer::Clock)) << "the clock stops while the piece glides";
    EXPECT_EQ(game.movesPlayed(), 0) << "the move is made when the piece lands";
    finishGlide(*this);
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f"}));
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_TRUE(host.timer(Timer::Clock));
    EXPECT_TRUE(positionLine(game).ends_with(" moves 7g7f"));
    move(3, 3, 3, 4);
    EXPECT_EQ(game.records.sentBlock[0],
              "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 "
              "moves 7g7f 3c3d");
}

// A weakened engine opens from the book: its answer comes at once without a search, and the
// engine's first "go" comes when the book no longer knows the position. At full strength the book
// is not asked.
TEST_F(EngineGame, AWeakenedEngineOpensFromTheBook) {
    for (const bool weakened : {true, false}) {
        SCOPED_TRACE(weakened ? "below 最強" : "最強");
        FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\nsay bestmove 3c3d\nexpect go\nhang\n");
        host.gameSettings.strength = weakened ? 1 : STRENGTH_FULL;
        host.book = [](const Position& position) -> std::optional<Move> {
            if (position.ply() == 2) return readUsiMove("8c8d").move;
            return std::nullopt;
        };
        start(engine.enginePath(), SENTE);
        move(7, 7, 7, 6);
        ASSERT_TRUE(awaitEngineAnswer(*this));
        finishGlide(*this);
        EXPECT_EQ(game.records.moveRecord.back(), weakened ? "8c8d" : "3c3d");
        if (weakened) {
            move(2, 7, 2, 6);
            EXPECT_EQ(game.records.sentBlock[0],
                      "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 "
                      "moves 7g7f 8c8d 2g2f");
            ASSERT_TRUE(awaitEngineAnswer(*this));
            finishGlide(*this);
            EXPECT_EQ(game.records.moveRecord.back(), "3c3d");
        }
        flow.shutDown();
    }
}

// Two engines: the second plays the human's side. Each is asked on its own turn with the whole
// game, each piece glides, the record names both, and a resignation ends the game and both engines.
TEST_F(EngineGame, TwoEnginesPlayEachOtherOnTheBoard) {
    FakeEngineFolder first(std::string(HANDSHAKE) +
                           "expect go\nsay bestmove 3c3d\nexpect go\nsay bestmove resign\nexpect quit\n");
    FakeEngineFolder second(
        "expect usi\nsay id name second stand-in\nsay usiok\nexpect isready\nsay readyok\n"
        "expect go\nsay bestmove 7g7f\nexpect go\nsay bestmove 2g2f\nexpect quit\n");
    host.gameSettings.opponents = Opponents::TwoEngines;
    host.gameSettings.secondEngine.path = second.enginePath();
    start(first.enginePath(), SENTE);
    for (const char* expected : {"7g7f", "3c3d", "2g2f"}) {
        ASSERT_TRUE(awaitEngineAnswer(*this)) << expected;
        EXPECT_NE(flow.phase(), GamePhase::HumanToMove) << "no move is the mouse's";
        finishGlide(*this);
        EXPECT_EQ(game.records.moveRecord.back(), expected);
    }
    EXPECT_EQ(game.records.sentBlock[0],
              "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 "
              "moves 7g7f 3c3d 2g2f");
    ASSERT_TRUE(awaitEngineAnswer(*this));
    EXPECT_EQ(flow.phase(), GamePhase::NoGame);
    EXPECT_FALSE(game.engineRunning);
    const Record record = flow.record();
    EXPECT_EQ(record.senteName, "second stand-in");
    EXPECT_EQ(record.goteName, "stand-in");
    EXPECT_EQ(record.ending, RecordEnding::TORYO);
    EXPECT_EQ(record.mainLine().size(), 3u);
}

TEST_F(EngineGame, PonderPartOfTheAnswerStaysOutOfTheRecord) {
    FakeEngineFolder engine(std::string(HANDSHAKE) +
                            "expect go\nsay bestmove 3c3d ponder 2g2f\nexpect go\nhang\n");
    start(engine.enginePath());
    move(7, 7, 7, 6);
    ASSERT_TRUE(awaitEngineAnswer(*this));
    finishGlide(*this);
    EXPECT_EQ(game.records.moveRecord.back(), "3c3d");
    move(2, 7, 2, 6);
    EXPECT_NE(game.records.sentBlock[0].find(" moves 7g7f 3c3d 2g2f"), std::string::npos);
}

TEST_F(EngineGame, EngineMoveThatRepeatsForTheFourthTimeEndsTheGameWithoutAnotherGo) {
    std::string script = HANDSHAKE;
    for (int round = 0; round < 3; ++round)
        script += "expect go\nsay bestmove 5a5b\nexpect go\nsay bestmove 5b5a\n";
    FakeEngineFolder engine(script + "hang\n");
    start(engine.enginePath());
    for (int round = 0; round < 3; ++round) {
        move(5, 9, 5, 8);
        ASSERT_TRUE(awaitEngineAnswer(*this));
        finishGlide(*this);
        move(5, 8, 5, 9);
        ASSERT_TRUE(awaitEngineAnswer(*this));
        const TextLines lastSent = game.records.sentBlock;
        finishGlide(*this);
        if (round < 2) continue;
        EXPECT_EQ(game.movesPlayed(), 12);
        EXPECT_EQ(host.sign, "DATA/sennichite.bmp");
        EXPECT_EQ(flow.phase(), GamePhase::GameOver);
        EXPECT_FALSE(host.timer(Timer::Clock));
        EXPECT_EQ(game.records.sentBlock, lastSent) << "nothing more is sent to the engine";
        flow.signTick();
        EXPECT_TRUE(host.shownWindows.count(GameWindow::Operation));
        EXPECT_FALSE(host.continueEnabled);
    }
}

// 宣言 in 対局操作 on the human's turn, judged by the 27-point rule: a win by entering king, or the
// declarer's loss by foul; either way the engine is dismissed and the record says which.
TEST_F(EngineGame, HumanDeclaresThroughTheOperationWindow) {
    struct Case {
        const char* name;
        const char* hands; // sente's ten pawns reach 28 points, nine only 27
        const char* sign;
        const char* sound;
        const char* logLine;
        RecordEnding ending;
        const char* kifEnd;
        const char* result;
        const char* csa;
    };
    const Case cases[] = {
        {"valid", "10Prb2g2s2n4l6p", "DATA/kachi_Sente.bmp", "nyugyoku_kachi.wav", "入玉宣言：入玉勝ち",
         RecordEnding::NYUGYOKU_KACHI, "   1 入玉勝ち", "まで0手で先手の勝ち", "%KACHI"},
        {"one point short", "9Prb2g2s2n4l7p", "DATA/kachi_Gote.bmp", "hansoku_make.wav",
         "入玉宣言は条件を満たしていません：反則負け", RecordEnding::HANSOKU_MAKE, "   1 反則負け",
         "まで0手で後手の反則勝ち", "%ILLEGAL_MOVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineFolder engine(std::string(HANDSHAKE) + "expect quit\n");
        host = RecordingHost{};
        start(engine.enginePath());
        ASSERT_EQ(flow.phase(), GamePhase::HumanToMove);
        // The knights on the last rank promoted: an unpromoted one could never move from there.
        ASSERT_TRUE(setUp(std::string("B+NSG1GS+NR/4K4/6PP1/9/9/9/9/9/4k4 b ") + c.hands));
        flow.mouseDown(MouseButton::Left, Vec3{8.0, 0.0, 8.0}); // beside the board: 対局操作
        ASSERT_TRUE(host.shownWindows.count(GameWindow::Operation));
        flow.declareWin();
        EXPECT_EQ(host.sign, c.sign);
        EXPECT_EQ(host.effects.back(), c.sound);
        const TextLines& log = game.records.receivedLog;
        EXPECT_NE(std::find(log.begin(), log.end(), c.logLine), log.end());
        EXPECT_FALSE(game.engineRunning) << "the engine is dismissed";
        EXPECT_EQ(flow.phase(), GamePhase::NoGame);
        EXPECT_FALSE(host.shownWindows.count(GameWindow::Operation));
        const Record record = flow.record();
        ASSERT_EQ(record.ending, c.ending);
        const std::string kif = writeKif(record, "UTF-8");
        EXPECT_NE(kif.find(std::string("\r\n") + c.kifEnd + "\r\n"), std::string::npos) << kif;
        EXPECT_NE(kif.find(std::string("\r\n") + c.result + "\r\n"), std::string::npos) << kif;
        EXPECT_NE(writeCsa(record).find(std::string("\n") + c.csa + "\n"), std::string::npos);
        flow.signTick();
        EXPECT_TRUE(host.mainWindowEnabled);
    }
}

TEST_F(EngineGame, MisbehavingEngineLosesAndLeavesTheTablesIntact) {
    struct Case {
        const char* answer;
        const char* why;
        RecordEnding ending = RecordEnding::HANSOKU_MAKE; // the engine is to move
        const char* sound = "kachi.wav";
    };
    const Case cases[] = {
        {"bestmove resign", "投了しました", RecordEnding::TORYO},
        {"bestmove 5a5c", "指せません"}, // a king's jump
        {"bestmove P@8b", "指せません"}, // another notation's drop
        {"bestmove 7g7f", "指せません"}, // sente's pawn, gote to move
        {"bestmove win", "条件を満たしていません", RecordEnding::HANSOKU_MAKE,
         "hansoku_make.wav"}, // no entering king
        {"bestmove", "指せません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\nsay " + c.answer + "\nhang\n");
        host = RecordingHost{};
        start(engine.enginePath());
        move(7, 7, 7, 6);
        const BoardModel before = board;
        const Position position = game.position;
        ASSERT_TRUE(awaitEngineAnswer(*this));
        EXPECT_TRUE(board == before);
        EXPECT_EQ(game.position, position);
        EXPECT_EQ(flow.record().ending, c.ending);
        expectEngineLost(c.why, c.sound);
    }
}

TEST_F(EngineGame, EngineThatEndsDuringTheGameLosesAtOnce) {
    struct Case {
        const char* name;
        const char* afterGo; // what the engine does once asked for its first move
        bool answersFirst;   // it plays that move and ends on the human's turn
        const char* notice;
    };
    const Case cases[] = {
        {"ExitsWhileThinking", "exit 3", false, "エンジンが終了しました（終了コード 3）"},
        // Killed, as by the system when memory runs out; a sanitizer build would turn a SIGSEGV of
        // the stand-in engine into an exit.
        {"KilledWhileThinking", "signal 9", false, "エンジンが異常終了しました（シグナル 9）"},
        {"ExitsAfterItsMove", "say bestmove 3c3d\nexit 0", true, "エンジンが終了しました（終了コード 0）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\n" + c.afterGo + "\n");
        host = RecordingHost{};
        start(engine.enginePath());
        move(7, 7, 7, 6);
        if (c.answersFirst) {
            ASSERT_TRUE(awaitEngineAnswer(*this));
            finishGlide(*this);
            ASSERT_EQ(flow.phase(), GamePhase::HumanToMove);
            ASSERT_TRUE(waitUntilEngineEnded());
            flow.clockTick(); // the human's clock notices
        } else {
            ASSERT_TRUE(awaitEngineAnswer(*this)) << "the first poll after its end decides the game";
        }
        expectEngineLost("対局中にエンジンが終了しました。エンジンの負けです");
        const TextLines& log = game.records.receivedLog;
        const auto notice = std::find(log.begin(), log.end(), c.notice);
        ASSERT_NE(notice, log.end()) << "the engine's end is in the received log";
        EXPECT_EQ(notice + 1, log.end() - 1) << "just before the verdict";
    }
}

TEST_F(EngineGame, AnswerWrittenBeforeTheLastTickIsInTime) {
    FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\nsay bestmove 3c3d\ntouch answered\nhang\n");
    host.gameSettings.cpuMinutes = 0;
    host.gameSettings.cpuByoyomiSeconds = 1;
    start(engine.enginePath());
    move(7, 7, 7, 6);
    ASSERT_TRUE(engine.waitForFile("answered"));
    tick(); // the tick that finds the engine's byoyomi gone, before the answer was read
    EXPECT_NE(flow.phase(), GamePhase::GameOver);
    EXPECT_TRUE(host.timer(Timer::Animation));
    finishGlide(*this);
    EXPECT_EQ(game.records.moveRecord.back(), "3c3d");
}

// The engine's lines are read when they arrive: the read that finds "bestmove" starts the glide, and
// the engine's clock stops then, without waiting for any timer.
TEST_F(EngineGame, TheAnswerIsActedOnInTheReadThatFindsIt) {
    FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\nsay bestmove 3c3d\nexpect go\nhang\n");
    start(engine.enginePath());
    const EngineProcess& channel = flow.dialogue().channel();
    EXPECT_EQ(host.watched, (std::pair{-1, -1})) << "the handshake is polled by its timer";
    move(7, 7, 7, 6);
    EXPECT_EQ(host.watched, (std::pair{channel.outputFd(), channel.errorFd()})) << "the window watches now";
    EXPECT_TRUE(host.timer(Timer::Clock));
    ASSERT_TRUE(channel.waitForOutput(10000));
    time.now += 1200ms;
    flow.engineOutputArrived();
    EXPECT_TRUE(host.timer(Timer::Animation)) << "the glide starts in the same call";
    EXPECT_FALSE(host.timer(Timer::Clock));
    EXPECT_EQ(host.watched, (std::pair{-1, -1})) << "nothing more is expected from the engine";
    EXPECT_EQ(flow.clock().mainLeft(GOTE), 3600000 - 1200);
}

// An engine whose time runs out loses at the tick that finds it out: it is told to stop, no longer
// watched, and the answer it writes then is never played.
TEST_F(EngineGame, EngineOutOfTimeLosesAndItsLateAnswerIsNotPlayed) {
    FakeEngineFolder engine(std::string(HANDSHAKE) +
                            "expect go\ntouch asked\nexpect stop\nsay bestmove 3c3d\ntouch answered\nhang\n");
    host.gameSettings.cpuMinutes = 0;
    host.gameSettings.cpuByoyomiSeconds = 1;
    start(engine.enginePath());
    move(7, 7, 7, 6);
    ASSERT_TRUE(engine.waitForFile("asked"));
    tick(999ms);
    EXPECT_EQ(flow.phase(), GamePhase::Locked);
    tick(1ms);
    EXPECT_EQ(flow.phase(), GamePhase::GameOver);
    EXPECT_EQ(host.sign, "DATA/zikangire.bmp");
    EXPECT_EQ(game.records.sentBlock, TextLines{"stop"});
    EXPECT_EQ(host.watched, (std::pair{-1, -1}));
    ASSERT_TRUE(engine.waitForFile("answered"));
    flow.engineOutputArrived();
    flow.clockTick();
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f"}));
    EXPECT_FALSE(host.timer(Timer::Animation));
    EXPECT_EQ(flow.record().ending, RecordEnding::KIREMAKE);
}

// The status panel's click on 対局開始 opens the game: the side to move begins, its clock running.
// On a failed start it ends the attempt.
TEST_F(EngineGame, PanelClickOpensTheGameForTheSideToMove) {
    struct Case {
        const char* name;
        int humanSide;
        GamePhase phase;
        TextLines sent;
    };
    const Case cases[] = {
        {"HumanSenteMovesFirst", SENTE, GamePhase::HumanToMove, {"usinewgame"}},
        {"EngineSenteIsAskedAtOnce",
         GOTE,
         GamePhase::Locked,
         {"position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1",
          "go btime 3600000 wtime 3600000 byoyomi 10000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineFolder engine(std::string(HANDSHAKE) + "expect quit\n");
        host = RecordingHost{};
        start(engine.enginePath(), c.humanSide);
        EXPECT_EQ(flow.phase(), c.phase);
        EXPECT_TRUE(host.timer(Timer::Clock));
        EXPECT_EQ(flow.clock().running(), SENTE);
        EXPECT_EQ(game.records.sentBlock, c.sent);
        EXPECT_FALSE(host.statusVisible);
        flow.shutDown();
    }
    host = RecordingHost{};
    host.gameSettings.enginePath = "/nonexistent/engine";
    ASSERT_TRUE(flow.startGame());
    runHandshake(*this);
    ASSERT_EQ(host.status, "停止 対局不可");
    flow.statusPanelClicked();
    EXPECT_EQ(flow.phase(), GamePhase::NoGame);
    EXPECT_FALSE(host.statusVisible);
    EXPECT_FALSE(host.timer(Timer::Clock));
}

// Main time with a Fischer increment and no byoyomi: the go lines carry both sides' time as the
// clock measured it and the increments; each side's increment comes after its own move, and the
// glide between belongs to nobody's time.
TEST_F(EngineGame, IncrementsGoOutAndArriveAfterEachMove) {
    FakeEngineFolder engine(std::string(HANDSHAKE) +
                            "expect go\nsay bestmove 3c3d\nexpect go\nsay bestmove 8c8d\nexpect go\nhang\n");
    host.gameSettings.humanMinutes = host.gameSettings.cpuMinutes = 1;
    host.gameSettings.humanByoyomiSeconds = host.gameSettings.cpuByoyomiSeconds = 0;
    host.gameSettings.humanIncrementSeconds = 5;
    host.gameSettings.cpuIncrementSeconds = 3;
    start(engine.enginePath());
    for (int second = 0; second < 10; ++second) tick();
    move(7, 7, 7, 6);
    EXPECT_EQ(game.records.sentBlock.back(), "go btime 55000 wtime 60000 binc 5000 winc 3000");
    EXPECT_EQ(flow.clock().mainLeft(SENTE), 55000) << "50 s left and the increment";
    ASSERT_TRUE(flow.dialogue().channel().waitForOutput(10000));
    time.now += 2s;
    flow.engineOutputArrived();
    time.now += 5s; // the glide
    finishGlide(*this);
    EXPECT_EQ(flow.clock().mainLeft(GOTE), 61000) << "58 s left and the increment";
    EXPECT_EQ(flow.clock().mainLeft(SENTE), 55000);
    EXPECT_NE(host.title.find("0:1:1"), std::string::npos) << host.title;
    tick();
    move(2, 7, 2, 6);
    EXPECT_EQ(game.records.sentBlock.back(), "go btime 59000 wtime 61000 binc 5000 winc 3000");
    const std::vector<RecordedMove> moves = flow.record().mainLine();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].seconds, 10);
    EXPECT_EQ(moves[1].seconds, 2);
    EXPECT_EQ(moves[2].seconds, 1);
}

// The record states the time control when both sides share it, the increment included (CSA
// "$TIME:main+byoyomi+increment"); with different increments it holds none.
TEST_F(EngineGame, TheRecordKeepsAnIncrementBothSidesShare) {
    struct Case {
        int humanIncrement, cpuIncrement;
        int recorded;
        const char* csaTime;
    };
    for (const Case c : {Case{10, 10, 10, "$TIME:3600+10+10\n"}, Case{10, 5, 0, "$TIME:3600+10+0\n"}}) {
        FakeEngineFolder engine(std::string(HANDSHAKE) + "expect quit\n");
        host = RecordingHost{};
        host.gameSettings.humanIncrementSeconds = c.humanIncrement;
        host.gameSettings.cpuIncrementSeconds = c.cpuIncrement;
        start(engine.enginePath());
        const Record record = flow.record();
        EXPECT_EQ(record.incrementSeconds, c.recorded);
        EXPECT_NE(writeCsa(record).find(c.csaTime), std::string::npos) << writeCsa(record);
        flow.shutDown();
    }
}

// Each side's byoyomi is full again at each of its moves; an engine that answers in time after
// using most of its byoyomi starts its next move with all of it.
TEST_F(EngineGame, ByoyomiIsFullAgainAfterEachMove) {
    FakeEngineFolder engine(std::string(HANDSHAKE) +
                            "expect go\nsay bestmove 3c3d\nexpect go\nsay bestmove 8c8d\nexpect go\nhang\n");
    host.gameSettings.humanMinutes = host.gameSettings.cpuMinutes = 0;
    host.gameSettings.humanByoyomiSeconds = 20;
    host.gameSettings.cpuByoyomiSeconds = 15;
    start(engine.enginePath());
    for (int second = 0; second < 12; ++second) tick();
    EXPECT_EQ(flow.clock().byoyomiLeft(SENTE), 8000);
    move(7, 7, 7, 6);
    EXPECT_EQ(game.records.sentBlock.back(), "go btime 0 wtime 0 byoyomi 15000");
    EXPECT_EQ(flow.clock().byoyomiLeft(SENTE), 20000);
    ASSERT_TRUE(flow.dialogue().channel().waitForOutput(10000));
    time.now += 14s;
    flow.engineOutputArrived();
    EXPECT_EQ(flow.clock().byoyomiLeft(GOTE), 15000) << "full again as its answer is read";
    finishGlide(*this);
    EXPECT_EQ(flow.clock().byoyomiLeft(GOTE), 15000);
    move(2, 7, 2, 6);
    EXPECT_EQ(game.records.sentBlock.back(), "go btime 0 wtime 0 byoyomi 15000");
}

// 環境設定's animation speed: the engine's piece glides in 30 ticks, in 10 when fast, and arrives
// at once without the glide; the move is the same.
TEST_F(EngineGame, TheEnginesPieceGlidesAtTheChosenSpeed) {
    struct Case {
        AnimationSpeed speed;
        int ticks;
    };
    for (const Case c :
         {Case{AnimationSpeed::Normal, 30}, Case{AnimationSpeed::Fast, 10}, Case{AnimationSpeed::Off, 0}}) {
        SCOPED_TRACE(int(c.speed));
        FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\nsay bestmove 3c3d\nhang\n");
        host.speed = c.speed;
        start(engine.enginePath());
        move(7, 7, 7, 6);
        for (int waited = 0;
             waited < 20000 && game.records.moveRecord.back() != "3c3d" && !host.timer(Timer::Animation);
             waited += 20) {
            flow.dialogue().channel().waitForOutput(20);
            flow.engineOutputArrived();
        }
        int ticks = 0;
        for (; ticks < 40 && host.timer(Timer::Animation); ++ticks) flow.animationTick();
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(game.records.moveRecord.back(), "3c3d");
        EXPECT_EQ(scene.poses[board.objectAt({3, 4})].position, squareCentre(3, 4));
        EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
        flow.shutDown();
    }
}

namespace {

// Every move the side to move may make that is not a foul, as USI text.
std::vector<std::string> fairMoves(const Game& game) {
    std::vector<std::string> moves;
    for (const Move& move : game.position.legalMoves()) moves.push_back(usiText(move));
    std::sort(moves.begin(), moves.end());
    return moves;
}

// Plays one of the human's fair moves with the mouse.
void humanMoves(FlowFixture& f, const std::string& sashite) {
    const Game& g = f.game;
    const int toFile = sashite[2] - '0', toRank = sashite[3] - 'a' + 1;
    if (sashite[1] == '*')
        f.pressStand(MouseButton::Left, g.sideToMove(), static_cast<PieceKind>(dropKind(sashite[0])));
    else
        f.press(MouseButton::Left, sashite[0] - '0', sashite[1] - 'a' + 1);
    f.carryTo(toFile, toRank);
    f.press(MouseButton::Left, toFile, toRank);
    if (f.host.promotionAsked) f.flow.promotionAnswer(sashite.size() == 5);
}

// Plays the human's side at random until the game is over; returns the number of moves.
int playOut(EngineGame& g, FlowFixture& f, int maxMoves) {
    std::mt19937 random(20261215);
    while (f.game.movesPlayed() < maxMoves) {
        if (f.flow.phase() == GamePhase::HumanToMove) {
            const std::vector<std::string> moves = fairMoves(f.game);
            if (moves.empty()) break;
            const std::string chosen = moves[random() % moves.size()];
            humanMoves(f, chosen);
            EXPECT_EQ(f.game.records.moveRecord.back(), chosen);
        } else if (f.flow.phase() == GamePhase::Locked && f.host.timer(Timer::Sign)) {
            f.flow.signTick(); // the check sign's pause
        } else if (f.flow.phase() == GamePhase::Locked) {
            if (!awaitEngineAnswer(f, 30000)) {
                std::string sent, received;
                for (const std::string& line : f.game.records.sentBlock) sent += line + "\n";
                for (const std::string& line : f.game.records.receivedLog) received += line + "\n";
                ADD_FAILURE() << "no answer from the engine to\n" << sent << "received:\n" << received;
                break;
            }
            finishGlide(f);
        } else {
            break; // over
        }
        const std::string problem = boardInconsistency(f.board, f.game.position);
        if (!problem.empty()) {
            ADD_FAILURE() << "after move " << f.game.movesPlayed() << ": " << problem;
            break;
        }
    }
    (void)g;
    return f.game.movesPlayed();
}

} // namespace

TEST_F(EngineGame, WholeGameAgainstFairyStockfish) {
    const std::string engine = "/usr/games/fairy-stockfish";
    if (!std::filesystem::exists(engine)) GTEST_SKIP() << engine << " is not installed";
    // Byoyomi only, for a quick game; the clock is not run here.
    host.gameSettings.humanMinutes = 0;
    host.gameSettings.humanByoyomiSeconds = 1;
    host.gameSettings.cpuMinutes = 0;
    host.gameSettings.cpuByoyomiSeconds = 1;
    start(engine);
    const int moves = playOut(*this, *this, 200);
    EXPECT_GT(moves, 2);
    EXPECT_TRUE(flow.phase() == GamePhase::GameOver || flow.phase() == GamePhase::NoGame)
        << "the game ended, after " << moves << " moves";
    EXPECT_EQ(boardInconsistency(board, game.position), "");
}

// Debian's fairy-stockfish reads btime and wtime swapped: at 0 min + 1 s against a human with an
// hour it would think on the human's hour, unless the go line swaps the two fields for it. The
// clock runs in real time here, as in the program.
TEST_F(EngineGame, FairyStockfishAnswersEveryMoveInTimeAtOneSecondByoyomi) {
    const std::string engine = "/usr/games/fairy-stockfish";
    if (!std::filesystem::exists(engine)) GTEST_SKIP() << engine << " is not installed";
    struct Case {
        const char* name;
        int humanSide;
        TimeFieldOrder order;
        bool inTime;
    };
    const Case cases[] = {
        {"EngineGote", SENTE, TimeFieldOrder::Auto, true},
        {"EngineSente", GOTE, TimeFieldOrder::Auto, true},
        {"EngineGoteWithTheSwapSwitchedOff", SENTE, TimeFieldOrder::Standard, false},
    };
    constexpr int ENGINE_MOVES = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = RecordingHost{};
        time.real = true;
        host.gameSettings.cpuMinutes = 0;
        host.gameSettings.cpuByoyomiSeconds = 1;
        host.gameSettings.timeFieldOrder = c.order;
        start(engine, c.humanSide);
        std::mt19937 random(17);
        int engineMoves = 0;
        while (engineMoves < ENGINE_MOVES) {
            if (flow.phase() == GamePhase::HumanToMove) {
                const std::vector<std::string> moves = fairMoves(game);
                if (moves.empty()) break;
                humanMoves(*this, moves[random() % moves.size()]);
            } else if (flow.phase() == GamePhase::Locked && host.timer(Timer::Sign)) {
                flow.signTick();
            } else if (flow.phase() == GamePhase::Locked) {
                awaitEngineAnswerInRealTime(*this);
                if (!host.timer(Timer::Animation)) break;
                finishGlide(*this);
                ++engineMoves;
            } else {
                break; // over
            }
        }
        if (c.inTime) {
            EXPECT_NE(host.sign, "DATA/zikangire.bmp") << "lost on time after " << engineMoves << " moves";
            EXPECT_TRUE(engineMoves == ENGINE_MOVES || flow.phase() == GamePhase::NoGame);
        } else {
            EXPECT_EQ(host.sign, "DATA/zikangire.bmp");
            EXPECT_EQ(engineMoves, 0);
        }
        flow.shutDown();
    }
}

TEST_F(EngineGame, SjaakiiIsMadeToForfeitNotToCorruptTheBoard) {
    const std::string engine = "/usr/games/sjaakii";
    if (!std::filesystem::exists(engine)) GTEST_SKIP() << engine << " is not installed";
    host.gameSettings.cpuMinutes = 0;
    host.gameSettings.cpuByoyomiSeconds = 1;
    start(engine);
    if (host.status != "対局開始" && flow.phase() != GamePhase::HumanToMove) GTEST_SKIP();
    playOut(*this, *this, 120);
    EXPECT_EQ(boardInconsistency(board, game.position), "");
}
