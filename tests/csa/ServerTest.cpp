// Games on the real CSA server (shogi-server, started once for this binary): two bridges with
// fairy-stockfish to the end of a game, and our engine or a scripted player of ours against a
// scripted client where a case needs exact moves (a resignation, a loss on time, a declaration, a
// repetition). A stand-in server drops the connection mid-game, which the real one cannot be made
// to do. Skipped, saying so, where the server's folder is absent.

#include "csa/CsaBridge.h"
#include "csa/NetworkPlayer.h"
#include "game/Notation.h"
#include "records/RecordFiles.h"
#include "tests/csa/CsaTestSupport.h"
#include "tests/support/EngineTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kesuramo {
namespace {

using namespace std::chrono_literals;
using testing::LineSocket;
using testing::RealServer;

// Fast enough for a whole game in well under a minute, even on a busy machine.
EngineSetup quickEngine() {
    EngineSetup engine;
    engine.path = "/usr/games/fairy-stockfish";
    engine.options = {{"Slow Mover", "10"}, {"Minimum Thinking Time", "0"}};
    return engine;
}

class CsaServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        server_ = RealServer::get(why);
        if (!server_) GTEST_SKIP() << why;
        descriptors_ = testing::openDescriptors();
    }
    void TearDown() override {
        if (!server_) return;
        EXPECT_TRUE(testing::noChildLeft());
        EXPECT_EQ(testing::openDescriptors(), descriptors_);
    }

    BridgeOptions bridgeOptions(const std::string& user, const std::string& game) const {
        BridgeOptions options;
        options.host = "127.0.0.1";
        options.port = server_->port();
        options.user = user;
        options.password = game;
        options.engine = quickEngine();
        options.records = records_.path();
        return options;
    }

    RealServer* server_ = nullptr;
    std::set<int> descriptors_;
    testing::TempFolder records_;
};

// The bridge in a thread of its own, its printed results kept.
class BridgeThread {
  public:
    explicit BridgeThread(BridgeOptions options) {
        out_ = ::open_memstream(&text_, &size_);
        thread_ = std::thread([this, options] { run_ = runBridge(options, out_); });
    }
    ~BridgeThread() { std::free(text_); }
    // Waits for the bridge to finish; what it printed.
    std::string finish() {
        thread_.join();
        std::fclose(out_);
        return std::string(text_, size_);
    }
    const BridgeRun& run() const { return run_; }

  private:
    std::FILE* out_ = nullptr;
    char* text_ = nullptr;
    size_t size_ = 0;
    std::thread thread_;
    BridgeRun run_;
};

