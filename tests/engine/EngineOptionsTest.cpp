// The engine's options through the handshake of a game and the check of a newly registered engine:
// the scripted stand-in engine for every option type, broken declarations and refused values, and
// the real engines for what they declare.
#include "engine/EngineProbe.h"
#include "engine/EngineThinking.h"
#include "engine/UsiDialogue.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "play/PlayMove.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

// The two options the dialogue sends after usiok in every handshake, whatever was chosen, so each
// expected input log is usi, these lines, any chosen options and then isready.
const std::string ALWAYS_SENT = "setoption name USI_Ponder value false\nsetoption name USI_Hash value 32\n";

// Declares eight option lines, of which the last two cannot be read (a spin without min and max,
// and an option without a name), so six options survive. The file made by touch after usiok tells
// the fixture that every declaration is already in the pipe.
const std::vector<std::string> DECLARING_ENGINE = {
    "expect usi",
    "say id name Fake Engine 1.0",
    "say id author Somebody",
    "say option name Level type spin default 1 min 0 max 9",
    "say option name Own Book type check default true",
    "say option name Style type combo default Normal var Normal var Risky Play",
    "say option name Clear Hash type button",
    "say option name Log Name type string default <empty>",
    "say option name Eval File type filename default eval/nn.bin",
    "say option name Broken type spin default 3",
    "say option name type check",
    "say usiok",
    "touch answered",
    "expect isready",
    "say readyok",
    "expect quit",
};

// Runs one handshake against the scripted engine with a chosen set of option values, keeping the
// transcript and the host's record for the checks.
class EngineOptions : public ::testing::Test {
  protected:
    // Starts the dialogue, waits until the engine has written everything up to usiok, then a
    // single tick reads the declarations and sends the options and isready.
    void handshake(const std::vector<OptionValue>& chosen, int strength = STRENGTH_FULL) {
        engine = std::make_unique<FakeEngine>(DECLARING_ENGINE);
        dialogue.start({engine->enginePath().string(), chosen, strength, TimeFieldOrder::Auto});
        // Without this wait the one tick could run before usiok arrives and the handshake would
        // not move on.
        ASSERT_TRUE(engine->waitForFile("answered"));
        dialogue.handshakeTick();
    }

    UsiTranscript log;
    RecordingDialogueHost host;
    std::unique_ptr<FakeEngine> engine;
    // Declared after log and host because members are built in declaration order and the dialogue
    // takes both.
    UsiDialogue dialogue{log.log(), host};
};

TEST_F(EngineOptions, WithNothingChosenTheHandshakeIsUnchanged) {
    handshake({});
    // The engine receives its input on its own, so the test waits for isready before it compares
    // the whole log.
    ASSERT_TRUE(waitUntil([&] { return engine->inputLog().find("isready") != std::string::npos; }));
    EXPECT_EQ(engine->inputLog(), "usi\n" + ALWAYS_SENT + "isready\n");
    EXPECT_EQ(host.identity.name, "Fake Engine 1.0");
    EXPECT_EQ(host.identity.author, "Somebody");
    // Six, not eight: Broken and the nameless declaration are dropped before they reach the
    // identity.
    EXPECT_EQ(host.identity.options.size(), 6u);
}

TEST_F(EngineOptions, ChosenValuesOfEveryTypeGoBetweenTheFixedOptionsAndIsready) {
    handshake({{"Level", "7"},
               {"Own Book", "false"},
               {"Style", "Risky Play"},
               {"Clear Hash", ""},
               {"Log Name", ""},
               {"Eval File", "/data/eval file.bin"}});
    ASSERT_TRUE(waitUntil([&] { return engine->inputLog().find("isready") != std::string::npos; }));
    // A button is sent with no value part, an empty string is sent as <empty>, and a file name
    // with a space goes through unchanged.
    EXPECT_EQ(engine->inputLog(), "usi\n" + ALWAYS_SENT +
                                      "setoption name Level value 7\n"
                                      "setoption name Own Book value false\n"
                                      "setoption name Style value Risky Play\n"
                                      "setoption name Clear Hash\n"
                                      "setoption name Log Name value <empty>\n"
                                      "setoption name Eval File value /data/eval file.bin\n"
                                      "isready\n");
}

