// The USI dialogue against the scripted stand-in engine. Timer ticks and the reads a window's
// watch on the engine would make are called directly; the engine's replies are timed by files the
// test creates and the engine waits for. The dialogue knows no game: it gets position lines and
// writes into lists of its own.
#include "engine/UsiDialogue.h"
#include "game/Notation.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

// With the default setup used here, the dialogue sends this block in one write once it has seen
// usiok.
const std::string SETOPTION_PONDER = "setoption name USI_Ponder value false";
const std::string SETOPTION_HASH = "setoption name USI_Hash value 32";
const TextLines OPTIONS_BLOCK = {SETOPTION_PONDER, SETOPTION_HASH, "isready"};

// Passed to requestMove. The go test below shows it is sent unchanged.
const std::string START_LINE =
    "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves 7g7f";

class DialogueTest : public ::testing::Test {
  protected:
    // Each call makes a new engine. start() sends "usi" at once, as each input log below begins
    // with it.
    void startEngine(const std::vector<std::string>& script) {
        engine = std::make_unique<FakeEngine>(script);
        setup.path = engine->enginePath().string();
        dialogue.start(setup);
    }

    // The engine is asked for a move, as after the human's move.
    void requestMove(const GoTimes& times = fullTimes()) { dialogue.requestMove(START_LINE, {times}); }

    // One read of the answer, as the watch on the engine makes it; true when it came.
    bool pollAnswer() {
        // The answer is kept for the test to inspect after each poll.
        answer = dialogue.pollEngineAnswer();
        return answer.has_value();
    }

    // Matches whole received lines only, not substrings.
    bool logHas(const std::string& line) const {
        const TextLines& received = log.receivedLog;
        return std::find(received.begin(), received.end(), line) != received.end();
    }

    UsiTranscript log;
    EngineSetup setup;
    RecordingDialogueHost host;
    std::optional<Bestmove> answer;
    std::unique_ptr<FakeEngine> engine; // outlives the dialogue, which ends the engine first
    // Declared last because it is built from log and host, which must already exist.
    UsiDialogue dialogue{log.log(), host};
};

// ---- Handshake ---------------------------------------------------------------------------------

struct HandshakeCase {
    const char* name;
    // The tick on which the engine is allowed to answer usi.
    int usiokPoll; // 0: never
    std::vector<std::string> captions;
    std::string input; // everything the engine read
    std::string lastLogLine;
};
void PrintTo(const HandshakeCase& c, std::ostream* os) {
    *os << c.name;
}

class Handshake : public DialogueTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(Handshake, FollowsThePollsAndCaptions) {
    const HandshakeCase& c = GetParam();
    startEngine({"expect usi", "touch got-usi", "waitfile usiok-now", "say id name Fake", "say usiok",
                 "touch answered-usiok", "expect isready", "say readyok", "touch answered-readyok",
                 "expect quit"});
    ASSERT_TRUE(engine->waitForFile("got-usi"));
    EXPECT_TRUE(host.statusVisible);
    EXPECT_TRUE(host.timer(Timer::Handshake));
    EXPECT_EQ(log.sentBlock, TextLines{"usi"});

    // At most ten ticks. The loop stops early once the dialogue stops its handshake timer.
    for (int tick = 1; tick <= 10 && host.timer(Timer::Handshake); ++tick) {
        // The file is touched before this tick, so the tick's read finds usiok.
        if (tick == c.usiokPoll) {
            engine->touch("usiok-now");
            ASSERT_TRUE(engine->waitForFile("answered-usiok"));
        }
        // By the following tick the engine has answered the isready sent on the usiok tick.
        if (c.usiokPoll && tick == c.usiokPoll + 1) {
            ASSERT_TRUE(engine->waitForFile("answered-readyok"));
        }
        dialogue.handshakeTick();
        // The tick that reads usiok sends the options block with isready.
        if (tick == c.usiokPoll) {
            EXPECT_EQ(log.sentBlock, OPTIONS_BLOCK);
        }
    }

    EXPECT_EQ(host.captions, c.captions);
    EXPECT_FALSE(host.timer(Timer::Handshake));
    EXPECT_TRUE(host.mainWindowEnabled);
    const bool ready = c.captions.back() == "対局開始";
    if (ready) {
        EXPECT_EQ(log.sentBlock, TextLines{"usinewgame"});
        // A ready dialogue still has its engine, so quit is sent here. A failed handshake has
        // already sent quit itself.
        dialogue.quit();
    } else {
        EXPECT_EQ(log.sentBlock, TextLines{"quit"});
    }
    EXPECT_EQ(engine->inputLog(), c.input);
    EXPECT_EQ(log.receivedLog.back(), c.lastLogLine);
    EXPECT_TRUE(noChildLeft());
}

