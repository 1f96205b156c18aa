// A game on a server through the game flow, the server's player scripted (the real server cannot
// be made to end a game in each of its ways on cue; the windows' tests play it for real): every
// ending it reports shows with its sign, sound and words and goes into the record saved, the
// buttons that step through a game leave it alone while it runs, and once it is over it goes on
// against the engine without the server.

#include "tests/support/GameFlowTestSupport.h"

#include "game/Notation.h"
#include "play/SoundEffects.h"
#include "records/RecordFiles.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

const char* const HANDSHAKE = "expect usi\nsay id name stand-in\nsay usiok\nexpect isready\nsay readyok\n";

// The opponent on the server, as the course sees it: ready at once, its moves and endings given by
// the test.
class ScriptedRemote : public Player {
  public:
    std::string name() const override { return "remote"; }
    void prepare(PlayerListener& listener) override {
        listener_ = &listener;
        listener.playerReady(*this);
    }
    void yourTurn(const Turn&) override {}
    void stop() override {}
    void gameOver(PlayerOutcome outcome) override { this->outcome = outcome; }
    void play(const std::string& usi) {
        listener_->playerAnswered(*this, PlayerAnswer::moved(*readUsiMove(usi).move));
    }
    void report(const ReportedEnding& ending) { listener_->endReported(*this, ending); }

    std::optional<PlayerOutcome> outcome;

  private:
    PlayerListener* listener_ = nullptr;
};

class RemoteGameFlow : public ::testing::Test, public FlowFixture {
  protected:
    void SetUp() override { host.savedRecords = folder.path(); }
    void TearDown() override { flow.shutDown(); }

    // Our human plays sente against the scripted player on gote.
    void start() {
        RemoteGame remote;
        remote.opponent = [this] {
            ++remotesMade;
            auto player = std::make_unique<ScriptedRemote>();
            this->remote = player.get();
            return player;
        };
        remote.ourSide = SENTE;
        remote.setup.serverJudges = true;
        remote.setup.limits[SENTE].time = remote.setup.limits[GOTE].time = {60000, 10000, 0};
        remote.senteName = "us";
        remote.goteName = "them";
        remote.mainSeconds = 60;
        remote.byoyomiSeconds = 10;
        remote.recordFile = [](const std::string&) { return std::string("game-id.kifu"); };
        ASSERT_TRUE(flow.startRemoteGame(std::move(remote)));
        ASSERT_EQ(flow.phase(), GamePhase::HumanToMove);
        host.speed = AnimationSpeed::Off;
    }
    // Our 7g7f, then, when asked, their 3c3d.
    void playMoves(int moves) {
        move(7, 7, 7, 6);
        if (moves == 2) remote->play("3c3d");
        ASSERT_EQ(game.movesPlayed(), moves);
    }
    Record saved() {
        const RecordReading reading = readRecordFile((folder.path() / "game-id.kifu").string());
        EXPECT_TRUE(reading.record) << reading.error;
        return reading.record.value_or(Record{});
    }

    TempFolder folder{"remote-flow"};
    ScriptedRemote* remote = nullptr;
    int remotesMade = 0;
};