// Level 10 is outside 0 to 9, Wild is none of the vars, yes is neither true nor false, Broken was
// dropped so counts as undeclared, and Gone was never declared. Of the two Level entries the first
// is refused and the second, 2, is the only option sent.
TEST_F(EngineOptions, RefusedAndUndeclaredValuesAreDroppedWithANoteAndBrokenDeclarationsNoted) {
    handshake({{"Level", "10"},
               {"Style", "Wild"},
               {"Own Book", "yes"},
               {"Broken", "3"},
               {"Gone", "1"},
               {"Level", "2"}});
    ASSERT_TRUE(waitUntil([&] { return engine->inputLog().find("isready") != std::string::npos; }));
    EXPECT_EQ(engine->inputLog(), "usi\n" + ALWAYS_SENT + "setoption name Level value 2\nisready\n");
    const TextLines& received = log.receivedLog;
    for (const char* note : {
             "読めないオプション宣言を無視しました（spin without min and max）: option name Broken type spin "
             "default 3",
             "読めないオプション宣言を無視しました（option without a name）: option name type check",
             "オプション \"Level\" の値 \"10\" は送りません（0〜9 の範囲の外です）",
             "オプション \"Style\" の値 \"Wild\" は送りません（選択肢のどれでもありません）",
             "オプション \"Own Book\" の値 \"yes\" は送りません（true か false ではありません）",
             "エンジンが宣言していないオプション \"Broken\" は送りません",
             "エンジンが宣言していないオプション \"Gone\" は送りません",
         })
        EXPECT_NE(std::find(received.begin(), received.end(), note), received.end()) << note;
}

// Were the value sent, its line break would slip an extra isready line to the engine; instead the
// whole option is left out.
TEST_F(EngineOptions, AValueWithALineBreakNeverReachesTheEngine) {
    handshake({{"Log Name", "x\nisready"}});
    ASSERT_TRUE(waitUntil([&] { return engine->inputLog().find("isready") != std::string::npos; }));
    EXPECT_EQ(engine->inputLog(), "usi\n" + ALWAYS_SENT + "isready\n");
}

// ---- The check of a program being registered --------------------------------------------------

EngineProbe::State runProbe(EngineProbe& probe, const std::string& path,
                            std::chrono::milliseconds limit = EngineProbe::TIME_LIMIT) {
    // Starts the probe and polls every 10 ms until it leaves Running, then hands back the state it
    // ended in.
    probe.start(path, limit);
    while (probe.poll() == EngineProbe::State::Running) std::this_thread::sleep_for(10ms);
    return probe.state();
}

// One way a program fails the check: its name, the fake engine's script and the failure text the
// probe must give.
struct ProbeCase {
    const char* name;
    std::vector<std::string> script;
    std::string failure;
};
// Lets gtest show the case by its name instead of the bytes of the struct.
void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}
class ProbeFailure : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeFailure, SaysWhyTheProgramIsNoEngine) {
    FakeEngine engine(GetParam().script);
    EngineProbe probe;
    EXPECT_EQ(runProbe(probe, engine.enginePath().string(), 300ms), EngineProbe::State::Failed);
    EXPECT_EQ(probe.failure(), GetParam().failure);
    // The probe must not leave the program's process behind, whether it hung, crashed or exited.
    EXPECT_TRUE(noChildLeft());
}