// "初期化中 1秒" comes before any poll, then 5 seconds per poll. Two polls give 1, 5 and 10.
std::vector<std::string> pollingCaptions(int polls) {
    std::vector<std::string> captions = {"初期化中 1秒"};
    for (int tick = 1; tick <= polls; ++tick)
        captions.push_back("初期化中 " + std::to_string(5 * tick) + "秒");
    return captions;
}

std::vector<std::string> plus(std::vector<std::string> captions, const std::string& last) {
    captions.push_back(last);
    return captions;
}

const std::string HANDSHAKE_INPUT = "usi\n" + SETOPTION_PONDER + "\n" + SETOPTION_HASH + "\nisready\n";

// In the second case readyok is already waiting at the tenth tick, yet the handshake fails there.
// In the silent case the engine never reads quit, so only "usi" reaches it and the exit notice
// reports signal 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, Handshake,
    ::testing::Values(
        HandshakeCase{"UsiokAtFirstPollReadyAtSecond", 1, plus(pollingCaptions(2), "対局開始"),
                      HANDSHAKE_INPUT + "usinewgame\nquit\n", "エンジンが終了しました（終了コード 0）"},
        HandshakeCase{"UsiokAtNinthPollFailsAtTenth", 9, plus(pollingCaptions(10), "停止 対局不可"),
                      HANDSHAKE_INPUT + "quit\n", "エンジンが終了しました（終了コード 0）"},
        HandshakeCase{"SilentEngineFailsAtTenthAndIsEnded", 0, plus(pollingCaptions(10), "停止 対局不可"),
                      "usi\n", "エンジンが終了しないため強制終了しました（シグナル 15）"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DialogueTest, HandshakeLogsEveryPollAndAnEmptyPollAsAnEmptyLine) {
    startEngine(
        {"expect usi", "waitfile now", "say id name Fake", "say usiok", "touch answered", "expect quit"});
    // This tick finds nothing. The empty poll is logged as an empty line.
    dialogue.handshakeTick();
    engine->touch("now");
    ASSERT_TRUE(engine->waitForFile("answered"));
    dialogue.handshakeTick();
    EXPECT_EQ(log.receivedLog, (TextLines{"", "id name Fake", "usiok"}));
    // Holds only the most recent poll's lines, unlike the whole received log.
    EXPECT_EQ(log.lastPoll, (TextLines{"id name Fake", "usiok"}));
    EXPECT_EQ(dialogue.handshakePolls(), 3);
}

// The engine lists CSARule27 among the combo's values, so the dialogue adds a setoption for it
// ahead of isready.
TEST_F(DialogueTest, AnEngineThatListsTheEnteringKingRuleIsToldTheTwentySevenPointRule) {
    startEngine({"expect usi",
                 "say option name EnteringKingRule type combo default NoEnteringKing var NoEnteringKing "
                 "var CSARule24 var CSARule27 var TryRule",
                 "say usiok", "touch answered", "expect quit"});
    ASSERT_TRUE(engine->waitForFile("answered"));
    dialogue.handshakeTick();
    EXPECT_EQ(log.sentBlock, (TextLines{SETOPTION_PONDER, SETOPTION_HASH,
                                        "setoption name EnteringKingRule value CSARule27", "isready"}));
    dialogue.quit();
}

// Output goes raw to standard output and error to standard error; an empty string adds no script
// line. memo1 is the block the one tick must send, and caption is the caption after it.
struct PrefixCase {
    const char* name;
    std::string output;
    std::string error;
    TextLines memo1;
    std::string caption;
};
void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << c.name;
}

class HandshakePrefix : public DialogueTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(HandshakePrefix, MatchesAtTheStartOfALineOnly) {
    const PrefixCase& c = GetParam();
    std::vector<std::string> script;
    if (!c.output.empty()) script.push_back("raw " + c.output);
    if (!c.error.empty()) script.push_back("err " + c.error);
    script.insert(script.end(), {"touch written", "expect quit"});
    startEngine(script);
    ASSERT_TRUE(engine->waitForFile("written"));
    dialogue.handshakeTick();
    EXPECT_EQ(log.sentBlock, c.memo1);
    EXPECT_EQ(dialogue.caption(), c.caption);
}