// A scripted client logged in with a side chosen ("-b" sente), at the start of the game.
LineSocket scriptedClient(uint16_t port, const std::string& name, const std::string& game) {
    LineSocket client = testing::loginScripted(port, name, game + "-b");
    EXPECT_TRUE(client.readUntil("END Game_Summary", 60s));
    client.send("AGREE");
    EXPECT_TRUE(client.readUntil("START:", 60s));
    return client;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

TEST_F(CsaServerTest, OurEngineWinsByTheOpponentsResignation) {
    BridgeThread bridge(bridgeOptions("ours", "csaresign-60-0"));
    LineSocket client = scriptedClient(server_->port(), "scripted", "csaresign-60-0");
    client.send("+7776FU");
    EXPECT_TRUE(client.readUntil("-", 60s)); // our engine's reply
    client.send("%TORYO");
    const std::string printed = bridge.finish();
    const std::vector<std::string> result = words(printed);
    ASSERT_GE(result.size(), 5u) << printed;
    EXPECT_EQ(result[1], "win");
    EXPECT_EQ(result[2], "resign");
    const RecordReading record = readRecordFile(result[3] + " " + result[4]);
    ASSERT_TRUE(record.record) << record.error;
    EXPECT_EQ(record.record->mainLineLength(), 2u);
    EXPECT_EQ(record.record->ending, RecordEnding::TORYO);
    EXPECT_EQ(record.record->senteName, "scripted");
    EXPECT_EQ(record.record->goteName, "ours");
    EXPECT_EQ(record.record->mainSeconds, 60);
}

// The server judges the time: the scripted side lets its two seconds run out, and the server
// finds it when it hears from it.
TEST_F(CsaServerTest, TheServersTimeUpEndsTheGame) {
    BridgeThread bridge(bridgeOptions("ours", "csatime-2-0"));
    LineSocket client = scriptedClient(server_->port(), "scripted", "csatime-2-0");
    std::this_thread::sleep_for(3500ms);
    client.send("");
    EXPECT_EQ(client.readUntil("#", 30s), "#TIME_UP");
    const std::vector<std::string> result = words(bridge.finish());
    ASSERT_GE(result.size(), 3u);
    EXPECT_EQ(result[1], "win");
    EXPECT_EQ(result[2], "time");
    EXPECT_EQ(bridge.run().stop, BridgeStop::None);
}

// A declaration in the start position does not meet the 27-point rule: the declarer loses.
TEST_F(CsaServerTest, AFailedDeclarationLoses) {
    BridgeThread bridge(bridgeOptions("ours", "csakachi-60-0"));
    LineSocket client = scriptedClient(server_->port(), "scripted", "csakachi-60-0");
    client.send("%KACHI");
    const std::vector<std::string> result = words(bridge.finish());
    ASSERT_GE(result.size(), 3u);
    EXPECT_EQ(result[1], "win");
    EXPECT_EQ(result[2], "illegal");
}

// A player of ours that plays given moves; the real engine cannot be made to repeat.
class ScriptedPlayer : public Player {
  public:
    explicit ScriptedPlayer(std::vector<std::string> moves) : moves_(std::move(moves)) {}
    std::string name() const override { return "scripted"; }
    void prepare(PlayerListener& listener) override {
        listener_ = &listener;
        listener.playerReady(*this);
    }
    void yourTurn(const Turn&) override {
        listener_->playerAnswered(*this, PlayerAnswer::moved(*readUsiMove(moves_.at(next_++)).move));
    }
    void stop() override {}
    void gameOver(PlayerOutcome) override {}

  private:
    std::vector<std::string> moves_;
    size_t next_ = 0;
    PlayerListener* listener_ = nullptr;
};

// Both kings step out and back until the server finds 千日手. It does not count the start as a
// position's first time, so the first to stand a fourth time is the one after both kings' first
// steps, after 14 moves, where the course alone would have ended the game after 12 on the start.
// The server's word counts.
TEST_F(CsaServerTest, ARepetitionIsADraw) {
    struct Proposal : SessionListener {
        bool proposed = false;
        void gameProposed(const GameSummary&) override { proposed = true; }
    } proposal;
    CsaSession session;
    session.setListener(&proposal);
    ASSERT_EQ(session.connect("127.0.0.1", server_->port(), 5000), ConnectionProblem::None);
    session.login("ours", "csarepeat-60-0");
    std::thread client([port = server_->port()] {
        LineSocket scripted = scriptedClient(port, "scripted", "csarepeat-60-0");
        for (int cycle = 0; cycle < 4; ++cycle)
            for (const char* move : {"+5958OU", "+5859OU"}) {
                scripted.send(move);
                scripted.readUntil("-", 60s);
            }
        scripted.readUntil("#DRAW", 60s);
    });
    while (!proposal.proposed && session.descriptor() >= 0) {
        pollfd fd{session.descriptor(), POLLIN, 0};
        if (::poll(&fd, 1, 1000) > 0) session.outputArrived();
    }
    ASSERT_EQ(session.summary().ourSide, GOTE);
    std::vector<std::string> ours;
    for (int cycle = 0; cycle < 4; ++cycle) ours.insert(ours.end(), {"5a5b", "5b5a"});
    GameCourse course([&session] { return std::make_unique<NetworkPlayer>(session, false); },
                      [ours] { return std::make_unique<ScriptedPlayer>(ours); },
                      gameSetupOf(session.summary()));
    while (course.pollOnce(500)) session.tick();
    client.join();
    EXPECT_EQ(course.outcome().result.reason, GameEndReason::Sennichite);
    EXPECT_EQ(course.outcome().result.winner, 0);
    EXPECT_EQ(course.outcome().record.mainLineLength(), 14u);
    EXPECT_EQ(course.outcome().record.ending, RecordEnding::SENNICHITE);
}

TEST_F(CsaServerTest, ARefusedLoginAndAnUnreachableServerStopTheBridge) {
    BridgeOptions refused = bridgeOptions("bad!name", "csarefused-60-0");
    EXPECT_EQ(runBridge(refused, stdout).stop, BridgeStop::LoginRefused);
    BridgeOptions unreachable = bridgeOptions("ours", "csaunreachable-60-0");
    unreachable.port = testing::freePort();
    EXPECT_EQ(runBridge(unreachable, stdout).stop, BridgeStop::Unreachable);
}

// The connection lost mid-game ends it as broken off, and the record keeps the moves played.
TEST_F(CsaServerTest, TheConnectionDroppedMidGameKeepsTheRecord) {
    testing::Listener standIn;
    BridgeOptions options = bridgeOptions("ours", "any-60-0");
    options.port = standIn.port();
    BridgeThread bridge(options);
    LineSocket server = standIn.accept();
    server.readLine();
    server.send("LOGIN:ours OK");
    server.send("BEGIN Game_Summary\nGame_ID:dropped\nName+:ours\nName-:them\nYour_Turn:+\nTo_Move:+\n"
                "BEGIN Time\nTime_Unit:1sec\nTotal_Time:60\nByoyomi:0\nEND Time\n"
                "BEGIN Position\nPI\n+\nEND Position\nEND Game_Summary");
    EXPECT_TRUE(server.readUntil("AGREE"));
    server.send("START:dropped");
    const std::optional<std::string> first = server.readUntil("+", 60s);
    ASSERT_TRUE(first);
    server.send(first->substr(0, 7) + ",T1");
    // Gote's reply: an edge pawn, legal whatever sente played.
    server.send("-1314FU,T1");
    EXPECT_TRUE(server.readUntil("+", 60s));
    server.close();
    const std::vector<std::string> result = words(bridge.finish());
    ASSERT_GE(result.size(), 5u);
    EXPECT_EQ(result[1], "draw");
    EXPECT_EQ(result[2], "crash");
    const RecordReading record = readRecordFile(result[3] + " " + result[4]);
    ASSERT_TRUE(record.record) << record.error;
    EXPECT_GE(record.record->mainLineLength(), 2u);
    EXPECT_EQ(record.record->ending, RecordEnding::CHUDAN);
}

// kesuramo-csa as a program, twice, engine against engine to the end of a game on a Fischer
// clock: each prints the same game with results that agree and writes its record; the moves of
// the one asked to carry comments reach the server's own record with them.
TEST_F(CsaServerTest, TwoBridgesPlayAWholeGameOnAFischerClock) {
    const std::string game = "csafischer-10-1F";
    const auto start = [&](const std::string& user, bool comments) {
        const std::filesystem::path folder = records_.path() / user;
        std::vector<std::string> arguments = {
            KESURAMO_CSA_TOOL,
            "--server",
            "127.0.0.1:" + std::to_string(server_->port()),
            "--user",
            user,
            "--engine",
            "/usr/games/fairy-stockfish,Slow Mover=10,Minimum Thinking Time=0",
            "--records",
            folder.string()};
        if (comments) arguments.push_back("--comments");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (records_.path() / (user + ".out")).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (records_.path() / (user + ".err")).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> environment = {"KESURAMO_CSA_PASSWORD=" + game};
        std::vector<char*> envp = {environment[0].data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    };
    const pid_t first = start("first", true), second = start("second", false);
    for (const pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << status << testing::readFile(records_.path() / (pid == first ? "first.err" : "second.err"));
    }
    const std::vector<std::string> a = words(testing::readFile(records_.path() / "first.out"));
    const std::vector<std::string> b = words(testing::readFile(records_.path() / "second.out"));
    ASSERT_GE(a.size(), 5u) << testing::readFile(records_.path() / "first.out");
    ASSERT_GE(b.size(), 5u) << testing::readFile(records_.path() / "second.out");
    EXPECT_EQ(a[0], b[0]);
    // One side's win is the other's loss; a draw is both sides'.
    EXPECT_EQ(a[1] == "draw" ? "draw" : a[1] == "win" ? "loss" : "win", b[1]);
    const RecordReading record = readRecordFile(a[3] + " " + a[4]);
    ASSERT_TRUE(record.record) << record.error;
    EXPECT_EQ(record.record->incrementSeconds, 1);
    EXPECT_EQ(record.record->mainSeconds, 10);
    EXPECT_GT(record.record->mainLineLength(), 10u);
    EXPECT_NE(record.record->ending, RecordEnding::NONE);
    EXPECT_EQ(std::set<std::string>({record.record->senteName, record.record->goteName}),
              (std::set<std::string>{"first", "second"}));
    // The server keeps each game's record in its own folder; the one of this game is read and
    // removed.
    bool commented = false;
    const std::filesystem::path serverFolder =
        std::filesystem::path(KESURAMO_CSA_SERVER).parent_path() / "shogi-server";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(serverFolder)) {
        if (entry.path().filename() != a[0] + ".csa") continue;
        // The server writes our "'* 123 ..." comment after its own "'*".
        commented = testing::readFile(entry.path()).find("\n'** ") != std::string::npos;
        std::filesystem::remove(entry.path());
        break;
    }
    EXPECT_TRUE(commented);
}

struct StopServer : ::testing::Environment {
    void TearDown() override { RealServer::stop(); }
};
const auto* const stopServer = ::testing::AddGlobalTestEnvironment(new StopServer);

} // namespace
} // namespace kesuramo