// Silent and TalksButNeverUsiok run into the time limit, Crashes is killed by signal 11 after
// reading usi, and Exits ends with code 2 before any usiok.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeFailure,
    ::testing::Values(
        ProbeCase{"Silent", {"hang"}, "1 秒以内に usiok がありません"},
        ProbeCase{"TalksButNeverUsiok", {"say hello", "hang"}, "1 秒以内に usiok がありません"},
        ProbeCase{"Crashes", {"expect usi", "signal 11"}, "usiok の前に異常終了しました（シグナル 11）"},
        ProbeCase{"Exits", {"say id name Half", "exit 2"}, "usiok の前に終了しました（終了コード 2）"}),
    [](const auto& info) { return info.param.name; });

// These failures come straight from start, so the state is already Failed without any poll.
TEST(Probe, AFileThatIsNoProgramOrMissingFailsAtOnce) {
    TempFolder folder;
    const auto text = folder.path() / "notes.txt";
    writeFile(text, "not a program\n");
    EngineProbe probe;
    probe.start(text.string());
    EXPECT_EQ(probe.state(), EngineProbe::State::Failed);
    // A text file without execute permission fails as not permitted; after chmod 0755 it runs into
    // the next check, as it still is not a program.
    EXPECT_EQ(probe.failure(), "起動できません（実行が許可されていません）");
    chmod(text.c_str(), 0755);
    probe.start(text.string());
    EXPECT_EQ(probe.state(), EngineProbe::State::Failed);
    EXPECT_EQ(probe.failure(), "起動できません（プログラムではありません）");
    probe.start((folder.path() / "missing").string());
    EXPECT_EQ(probe.failure(), "起動できません（ファイルがありません）");
}

// 1500 spin declarations plus one combo line with 6000 vars push the probe past its option limit
// while it must still read everything within a few polls.
TEST(Probe, HundredsOfOptionsAndVeryLongLinesAreReadInAFewPolls) {
    std::vector<std::string> script = {"expect usi", "say id name Many"};
    for (int i = 0; i < 1500; ++i)
        script.push_back("say option name Opt" + std::to_string(i) + " type spin default 0 min 0 max 10");
    std::string combo = "say option name Long type combo default v0";
    for (int i = 0; i < 6000; ++i) combo += " var v" + std::to_string(i);
    script.push_back(combo);
    script.insert(script.end(), {"say usiok", "expect quit"});
    FakeEngine engine(script);
    EngineProbe probe;
    probe.start(engine.enginePath().string());
    int polls = 0;
    const auto started = std::chrono::steady_clock::now();
    while (probe.poll() == EngineProbe::State::Running && ++polls < 1000) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(probe.state(), EngineProbe::State::Ready) << probe.failure();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // Only the first MAX_OPTIONS declarations are kept, and a single problem note names the limit
    // of 1000.
    EXPECT_EQ(probe.identity().options.size(), EngineIdentity::MAX_OPTIONS);
    EXPECT_EQ(probe.identity().problems,
              std::vector<std::string>{"オプションが 1000 個を超えたため、以降を無視しました"});
    EXPECT_TRUE(noChildLeft());
}

// ---- The real engines --------------------------------------------------------------------------