// A leading blank defeats the match, while trailing letters, CR or CRLF do not. A readyok in the
// same read as usiok is not taken. "readyok now" alone already ends the handshake. A line with no
// line feed, or one on the error stream, starts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandshakePrefix,
    ::testing::Values(PrefixCase{"UsiokAfterIdLines", "id name x\\nid author y\\nusiok\\n", "", OPTIONS_BLOCK,
                                 "初期化中 5秒"},
                      PrefixCase{"LeadingBlankIsNotUsiok", " usiok\\n", "", {"usi"}, "初期化中 5秒"},
                      PrefixCase{"UsiokWithMoreLetters", "usiokay\\n", "", OPTIONS_BLOCK, "初期化中 5秒"},
                      PrefixCase{"UsiokWithCrLf", "usiok\\r\\n", "", OPTIONS_BLOCK, "初期化中 5秒"},
                      PrefixCase{"UsiokWithLoneCr", "usiok\\r", "", OPTIONS_BLOCK, "初期化中 5秒"},
                      PrefixCase{"UsiokEndsTheScanBeforeReadyok", "usiok\\nreadyok\\n", "", OPTIONS_BLOCK,
                                 "初期化中 5秒"},
                      PrefixCase{"ReadyokWithMoreText", "readyok now\\n", "", {"usinewgame"}, "対局開始"},
                      PrefixCase{"ReadyokInsideALine", "not readyok\\n", "", {"usi"}, "初期化中 5秒"},
                      PrefixCase{"UnfinishedUsiokWaits", "usiok", "", {"usi"}, "初期化中 5秒"},
                      PrefixCase{"ErrorStreamIsOnlyShown", "", "usiok", {"usi"}, "初期化中 5秒"}),
    [](const auto& info) { return info.param.name; });

// The readyok that arrived with usiok came before isready was sent, so the dialogue waits for a
// fresh one.
TEST_F(DialogueTest, ReadyokIsStillNeededAfterUsiokAndReadyokInOnePoll) {
    startEngine({"say usiok", "say readyok", "touch written", "expect isready", "waitfile again",
                 "say readyok", "touch answered", "expect quit"});
    ASSERT_TRUE(engine->waitForFile("written"));
    dialogue.handshakeTick();
    EXPECT_EQ(log.sentBlock, OPTIONS_BLOCK);
    dialogue.handshakeTick();
    // The second tick found nothing, so the handshake is still running at its second poll.
    EXPECT_EQ(dialogue.caption(), "初期化中 10秒");
    engine->touch("again");
    ASSERT_TRUE(engine->waitForFile("answered"));
    dialogue.handshakeTick();
    EXPECT_EQ(dialogue.caption(), "対局開始");
}

// About 120 KB of option text, more than a pipe holds, is read in full by one tick.
TEST_F(DialogueTest, AnOptionListLongerThanAPipeStillCompletesTheHandshakeInOnePoll) {
    startEngine({"expect usi", "fill 60000 o", "say ", "fill 60000 p", "say ", "say usiok", "touch written",
                 "expect quit"});
    ASSERT_TRUE(engine->waitForFile("written"));
    dialogue.handshakeTick();
    EXPECT_EQ(log.sentBlock, OPTIONS_BLOCK);
}

TEST_F(DialogueTest, AnEngineThatCannotStartIsReportedAndFailsAtTheFirstPoll) {
    setup.path = "/nonexistent/engine";
    dialogue.start(setup);
    // The start failure is logged at once, with the path and reason.
    EXPECT_EQ(log.receivedLog,
              TextLines{"エンジンを起動できません: /nonexistent/engine（ファイルがありません）"});
    dialogue.handshakeTick();
    EXPECT_EQ(dialogue.caption(), "停止 対局不可");
    EXPECT_TRUE(host.mainWindowEnabled);
    EXPECT_FALSE(host.timer(Timer::Handshake));
    // Clicking the panel after a failure clears the state, hides the status and empties the
    // caption.
    dialogue.statusPanelClicked();
    EXPECT_EQ(dialogue.state(), DialogueState::Stopped);
    EXPECT_FALSE(host.statusVisible);
    EXPECT_EQ(dialogue.caption(), "");
}

TEST_F(DialogueTest, AnEngineThatExitsDuringTheHandshakeFailsItAtTheNextPoll) {
    startEngine({"err no evaluation file", "exit 1"});
    const pid_t pid = dialogue.channel().childPid();
    // Waiting for the zombie ensures the exit is there to be found by the tick.
    ASSERT_TRUE(waitUntil([&] { return isZombie(pid); }));
    dialogue.handshakeTick();
    EXPECT_EQ(dialogue.caption(), "停止 対局不可");
    EXPECT_EQ(dialogue.handshakePolls(), 2);
    // The engine's error line comes before the exit notice.
    EXPECT_EQ(log.receivedLog, (TextLines{"no evaluation file", "エンジンが終了しました（終了コード 1）"}));
    EXPECT_TRUE(noChildLeft());
}