TEST_F(RemoteGameFlow, EachEndingTheServerReportsShowsAndIsRecorded) {
    struct Case {
        const char* name;
        int movesBefore; // 1: their turn, 2: ours
        ReportedEnding ending;
        const char* sign;
        SoundEvent sound;
        std::string words;
        RecordEnding recorded;
    } cases[] = {
        {"#TIME_UP on us",
         2,
         {GOTE, GameEndReason::Time, ""},
         "DATA/zikangire.bmp",
         SoundEvent::HumanLoses,
         "時間切れ：後手の勝ち",
         RecordEnding::KIREMAKE},
        {"#RESIGN by them",
         1,
         {SENTE, GameEndReason::Resign, ""},
         "DATA/kachi_Sente.bmp",
         SoundEvent::HumanWins,
         "投了：先手の勝ち",
         RecordEnding::TORYO},
        {"#ILLEGAL_MOVE of theirs",
         1,
         {SENTE, GameEndReason::Illegal, ""},
         "DATA/kachi_Sente.bmp",
         SoundEvent::HumanWins,
         "反則：先手の勝ち",
         RecordEnding::HANSOKU_MAKE},
        {"#SENNICHITE",
         2,
         {0, GameEndReason::Sennichite, ""},
         "DATA/sennichite.bmp",
         SoundEvent::Sennichite,
         "千日手：引き分け",
         RecordEnding::SENNICHITE},
        {"#OUTE_SENNICHITE by us",
         2,
         {GOTE, GameEndReason::PerpetualCheck, ""},
         "DATA/renzokuoute.bmp",
         SoundEvent::PerpetualCheck,
         "連続王手の千日手：後手の勝ち",
         RecordEnding::HANSOKU_MAKE},
        // KIF writes the move limit as 持将棋, which reads back as such.
        {"#MAX_MOVES",
         2,
         {0, GameEndReason::MaxMoves, ""},
         "DATA/jishogi.bmp",
         SoundEvent::MaxMoves,
         "持将棋：引き分け",
         RecordEnding::JISHOGI},
        {"#JISHOGI after their %KACHI",
         1,
         {GOTE, GameEndReason::Declaration, ""},
         "DATA/kachi_Gote.bmp",
         SoundEvent::HumanLoses,
         "入玉宣言：後手の勝ち",
         RecordEnding::NYUGYOKU_KACHI},
        {"the connection lost",
         2,
         {0, GameEndReason::Crash, "サーバーとの接続が切れました"},
         "DATA/chudan.bmp",
         SoundEvent::HumanLoses,
         "中断（サーバーとの接続が切れました）",
         RecordEnding::CHUDAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.effects.clear();
        start();
        playMoves(c.movesBefore);
        remote->report(c.ending);
        EXPECT_EQ(flow.phase(), GamePhase::GameOver);
        EXPECT_FALSE(flow.remoteGameRunning());
        EXPECT_EQ(host.sign, c.sign);
        ASSERT_FALSE(host.effects.empty());
        EXPECT_EQ(host.effects.back(), effectSampleFor(c.sound));
        EXPECT_EQ(game.records.receivedLog.back(), c.words);
        EXPECT_FALSE(host.timer(Timer::Clock));
        const Record record = saved();
        EXPECT_EQ(record.ending, c.recorded);
        EXPECT_EQ(record.mainLineLength(), size_t(c.movesBefore));
        EXPECT_EQ(record.senteName, "us");
        EXPECT_EQ(record.goteName, "them");
        EXPECT_EQ(record.mainSeconds, 60);
        flow.signTick();
        EXPECT_FALSE(host.continueEnabled) << "続行 does not go on with a game the server ended";
    }
}

// While the game runs, 戻る, 進む and 続行 change nothing and 投了 is ours on our turn only; once it
// is over, 戻る and 続行 go on from the move shown against the engine, without the server.
TEST_F(RemoteGameFlow, SteppingWaitsForTheEndAndPlayGoesOnWithoutTheServer) {
    start();
    playMoves(1);
    flow.stepBack();
    flow.playOn();
    flow.resign(); // their turn: no %TORYO can be sent now
    EXPECT_EQ(game.movesPlayed(), 1);
    EXPECT_TRUE(flow.remoteGameRunning());
    remote->play("3c3d");
    flow.stepBack();
    EXPECT_EQ(game.movesPlayed(), 2);
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);

    flow.resign();
    EXPECT_EQ(remote->outcome, PlayerOutcome::Won) << "the server's player hears our resignation";
    EXPECT_EQ(game.records.receivedLog.back(), "投了：後手の勝ち");
    EXPECT_EQ(saved().ending, RecordEnding::TORYO);

    FakeEngineFolder engine(std::string(HANDSHAKE) + "expect go\nhang\n");
    host.gameSettings.enginePath = engine.enginePath();
    flow.stepBack();
    EXPECT_EQ(game.movesPlayed(), 1);
    flow.playOn();
    runHandshake(*this);
    flow.statusPanelClicked();
    EXPECT_EQ(remotesMade, 1) << "the game goes on against the engine";
    EXPECT_TRUE(flow.engineToMove());
}

} // namespace