struct RealCase {
    const char* name;
    const char* path;
    const char* idName;
    std::size_t options;
    // The option strengthValues puts first for the weakest level of this engine.
    const char* strengthOption;
    const char* weakestLine; // what the handshake sends for 入門
    bool writesBestLine;     // gpsusi writes no info lines by default
};
void PrintTo(const RealCase& c, std::ostream* os) {
    *os << c.name;
}
class RealEngineOptions : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealEngineOptions, EveryDeclarationReadsAndTheStrengthOptionIsFound) {
    const RealCase& c = GetParam();
    if (!std::filesystem::exists(c.path)) GTEST_SKIP() << c.path << " is not installed";
    EngineProbe probe;
    ASSERT_EQ(runProbe(probe, c.path), EngineProbe::State::Ready) << probe.failure();
    // rfind from position 0 is a prefix test, so a version after the expected name still passes.
    EXPECT_EQ(probe.identity().name.rfind(c.idName, 0), 0u) << probe.identity().name;
    EXPECT_TRUE(probe.identity().problems.empty()) << ::testing::PrintToString(probe.identity().problems);
    EXPECT_EQ(probe.identity().options.size(), c.options);
    // STRENGTH_LEVELS - 1 is the weakest level, and at least one option value must come out of it
    // for this engine.
    const std::vector<OptionValue> weakest = strengthValues(probe.identity().options, STRENGTH_LEVELS - 1);
    ASSERT_FALSE(weakest.empty());
    EXPECT_EQ(weakest.front().first, c.strengthOption);
    EXPECT_TRUE(noChildLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Engines, RealEngineOptions,
    ::testing::Values(RealCase{"FairyStockfish", "/usr/games/fairy-stockfish", "Fairy-Stockfish", 25,
                               "Skill Level", "setoption name Skill Level value -20", true},
                      RealCase{"Gpsshogi", "/usr/games/gpsusi", "gpsshogi", 9, "LimitDepth",
                               "setoption name LimitDepth value 4", false}),
    [](const auto& info) { return info.param.name; });

// The weakest level through a whole handshake and one move: the engine takes the value (it gets
// ready) and still answers with a move, and what it thinks reads as Japanese notation.
TEST_P(RealEngineOptions, TheWeakestLevelGoesIntoTheHandshakeAndTheEngineStillPlays) {
    const RealCase& c = GetParam();
    if (!std::filesystem::exists(c.path)) GTEST_SKIP() << c.path << " is not installed";
    Game game = newGame(GOTE);
    RecordingDialogueHost host;
    UsiDialogue dialogue(logOf(game), host);
    dialogue.start({c.path, {}, STRENGTH_LEVELS - 1, TimeFieldOrder::Auto});
    // A tick only once the engine has written something, as five seconds between polls would let it.
    TextLines optionsBlock;
    // Ticks while the handshake timer runs and the engine keeps writing within 30 s, keeping the
    // sent block each time it ends in isready, which is the block of options.
    while (host.timer(Timer::Handshake) &&
           waitUntil([&] { return dialogue.channel().outputWaiting(); }, 30s)) {
        std::this_thread::sleep_for(50ms);
        dialogue.handshakeTick();
        if (game.records.sentBlock.back() == "isready") optionsBlock = game.records.sentBlock;
    }
    ASSERT_EQ(dialogue.caption(), "対局開始") << ::testing::PrintToString(game.records.receivedLog);
    EXPECT_EQ(optionsBlock, (TextLines{"setoption name USI_Ponder value false",
                                       "setoption name USI_Hash value 32", c.weakestLine, "isready"}));

    BoardModel board;
    ScenePoses scene;
    board.setOutEvenGame(scene);
    SilentFeedback silent;
    // The move record starts with START as a game's record does, so the move played next follows
    // it.
    game.records.moveRecord = {"START"}; // as a game begins its record
    // An empty string from playUsiMove means the move was played; the engine then answers for
    // gote.
    ASSERT_EQ(playUsiMove(game, board, scene, silent, "7g7f"), "");
    GoTimes times;
    times.byoyomiMs = 1000;
    dialogue.requestMove(positionLine(game), {times});
    const std::optional<Bestmove> answer = awaitBestmove(dialogue);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(readUsiMove(answer->move).move) << answer->move;
    EngineThinking thinking;
    thinking.take(host.thinking, game);
    // Only for engines that write info lines: gote is to move, so its best line starts with the
    // gote mark, and a score from sente's side must be there.
    if (c.writesBestLine) {
        ASSERT_FALSE(thinking.summary().bestLine.empty()) << ::testing::PrintToString(host.thinking);
        EXPECT_EQ(thinking.summary().bestLine.front().rfind("△", 0), 0u)
            << "gote's line starts with gote's move";
        EXPECT_TRUE(thinking.summary().senteScore);
    }
    dialogue.quit();
}

} // namespace