// Read as the engine's output arrives (a game without windows watches it): no poll is counted, a
// read that finds nothing adds nothing to the log, and an engine that is gone fails at once.
TEST_F(DialogueTest, AHandshakeReadOnArrivalNeedsNoPolls) {
    startEngine({"expect usi", "say id name Fake", "say usiok", "touch usiok", "expect isready",
                 "waitfile ready", "say readyok", "touch readyok", "expect quit"});
    ASSERT_TRUE(engine->waitForFile("usiok"));
    dialogue.readHandshake();
    EXPECT_EQ(log.sentBlock, OPTIONS_BLOCK);
    dialogue.readHandshake();
    // The second read found nothing and added no empty line.
    EXPECT_EQ(log.receivedLog, (TextLines{"id name Fake", "usiok"})) << "an empty read is not logged";
    engine->touch("ready");
    ASSERT_TRUE(engine->waitForFile("readyok"));
    dialogue.readHandshake();
    EXPECT_EQ(dialogue.state(), DialogueState::Ready);
    EXPECT_EQ(dialogue.handshakePolls(), 1);
    EXPECT_EQ(dialogue.engineName(), "Fake");
}

TEST_F(DialogueTest, AHandshakeReadOnArrivalFailsWhenTheEngineHasGone) {
    startEngine({"exit 1"});
    const pid_t pid = dialogue.channel().childPid();
    ASSERT_TRUE(waitUntil([&] { return isZombie(pid); }));
    dialogue.readHandshake();
    EXPECT_EQ(dialogue.state(), DialogueState::Failed);
    EXPECT_EQ(log.receivedLog.back(), "エンジンが終了しました（終了コード 1）");
    EXPECT_TRUE(noChildLeft());
}

// ---- The dialogue's state and the caption derived from it ------------------------------------

struct CaptionCase {
    const char* name;
    DialogueState state;
    int handshakePolls;
    std::string caption;
};
void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

class Caption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Caption, FollowsTheState) {
    // A pure function of the state and the poll count. Three polls at five seconds each give "初期化中
    // 15秒".
    EXPECT_EQ(statusCaption(GetParam().state, GetParam().handshakePolls), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Cases, Caption,
                         ::testing::Values(CaptionCase{"StoppedSaysNothing", DialogueState::Stopped, 0, ""},
                                           CaptionCase{"HandshakeBeforeItsFirstPoll",
                                                       DialogueState::Handshaking, 0, "初期化中 1秒"},
                                           CaptionCase{"HandshakeCountsFiveSecondsAPoll",
                                                       DialogueState::Handshaking, 3, "初期化中 15秒"},
                                           CaptionCase{"Ready", DialogueState::Ready, 2, "対局開始"},
                                           CaptionCase{"Failed", DialogueState::Failed, 10, "停止 対局不可"},
                                           CaptionCase{"WaitingSaysNothing", DialogueState::Waiting, 2, ""},
                                           CaptionCase{"ThinkingSaysNothing", DialogueState::Thinking, 2,
                                                       ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DialogueTest, AGameTakesTheDialogueThroughItsStatesAndTheHostHearsEachCaptionOnce) {
    EXPECT_EQ(dialogue.state(), DialogueState::Stopped);
    startEngine({"expect usi", "say usiok", "touch usiok", "expect isready", "say readyok", "touch readyok",
                 "expect go", "say bestmove 2g2f", "touch answered", "expect quit"});
    EXPECT_EQ(dialogue.state(), DialogueState::Handshaking);
    ASSERT_TRUE(engine->waitForFile("usiok"));
    dialogue.handshakeTick();
    EXPECT_EQ(dialogue.state(), DialogueState::Handshaking);
    ASSERT_TRUE(engine->waitForFile("readyok"));
    dialogue.handshakeTick();
    EXPECT_EQ(dialogue.state(), DialogueState::Ready);
    EXPECT_FALSE(dialogue.awaitsOutput()) << "the handshake is polled by its timer";
    dialogue.statusPanelClicked();
    EXPECT_EQ(dialogue.state(), DialogueState::Waiting) << "the human, sente, moves first";
    EXPECT_FALSE(dialogue.awaitsOutput());
    requestMove();
    EXPECT_EQ(dialogue.state(), DialogueState::Thinking);
    EXPECT_TRUE(dialogue.awaitsOutput());
    ASSERT_TRUE(engine->waitForFile("answered"));
    ASSERT_TRUE(pollAnswer());
    EXPECT_EQ(dialogue.state(), DialogueState::Waiting);
    EXPECT_FALSE(dialogue.awaitsOutput());
    dialogue.quit();
    EXPECT_EQ(dialogue.state(), DialogueState::Stopped);
    // Each caption reaches the host once. The Waiting, Thinking and Stopped states all show the
    // empty caption, which is heard a single time.
    EXPECT_EQ(host.captions,
              (std::vector<std::string>{"初期化中 1秒", "初期化中 5秒", "初期化中 10秒", "対局開始", ""}));
}

TEST_F(DialogueTest, AFailedHandshakeStaysFailedPastTheEngineEndUntilThePanelIsClicked) {
    setup.path = "/nonexistent/engine";
    dialogue.start(setup);
    dialogue.handshakeTick(); // the engine never ran: the handshake fails and the engine is ended
    EXPECT_EQ(dialogue.state(), DialogueState::Failed);
    EXPECT_EQ(dialogue.caption(), "停止 対局不可");
    dialogue.statusPanelClicked();
    EXPECT_EQ(dialogue.state(), DialogueState::Stopped);
    EXPECT_EQ(host.captions.back(), "");
}

// ---- The game: panel click, move request, answer -----------------------------------------------

TEST_F(DialogueTest, GoLineCarriesTheTimesItIsGivenAndLeavesTheClockAlone) {
    startEngine({"expect go", "touch got-go", "expect quit"});
    GoTimes times = fullTimes();
    // Only sente's time changes. The go line below shows 3599000 for btime and an unchanged
    // 3600000 for wtime.
    times.mainMs[SENTE] = 3599000; // the human, sente, has used a second
    // Set beforehand to show that a move request clears the received log.
    log.receivedLog = {"old"};
    requestMove(times);

    const std::string go = "go btime 3599000 wtime 3600000 byoyomi 10000";
    EXPECT_EQ(log.sentBlock, (TextLines{START_LINE, go}));
    EXPECT_TRUE(log.receivedLog.empty());
    EXPECT_FALSE(host.timer(Timer::Clock)) << "the clock is the course of the game's";
    ASSERT_TRUE(engine->waitForFile("got-go"));
    // The position line and the go line reach the engine together after the handshake's "usi".
    EXPECT_EQ(engine->inputLog(), "usi\n" + START_LINE + "\n" + go + "\n");
}

// USI gives either a byoyomi or the increments: the byoyomi when the engine has one or nobody has
// an increment, else both increments, which swap with the main times for engines that read them
// swapped.
TEST(GoLine, ByoyomiOrIncrementsInEitherFieldOrder) {
    struct Case {
        const char* name;
        int senteInc, goteInc, byoyomi;
        bool swapped;
        const char* line;
    };
    // Swapping exchanges the two main times and also the two increments, as in binc 3000 winc
    // 5000. With no increments and no byoyomi, "byoyomi 0" is still sent. One non-zero increment
    // sends both, the other as 0.
    const Case cases[] = {
        {"byoyomi only", 0, 0, 10000, false, "go btime 600000 wtime 2000 byoyomi 10000"},
        {"byoyomi only, swapped", 0, 0, 10000, true, "go btime 2000 wtime 600000 byoyomi 10000"},
        {"nothing but main time", 0, 0, 0, false, "go btime 600000 wtime 2000 byoyomi 0"},
        {"increments", 5000, 3000, 0, false, "go btime 600000 wtime 2000 binc 5000 winc 3000"},
        {"increments, swapped", 5000, 3000, 0, true, "go btime 2000 wtime 600000 binc 3000 winc 5000"},
        {"one side's increment", 0, 3000, 0, false, "go btime 600000 wtime 2000 binc 0 winc 3000"},
        {"the engine's byoyomi wins over increments", 5000, 3000, 10000, false,
         "go btime 600000 wtime 2000 byoyomi 10000"},
    };
    for (const Case& c : cases) {
        GoTimes times;
        times.mainMs[SENTE] = 600000;
        times.mainMs[GOTE] = 2000;
        times.incrementMs[SENTE] = c.senteInc;
        times.incrementMs[GOTE] = c.goteInc;
        times.byoyomiMs = c.byoyomi;
        EXPECT_EQ(goLine(times, c.swapped), c.line) << c.name;
    }
}

// A fixed search in place of the clock's times, for engines that take "go depth" and "go nodes".
TEST(GoLine, FixedDepthOrNodesReplaceTheTimes) {
    // The fields are the times, then depth and nodes. Zero in both leaves the times in charge.
    GoLimits limits{fullTimes(), 0, 0};
    EXPECT_EQ(goLine(limits, false), "go btime 3600000 wtime 3600000 byoyomi 10000");
    limits.depth = 3;
    // With a fixed search the swapped flag has no effect, since no times are sent.
    EXPECT_EQ(goLine(limits, true), "go depth 3");
    limits.nodes = 5000;
    EXPECT_EQ(goLine(limits, false), "go depth 3 nodes 5000");
    limits.depth = 0;
    EXPECT_EQ(goLine(limits, false), "go nodes 5000");
}

TEST(PositionCommand, StartAndMovesInUsi) {
    const std::string start = "lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1";
    EXPECT_EQ(positionCommand(start, {}), "position sfen " + start);
    // {3,3} to {3,4} becomes "3c3d": the second number becomes a rank letter. The third argument
    // true adds the promotion '+'. The pawn drop on {5,5} becomes "P*5e".
    const Move moves[] = {Move::boardMove({3, 3}, {3, 4}), Move::boardMove({8, 8}, {2, 2}, true),
                          Move::drop(PieceKind::Pawn, {5, 5})};
    EXPECT_EQ(positionCommand(start, moves), "position sfen " + start + " moves 3c3d 8h2b+ P*5e");
}

struct TimeFieldCase {
    const char* name;
    const char* idName;
    TimeFieldOrder setting;
    bool swapped;
};
void PrintTo(const TimeFieldCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeFields : public DialogueTest, public ::testing::WithParamInterface<TimeFieldCase> {};

// The setting is stored before start, since the handshake is where the engine's name is read and
// the order is decided.
TEST_P(TimeFields, GoLineFollowsTheEnginesNameAndItsSetting) {
    const TimeFieldCase& c = GetParam();
    setup.timeFieldOrder = c.setting;
    startEngine({"expect usi", std::string("say id name ") + c.idName, "say usiok", "touch usiok",
                 "expect isready", "say readyok", "touch readyok", "expect quit"});
    ASSERT_TRUE(engine->waitForFile("usiok"));
    dialogue.handshakeTick();
    ASSERT_TRUE(engine->waitForFile("readyok"));
    dialogue.handshakeTick();
    ASSERT_EQ(dialogue.caption(), "対局開始");
    EXPECT_EQ(dialogue.engineName(), c.idName);
    // The note about the swap is logged only when the fields will be swapped.
    EXPECT_EQ(logHas("（このエンジンは btime と wtime を逆に読むため、入れ替えて送ります）"), c.swapped);
    GoTimes times = fullTimes();
    times.mainMs[SENTE] = 600000; // the human, sente
    times.mainMs[GOTE] = 2000;    // the engine
    requestMove(times);
    EXPECT_EQ(log.sentBlock.back(), c.swapped ? "go btime 2000 wtime 600000 byoyomi 10000"
                                              : "go btime 600000 wtime 2000 byoyomi 10000");
}

// With Auto, only the "Fairy-Stockfish 11.1 LB 64" name is swapped. Standard and Swapped override
// the name either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeFields,
    ::testing::Values(
        TimeFieldCase{"Debian12FairyStockfish", "Fairy-Stockfish 11.1 LB 64", TimeFieldOrder::Auto, true},
        TimeFieldCase{"LaterFairyStockfish", "Fairy-Stockfish 14.0.1 LB", TimeFieldOrder::Auto, false},
        TimeFieldCase{"OtherEngine", "gpsshogi", TimeFieldOrder::Auto, false},
        TimeFieldCase{"SwitchedOffForAKnownEngine", "Fairy-Stockfish 11.1 LB 64", TimeFieldOrder::Standard,
                      false},
        TimeFieldCase{"SwitchedOnForAnyEngine", "gpsshogi", TimeFieldOrder::Swapped, true}),
    [](const auto& info) { return info.param.name; });

struct AnswerCase {
    const char* name;
    std::string output;
    std::string error;
    std::optional<std::string> move; // the answer's words, unchecked; nothing when none came
    std::string ponder;
    TextLines shown;
};
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class Answer : public DialogueTest, public ::testing::WithParamInterface<AnswerCase> {};

// Only standard output is searched for bestmove. Every complete line of the poll is logged,
// whether or not it is an answer.
TEST_P(Answer, FirstBestmoveLineOfThePollIsTheAnswer) {
    const AnswerCase& c = GetParam();
    std::vector<std::string> script = {"expect go"};
    if (!c.output.empty()) script.push_back("raw " + c.output);
    if (!c.error.empty()) script.push_back("err " + c.error);
    script.insert(script.end(), {"touch answered", "expect quit"});
    startEngine(script);
    requestMove();
    ASSERT_TRUE(engine->waitForFile("answered"));
    const bool answered = pollAnswer();

    ASSERT_EQ(answered, c.move.has_value());
    if (answered) {
        EXPECT_EQ(answer->move, *c.move);
        EXPECT_EQ(answer->ponder, c.ponder);
    }
    EXPECT_EQ(dialogue.state(), answered ? DialogueState::Waiting : DialogueState::Thinking);
    EXPECT_EQ(log.lastPoll, c.shown);
    EXPECT_EQ(log.receivedLog, c.shown);
}

// A second bestmove stays only in the log. "bestmov" is no answer, and " info" keeps its leading
// blank. Binary bytes form their own line, with the CRLF removed. A bestmove on the error stream
// is only shown. With nothing read, the dialogue stays Thinking.
INSTANTIATE_TEST_SUITE_P(
    Cases, Answer,
    ::testing::Values(
        AnswerCase{"InfoLinesThenTwoBestmoves",
                   "info depth 1\\ninfo depth 2\\nbestmove 7g7f\\nbestmove 3c3d\\n",
                   "",
                   "7g7f",
                   "",
                   {"info depth 1", "info depth 2", "bestmove 7g7f", "bestmove 3c3d"}},
        AnswerCase{"PonderTail",
                   "bestmove 2g2f ponder 8c8d\\r\\n",
                   "",
                   "2g2f",
                   "8c8d",
                   {"bestmove 2g2f ponder 8c8d"}},
        AnswerCase{"Drop", "bestmove P*5e\\r", "", "P*5e", "", {"bestmove P*5e"}},
        AnswerCase{"Resign", "bestmove resign\\n", "", "resign", "", {"bestmove resign"}},
        AnswerCase{"DeclaredWin", "bestmove win\\n", "", "win", "", {"bestmove win"}},
        AnswerCase{"UnreadableMoveGoesToTheCaller", "bestmove ??\\n", "", "??", "", {"bestmove ??"}},
        AnswerCase{"EmptyMoveGoesToTheCaller", "bestmove\\n", "", "", "", {"bestmove"}},
        AnswerCase{
            "NotQuiteBestmove", "bestmov 7g7f\\n info\\n", "", std::nullopt, "", {"bestmov 7g7f", " info"}},
        AnswerCase{"GarbageBeforeTheMove",
                   "\\x00\\x01\\xff\\xfe\\r\\nbestmove 7g7f\\n",
                   "",
                   "7g7f",
                   "",
                   {std::string("\0\x01\xff\xfe", 4), "bestmove 7g7f"}},
        AnswerCase{"OutputThenErrorBothShown",
                   "info depth 3\\n",
                   "bestmove 1a1b",
                   std::nullopt,
                   "",
                   {"info depth 3", "bestmove 1a1b"}},
        AnswerCase{"NothingYet", "", "", std::nullopt, "", {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DialogueTest, ABestmoveSplitBetweenTwoPollsIsJoined) {
    startEngine({"expect go", "raw info depth 1\\nbestm", "touch part1", "waitfile more", "raw ove 7g7f\\n",
                 "touch part2", "expect quit"});
    requestMove();
    ASSERT_TRUE(engine->waitForFile("part1"));
    EXPECT_FALSE(pollAnswer());
    // The unfinished "bestm" is held back, so the poll shows only the complete line.
    EXPECT_EQ(log.lastPoll, TextLines{"info depth 1"});
    engine->touch("more");
    ASSERT_TRUE(engine->waitForFile("part2"));
    ASSERT_TRUE(pollAnswer());
    EXPECT_EQ(answer->move, "7g7f");
    EXPECT_EQ(log.receivedLog, (TextLines{"info depth 1", "bestmove 7g7f"}));
}

TEST_F(DialogueTest, AnAnswerIsActedOnOnce) {
    startEngine({"expect go", "say bestmove 7g7f", "touch answered", "expect quit"});
    requestMove();
    ASSERT_TRUE(engine->waitForFile("answered"));
    ASSERT_TRUE(pollAnswer());
    EXPECT_EQ(answer->move, "7g7f");
    // The answer was used up by the first poll, and the engine writes nothing more.
    EXPECT_FALSE(pollAnswer());
}

// What a window watches: the engine's output and error descriptors become readable when it writes,
// and the dialogue reads and acts on it in one call; they are closed once the engine is ended.
TEST_F(DialogueTest, TheEnginesDescriptorsSignalItsAnswer) {
    startEngine({"expect go", "waitfile now", "say bestmove 7g7f", "expect quit"});
    const EngineProcess& channel = dialogue.channel();
    ASSERT_GE(channel.outputFd(), 0);
    ASSERT_GE(channel.errorFd(), 0);
    // (-1, -1) means the host watches no descriptors.
    EXPECT_EQ(host.watched, (std::pair{-1, -1}));
    requestMove();
    EXPECT_EQ(host.watched, (std::pair{channel.outputFd(), channel.errorFd()}));
    // Waits up to five seconds for the descriptor to become readable.
    const auto readable = [](int fd) {
        pollfd watched{fd, POLLIN, 0};
        return poll(&watched, 1, 5000) == 1;
    };
    engine->touch("now");
    ASSERT_TRUE(readable(channel.outputFd()));
    ASSERT_TRUE(pollAnswer());
    EXPECT_EQ(answer->move, "7g7f");
    // The watch is dropped as soon as the answer is taken, and set again by the next request.
    EXPECT_EQ(host.watched, (std::pair{-1, -1}));
    requestMove();
    EXPECT_NE(host.watched, (std::pair{-1, -1}));
    dialogue.quit();
    EXPECT_EQ(host.watched, (std::pair{-1, -1})) << "no watch outlives the descriptors";
    // After quit the channel reports both descriptors as closed.
    EXPECT_EQ(channel.outputFd(), -1);
    EXPECT_EQ(channel.errorFd(), -1);
}

TEST_F(DialogueTest, ATalkativeEnginesAnswerIsReadAtTheFirstPoll) {
    // About 240 KB of output comes before the answer, and one poll still reaches it.
    startEngine({"expect go", "fill 120000 i", "say ", "fill 120000 j", "say ", "say bestmove 7g7f",
                 "touch answered", "expect quit"});
    requestMove();
    ASSERT_TRUE(engine->waitForFile("answered"));
    ASSERT_TRUE(pollAnswer());
    EXPECT_EQ(answer->move, "7g7f");
}

TEST_F(DialogueTest, TheClocksLastLookWaitsBrieflyForAnAnswerOnItsWay) {
    startEngine({"expect go", "touch got-go", "waitfile late", "sleep 50", "say bestmove 7g7f", "expect go",
                 "touch got-go-again", "expect quit"});
    requestMove();
    ASSERT_TRUE(engine->waitForFile("got-go"));
    // The engine waits 50 ms after this before answering, so the answer lands during the grace.
    engine->touch("late");
    answer = dialogue.lastLookForAnswer();
    ASSERT_TRUE(answer) << "written 50 ms into the grace";
    EXPECT_EQ(answer->move, "7g7f");
    requestMove();
    ASSERT_TRUE(engine->waitForFile("got-go-again"));
    // This engine never answers the second go, so the grace runs out with nothing.
    EXPECT_FALSE(dialogue.lastLookForAnswer()) << "no answer within the grace";
}

struct ExitCase {
    const char* name;
    std::string exitCommand;
    std::string notice;
};
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineExit : public DialogueTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(EngineExit, InTheMiddleOfAGameIsWrittenIntoTheReceivedLog) {
    // The engine leaves the line "info dep" unfinished and then ends as the case says.
    startEngine({"expect go", "raw info depth 1\\ninfo dep", GetParam().exitCommand});
    requestMove();
    ASSERT_TRUE(waitUntil([&] {
        // No poll may produce an answer while the test waits for the exit notice.
        EXPECT_FALSE(pollAnswer());
        return logHas(GetParam().notice);
    }));
    // The unfinished line is logged as it stands, before the notice.
    EXPECT_EQ(log.receivedLog, (TextLines{"info depth 1", "info dep", GetParam().notice}));
    EXPECT_EQ(host.watched, (std::pair{-1, -1})) << "both streams ended: their descriptors are closed";
    dialogue.quit();
    // Quitting an engine that has already ended adds no second notice.
    EXPECT_EQ(log.receivedLog.back(), GetParam().notice) << "reported once";
    EXPECT_TRUE(noChildLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineExit,
    ::testing::Values(ExitCase{"ExitCode", "exit 3", "エンジンが終了しました（終了コード 3）"},
                      ExitCase{"Killed", "signal 9", "エンジンが異常終了しました（シグナル 9）"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DialogueTest, AnOverlongLineIsCutAndTheMoveAfterItStillArrives) {
    startEngine({"expect go", "fill 3000000 x", "say ", "say bestmove 7g7f", "expect quit"});
    requestMove();
    // Reads until an answer comes, however many polls that takes.
    answer = awaitBestmove(dialogue);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->move, "7g7f");
    const TextLines& received = log.receivedLog;
    std::size_t bytes = 0;
    for (const std::string& line : received) {
        EXPECT_LE(line.size(), LineAssembler::MAX_LINE);
        bytes += line.size();
    }
    // Under twice MAX_LINE in total shows that the rest of the 3,000,000 bytes was dropped, not
    // logged as further lines.
    EXPECT_LT(bytes, 2 * LineAssembler::MAX_LINE);
    // The overlong line is cut to exactly MAX_LINE bytes.
    EXPECT_EQ(received.front(), std::string(LineAssembler::MAX_LINE, 'x'));
    EXPECT_TRUE(logHas("（受信した 1 行が 65536 バイトを超えたため、超えた分を読み捨てました）"));
    EXPECT_TRUE(logHas("bestmove 7g7f"));
}

TEST_F(DialogueTest, ProcessEndSaysQuitAndLeavesNothingBehind) {
    const std::set<int> before = openDescriptors();
    startEngine({"expect quit", "exit 0"});
    dialogue.quit();
    EXPECT_EQ(log.sentBlock, TextLines{"quit"});
    // The engine received only the handshake's "usi" and the "quit".
    EXPECT_EQ(engine->inputLog(), "usi\nquit\n");
    EXPECT_EQ(log.receivedLog.back(), "エンジンが終了しました（終了コード 0）");
    // Compared with the descriptors open before the engine was started.
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(noChildLeft());
}

} // namespace
