// The study sessions against the scripted stand-in engine, for what real engines cannot be made
// to do: crash, stall, write nonsense or illegal lines, lack MultiPV, answer go mate in each way.
// The sessions' clock is the test's: deadlines pass when the test moves it.

#include "game/Sfen.h"
#include "study/AnalysisSession.h"
#include "study/GameAnalysis.h"
#include "study/MateSearch.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace kesuramo {
namespace {

using namespace std::chrono_literals;
using testing::FakeEngine;
using testing::noChildLeft;
using testing::waitUntil;

std::vector<std::string> readyThen(std::vector<std::string> rest, bool multiPv = true) {
    std::vector<std::string> script = {"expect usi", "say id name Stand-in"};
    // Leaving this line out makes an engine without MultiPV, as SaysWhenTheEngineHasNoMultipv
    // needs.
    if (multiPv) script.push_back("say option name MultiPV type spin default 1 min 1 max 500");
    script.insert(script.end(), {"say usiok", "expect isready", "say readyok"});
    script.insert(script.end(), rest.begin(), rest.end());
    return script;
}

struct FakeClock {
    SteadyTime time = std::chrono::steady_clock::now();
    SteadyNow source() {
        // The returned function reads this clock's time through a captured pointer, so the
        // FakeClock must outlive every session given its source; the time changes only when a test
        // moves it.
        return [this] { return time; };
    }
};

// Reads the engine's output as it arrives until the condition holds.
bool runUntil(StudySession& session, const std::function<bool()>& condition) {
    return waitUntil([&] {
        session.pollOnce(20);
        return condition();
    });
}

EngineSetup setupOf(const FakeEngine& engine) {
    return {engine.enginePath().string(), {}, 0, TimeFieldOrder::Auto};
}

const char* const START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

TEST(AnalysisSession, KeepsLegalLinesByMultipvAndDropsAnIllegalOneWithANote) {
    // Multipv 2 arrives first and is legal; multipv 1 goes illegal at "pass" after 8h2b+; multipv
    // 3 plays 7g7f twice, which is illegal from its second move.
    FakeEngine engine(
        readyThen({"expect go", "say info depth 3 multipv 2 score cp -20 nodes 900 pv 2g2f 8c8d",
                   "say info depth 3 multipv 1 score cp 40 nodes 900 pv 7g7f 3c3d 8h2b+ pass 2b3a",
                   "say info depth 3 multipv 3 score cp 10 pv 7g7f 7g7f", "touch said", "expect quit"}));
    // Three lines, with an offer interval of 0.
    AnalysisSession session(setupOf(engine), {3, 0});
    ASSERT_TRUE(session.setPosition(START, {}));
    ASSERT_TRUE(
        runUntil(session, [&] { return engine.waitForFile("said", 0ms) && session.lines().size() == 2; }));
    // One more read, so a third line written last would show up if it were kept.
    session.pollOnce(20);
    EXPECT_EQ(session.lineCount(), 3);
    const std::vector<AnalysisLine>& lines = session.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].multipv, 1);
    EXPECT_EQ(lines[0].senteScore, (Score{Score::Kind::Centipawns, 40}));
    // The multipv 1 line is kept up to its last legal move, with "pass" and what follows cut off.
    EXPECT_EQ(lines[0].japanese, (std::vector<std::string>{"▲７六歩", "△３四歩", "▲２二角成"}));
    EXPECT_EQ(lines[1].nodes, 900);
    ASSERT_EQ(session.notes().size(), 1u);
    // The single note is about the dropped line and quotes its moves.
    EXPECT_NE(session.notes()[0].find("7g7f"), std::string::npos);
    session.end();
    EXPECT_TRUE(session.over());
    EXPECT_EQ(session.failure(), StudyFailure::None);
    EXPECT_NE(engine.inputLog().find("setoption name MultiPV value 3\n"), std::string::npos);
    // Ending while a search runs sends stop before quit.
    EXPECT_NE(engine.inputLog().find("go infinite\nstop\nquit\n"), std::string::npos);
}

TEST(AnalysisSession, TurnsGotesEvaluationToSentesSide) {
    FakeEngine engine(readyThen({"expect go", "say info depth 1 score cp 55 pv 3c3d", "expect quit"}));
    AnalysisSession session(setupOf(engine), {1, 0});
    ASSERT_TRUE(session.setPosition(START, {Move::boardMove({7, 7}, {7, 6})}));
    ASSERT_TRUE(runUntil(session, [&] { return !session.lines().empty(); }));
    // After 7g7f gote is to move, so the engine's cp 55 for gote becomes −55 from sente's side.
    EXPECT_EQ(session.lines()[0].senteScore, (Score{Score::Kind::Centipawns, -55}));
}

TEST(AnalysisSession, ANewPositionStopsTheSearchAndStartsTheNextOnceAnswered) {
    FakeEngine engine(
        readyThen({"expect go", "say info depth 1 score cp 1 pv 7g7f", "expect stop",
                   "say info depth 2 score cp 2 pv 7g7f", "touch stopped", "waitfile answer",
                   "say bestmove 7g7f", "expect go", "say info depth 1 score cp 3 pv 3c3d", "expect quit"}));
    AnalysisSession session(setupOf(engine), {1, 0});
    ASSERT_TRUE(session.setPosition(START, {}));
    ASSERT_TRUE(runUntil(session, [&] { return !session.lines().empty(); }));
    // A new position during a search sends stop first; the next go waits for the engine's
    // bestmove.
    ASSERT_TRUE(session.setPosition(START, {Move::boardMove({7, 7}, {7, 6})}));
    ASSERT_TRUE(runUntil(session, [&] { return engine.waitForFile("stopped", 0ms); }));
    session.pollOnce(50);
    EXPECT_FALSE(session.searching());
    // The late depth-2 line is not shown, and the lines are cleared as soon as the position
    // changes.
    EXPECT_TRUE(session.lines().empty()) << "the stopped search's lines belong to the old position";
    engine.touch("answer");
    ASSERT_TRUE(runUntil(session, [&] { return !session.lines().empty(); }));
    EXPECT_EQ(session.lines()[0].japanese, std::vector<std::string>{"△３四歩"});
    const std::string input = engine.inputLog();
    EXPECT_NE(input.find("go infinite\nstop\n"), std::string::npos);
    // The new position is sent with its move list, then the search starts again.
    EXPECT_NE(input.find("moves 7g7f\ngo infinite\n"), std::string::npos);
    // 3c3d is gote's move while sente is to move at the start, so the position is refused.
    EXPECT_FALSE(session.setPosition(START, {Move::boardMove({3, 3}, {3, 4})})) << "not sente's pawn";
}

TEST(AnalysisSession, OffersTheLinesAtMostOncePerInterval) {
    FakeClock clock;
    FakeEngine engine(readyThen({"expect go", "say info depth 1 score cp 1 pv 7g7f", "touch one",
                                 "waitfile more", "say info depth 2 score cp 2 pv 7g7f",
                                 "say info depth 3 score cp 3 pv 7g7f", "touch three", "expect quit"}));
    AnalysisSession session(setupOf(engine), {1, 250}, clock.source());
    ASSERT_TRUE(session.setPosition(START, {}));
    ASSERT_TRUE(runUntil(session, [&] { return !session.lines().empty(); }));
    // The first lines are offered at once; a second take with nothing new gives nothing.
    ASSERT_TRUE(session.takeLines());
    EXPECT_FALSE(session.takeLines()) << "nothing new";
    engine.touch("more");
    ASSERT_TRUE(runUntil(session, [&] { return session.lines()[0].depth == 3; }));
    // Depths 2 and 3 arrived with the clock standing still, inside the 250 ms since the last
    // offer.
    EXPECT_FALSE(session.takeLines()) << "too soon";
    // The next offer is due 250 ms after the last one, and the clock has not moved since.
    EXPECT_EQ(*session.nextDeadline(), clock.time + 250ms);
    clock.time += 250ms;
    const auto offered = session.takeLines();
    ASSERT_TRUE(offered);
    // One offer after the interval carries only the newest lines, so depth 2 is never offered.
    EXPECT_EQ((*offered)[0].depth, 3) << "the latest lines, the ones in between skipped";
}

TEST(AnalysisSession, SaysWhenTheEngineHasNoMultipv) {
    FakeEngine engine(readyThen({"expect quit"}, false));
    // Four lines are asked for, but the count drops to 1 and a note explains why.
    AnalysisSession session(setupOf(engine), {4, 0});
    ASSERT_TRUE(runUntil(session, [&] { return session.engineReady(); }));
    EXPECT_EQ(session.lineCount(), 1);
    ASSERT_EQ(session.notes().size(), 1u);
    EXPECT_NE(session.notes()[0].find("MultiPV"), std::string::npos);
    // No MultiPV option is sent to an engine that did not announce one.
    EXPECT_EQ(engine.inputLog().find("MultiPV"), std::string::npos);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> script;
    StudyFailure failure;
    std::chrono::milliseconds waited; // the clock moves on this much once the script has run
};

class AnalysisFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AnalysisFailure, EndsTheSessionWithTheReasonAndKeepsTheLines) {
    const FailureCase& c = GetParam();
    FakeClock clock;
    FakeEngine engine(c.script);
    // Two lines, no offer interval, and the test's clock.
    AnalysisSession session(setupOf(engine), {2, 0}, clock.source());
    session.start();
    ASSERT_TRUE(session.setPosition(START, {}));
    // Waits until the script has reached its "done" step.
    ASSERT_TRUE(runUntil(session, [&] { return engine.waitForFile("done", 0ms); }));
    // Without a clock wait, the failure must come from the engine itself (crash or nonsense), so
    // the session is read until it ends.
    if (c.waited == 0ms) {
        ASSERT_TRUE(runUntil(session, [&] { return session.over(); }));
    }
    session.pollOnce(50); // what the engine wrote last
    const size_t linesRead = session.lines().size();
    // In the stall cases, a ready engine is given a new position so the session sends stop and
    // waits for its answer; moving the clock by `waited` and calling tick() lets the session see
    // that deadline pass.
    if (c.waited > 0ms) {
        if (session.engineReady()) session.setPosition(START, {Move::boardMove({2, 7}, {2, 6})});
        clock.time += c.waited;
        session.tick();
    }
    ASSERT_TRUE(session.over());
    EXPECT_EQ(session.failure(), c.failure) << session.failureText();
    EXPECT_FALSE(session.failureText().empty());
    // A ready engine wrote one info line before "done"; an engine stuck in the handshake wrote
    // none.
    EXPECT_EQ(linesRead, session.engineReady() ? 1u : 0u);
    // Only checked without a clock wait, because in the stall cases the new position has cleared
    // the lines.
    if (c.waited == 0ms) {
        EXPECT_EQ(session.lines().size(), linesRead) << "what was read is kept";
    }
    // A failed session must stop watching the engine's descriptors and leave no child process.
    EXPECT_TRUE(session.watchedDescriptors().empty());
    EXPECT_TRUE(waitUntil(noChildLeft));
}

// Crash: "signal 9" kills the engine. NoAnswerToStop: it hangs after stop and 5000 ms pass.
// SilentHandshake: it never says usiok and 60000 ms pass. NonsenseLines: it writes NONSENSE_LIMIT
// unreadable lines at once.
INSTANTIATE_TEST_SUITE_P(
    Engines, AnalysisFailure,
    ::testing::Values(
        FailureCase{"Crash",
                    readyThen({"expect go", "say info depth 1 score cp 5 pv 7g7f", "touch done", "signal 9"}),
                    StudyFailure::EngineEnded, 0ms},
        FailureCase{"NoAnswerToStop",
                    readyThen({"expect go", "say info depth 1 score cp 5 pv 7g7f", "touch done", "hang"}),
                    StudyFailure::AnswerStalled, 5000ms},
        FailureCase{
            "SilentHandshake", {"expect usi", "touch done", "hang"}, StudyFailure::HandshakeStalled, 60000ms},
        FailureCase{"NonsenseLines",
                    readyThen({"expect go", "say info depth 1 score cp 5 pv 7g7f", "touch done",
                               std::string("raw ") +
                                   [] {
                                       // NONSENSE_LIMIT copies of "what?", each followed by a
                                       // backslash and an n written as text, all inside the one
                                       // "raw" script entry.
                                       std::string lines;
                                       for (int i = 0; i < StudySession::NONSENSE_LIMIT; ++i)
                                           lines += "what?\\n";
                                       return lines;
                                   }(),
                               "hang"}),
                    StudyFailure::Nonsense, 0ms}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StudySession, AProgramThatCannotStartIsAFailure) {
    // The program cannot be started, so start() alone ends the session, and the failure text names
    // the path.
    AnalysisSession session({"/nonexistent/engine", {}, 0, TimeFieldOrder::Auto}, {1, 0});
    session.start();
    EXPECT_TRUE(session.over());
    EXPECT_EQ(session.failure(), StudyFailure::CannotStart);
    EXPECT_NE(session.failureText().find("/nonexistent/engine"), std::string::npos);
}

struct MateCase {
    const char* name;
    std::vector<std::string> answer; // after "go mate"
    MateAnswer expected;
    // Number of moves in the checked line of the result.
    size_t moves;
};

class MateAnswers : public ::testing::TestWithParam<MateCase> {};

TEST_P(MateAnswers, ReadsEachKindOfAnswerAndChecksTheLine) {
    const MateCase& c = GetParam();
    std::vector<std::string> script = {"expect go"};
    script.insert(script.end(), c.answer.begin(), c.answer.end());
    script.push_back("expect quit");
    FakeEngine engine(readyThen(script));
    // The one-move-mate position, with 1000 as the "go mate" value, as the input log must show.
    MateSearch search(setupOf(engine), *readSfen("4k4/9/4P4/9/9/9/9/9/4K4 b G 1").position, 1000);
    ASSERT_TRUE(runUntil(search, [&] { return search.over(); }));
    ASSERT_TRUE(search.result());
    EXPECT_EQ(search.result()->answer, c.expected) << search.result()->detail;
    EXPECT_EQ(search.result()->line.moves.size(), c.moves);
    EXPECT_NE(engine.inputLog().find("go mate 1000\n"), std::string::npos);
}

// Checkmate G*5b is a real mate, so Mate with one move; "checkmate G*4b" is not a mate, so Failed,
// with the one-move line still kept. ChessWay shows an engine with no checkmate answer reporting
// "score mate 1" with its line before bestmove; the earlier cp 900 line does not count. Without
// any mate score, the chess-style answer is read as NoMate.
INSTANTIATE_TEST_SUITE_P(
    Engines, MateAnswers,
    ::testing::Values(MateCase{"Checkmate", {"say checkmate G*5b"}, MateAnswer::Mate, 1},
                      MateCase{"Nomate", {"say checkmate nomate"}, MateAnswer::NoMate, 0},
                      MateCase{"Timeout", {"say checkmate timeout"}, MateAnswer::Timeout, 0},
                      MateCase{
                          "NotImplemented", {"say checkmate notimplemented"}, MateAnswer::NotImplemented, 0},
                      MateCase{"CheckmateThatIsNoMate", {"say checkmate G*4b"}, MateAnswer::Failed, 1},
                      MateCase{"ChessWay",
                               {"say info depth 1 score cp 900 pv G*4b",
                                "say info depth 2 score mate 1 pv G*5b", "say bestmove G*5b"},
                               MateAnswer::Mate,
                               1},
                      MateCase{"ChessWayWithoutMate",
                               {"say info depth 9 score cp 900 pv G*4b", "say bestmove G*4b"},
                               MateAnswer::NoMate,
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MateSearch, StopsAnEngineThatDoesNotStopByItselfAndSaysTimeout) {
    FakeClock clock;
    FakeEngine engine(readyThen({"expect go", "say info depth 9 score cp 900 pv G*4b", "touch searching",
                                 "expect stop", "say bestmove G*4b", "expect quit"}));
    // 3000 is the search's time limit on the test's clock.
    MateSearch search(setupOf(engine), *readSfen("4k4/9/4P4/9/9/9/9/9/4K4 b G 1").position, 3000,
                      clock.source());
    ASSERT_TRUE(runUntil(search, [&] { return engine.waitForFile("searching", 0ms); }));
    // Moving past the limit plus the grace time makes the session send stop; the bestmove that
    // answers it is read as Timeout.
    clock.time += 3000ms + std::chrono::milliseconds(MateSearch::ANSWER_GRACE_MS);
    ASSERT_TRUE(runUntil(search, [&] { return search.over(); }));
    EXPECT_EQ(search.result()->answer, MateAnswer::Timeout);
}

TEST(GameAnalysis, AStalledEngineEndsTheAnalysisKeepingTheMovesJudged) {
    FakeClock clock;
    // The first two searches answer: 2g2f at +50 for sente at the start, and 3c3d at cp 600 for
    // gote after 7g7f; the third search hangs even after stop.
    FakeEngine engine(readyThen({"expect go", "say info depth 1 score cp 50 pv 2g2f", "say bestmove 2g2f",
                                 "expect go", "say info depth 1 score cp 600 pv 3c3d", "say bestmove 3c3d",
                                 "expect go", "touch third", "expect stop", "touch stopped", "hang"}));
    Record record;
    record.addMove(Move::boardMove({7, 7}, {7, 6}));
    record.addMove(Move::boardMove({4, 1}, {4, 2}));
    record.addMove(Move::boardMove({2, 7}, {2, 6}));
    GameAnalysisSettings settings;
    settings.movetimeMs = 100;
    GameAnalysis analysis(setupOf(engine), record, settings, clock.source());
    ASSERT_TRUE(runUntil(analysis, [&] { return engine.waitForFile("third", 0ms); }));
    // Well past the 100 ms move time, so tick() sends stop to the third search.
    clock.time += 2100ms;
    analysis.tick();
    ASSERT_TRUE(engine.waitForFile("stopped"));
    // No bestmove follows stop within STOP_WAIT_MS, so the next tick ends the analysis as
    // AnswerStalled.
    clock.time += std::chrono::milliseconds(StudySession::STOP_WAIT_MS);
    analysis.tick();
    ASSERT_TRUE(analysis.over());
    EXPECT_EQ(analysis.failure(), StudyFailure::AnswerStalled);
    EXPECT_FALSE(analysis.complete());
    ASSERT_EQ(analysis.judgements().size(), 1u);
    // The loss traced: +50 before the move, and gote's 600 after it is −600 for sente, so 50 −
    // (−600) = 650, which falls in Bad under the default thresholds.
    EXPECT_EQ(analysis.judgements()[0].loss, 650); // +50 for sente before, -600 after
    EXPECT_EQ(analysis.judgements()[0].label, MoveLabel::Bad);
    // Four positions for three moves; two were answered before the stall.
    EXPECT_EQ(analysis.progress().done, 2);
    EXPECT_EQ(analysis.progress().total, 4);
    Record written = analysis.record();
    written.goToPly(1);
    EXPECT_NE(written.current().comment.find("悪手"), std::string::npos);
    EXPECT_EQ(written.current().evaluation->value, -600);
    written.goToPly(2);
    // Ply 2 is not judged, because the third position never got an answer.
    EXPECT_TRUE(written.current().comment.empty());
}

TEST(GameAnalysis, AMoveFromTheEnginesBookIsNotJudgedWithoutItsEvaluation) {
    // The first search answers bestmove with no info line, so the start position has no
    // evaluation.
    FakeEngine engine(
        readyThen({"expect go", "say bestmove 2g2f", "expect go", "say info depth 1 score cp 900 pv 3c3d",
                   "say bestmove 3c3d", "expect quit"}));
    Record record;
    record.addMove(Move::boardMove({7, 7}, {7, 6}));
    GameAnalysis analysis(setupOf(engine), record, {});
    ASSERT_TRUE(runUntil(analysis, [&] { return analysis.over(); }));
    ASSERT_TRUE(analysis.complete()) << analysis.failureText();
    // Without the evaluation before the move, no label can be given, and a note records this.
    EXPECT_EQ(analysis.judgements()[0].label, MoveLabel::None);
    EXPECT_EQ(analysis.notes().size(), 1u);
    Record written = analysis.record();
    written.goToPly(1);
    // The comment still names the best move but carries no loss or label; the evaluation after
    // 7g7f is gote's 900, so −900 for sente.
    EXPECT_EQ(written.current().comment, "最善手 ▲２六歩");
    EXPECT_EQ(written.current().evaluation->value, -900);
}

TEST(GameAnalysis, AnalysingAgainReplacesItsOwnLineAndKeepsThePlayers) {
    FakeEngine engine(
        readyThen({"expect go", "say info depth 1 score cp 50 pv 2g2f", "say bestmove 2g2f", "expect go",
                   "say info depth 1 score cp 700 pv 3c3d", "say bestmove 3c3d", "expect quit"}));
    Record record;
    record.addMove(Move::boardMove({7, 7}, {7, 6}));
    // The player's note, then what an analysis at other thresholds wrote before.
    record.setComment("角道を開ける\n疑問手（損失 750） 最善手 ▲２六歩 評価値 +50\n悪手でもない");
    // Default settings, so the default loss thresholds.
    GameAnalysis analysis(setupOf(engine), record, {});
    ASSERT_TRUE(runUntil(analysis, [&] { return analysis.over(); }));
    ASSERT_TRUE(analysis.complete()) << analysis.failureText();
    Record written = analysis.record();
    written.goToPly(1);
    // The earlier analysis line is removed and the player's lines keep their order; the new line
    // goes last, and its loss of 50 − (−700) = 750 is now 悪手 under the defaults.
    const std::string expected = "角道を開ける\n悪手でもない\n悪手（損失 750） 最善手 ▲２六歩 評価値 +50";
    EXPECT_EQ(written.current().comment, expected);
    EXPECT_EQ(analysis.judgements()[0].comment, expected);
    // The judgement carries the same evaluation that was written to the record.
    EXPECT_EQ(analysis.judgements()[0].evaluation, written.current().evaluation);
}

TEST(GameAnalysis, TellsItsOwnCommentLinesFromThePlayers) {
    struct Row {
        const char* line;
        bool analysis;
    };
    // Only lines in the shape the analysis writes count as its own; prose that merely contains 最善手
    // or 評価値, a bare label, or an empty line belongs to the player.
    for (const Row& row : {
             Row{"大悪手（損失 2109） 最善手 △２二銀 評価値 +230", true},
             Row{"最善手 ▲２六歩", true},
             Row{"最善手 ▲７六歩 評価値 ▲詰み 5手", true},
             Row{"評価値 △詰み", true},
             Row{"疑問手（損失 300） 評価値 -45", true},
             Row{"最善手は▲２六歩だった", false},
             Row{"評価値 +50 くらいか", false},
             Row{"悪手", false},
             Row{"", false},
         })
        EXPECT_EQ(isAnalysisLine(row.line), row.analysis) << row.line;
    // An empty analysis line removes the old one, here leaving an empty comment; an empty comment
    // simply gets the line.
    EXPECT_EQ(withAnalysisLine("最善手 ▲２六歩", ""), "");
    EXPECT_EQ(withAnalysisLine("", "評価値 +1"), "評価値 +1");
}

TEST(GameAnalysis, LossesAreCappedAndMatesCountAsTheCap) {
    struct Row {
        Score score;
        int value;
    };
    // Centipawns pass through up to ±LOSS_CAP and are clamped beyond it; a mate counts as the cap
    // with its sign, and a mate of 0 takes its sign from the third field.
    for (const Row& row :
         {Row{{Score::Kind::Centipawns, 120}, 120}, Row{{Score::Kind::Centipawns, -5000}, -LOSS_CAP},
          Row{{Score::Kind::Mate, 5}, LOSS_CAP}, Row{{Score::Kind::Mate, -3}, -LOSS_CAP},
          Row{{Score::Kind::Mate, 0, -1}, -LOSS_CAP}, Row{{Score::Kind::Mate, 0, 1}, LOSS_CAP}})
        EXPECT_EQ(lossValue(row.score), row.value) << row.score.value;
    const LossThresholds defaults;
    // Thresholds are inclusive lower bounds: 299 gets no label, while 300, 600 and 1000 reach
    // Dubious, Bad and Blunder under the defaults.
    EXPECT_EQ(labelOf(299, defaults), MoveLabel::None);
    EXPECT_EQ(labelOf(300, defaults), MoveLabel::Dubious);
    EXPECT_EQ(labelOf(600, defaults), MoveLabel::Bad);
    EXPECT_EQ(labelOf(1000, defaults), MoveLabel::Blunder);
    // Under {100, 200, 400}, 150 is Dubious and 400 is already Blunder.
    const LossThresholds strict{100, 200, 400};
    EXPECT_EQ(labelOf(150, strict), MoveLabel::Dubious);
    EXPECT_EQ(labelOf(400, strict), MoveLabel::Blunder);
    // Thresholds that do not rise in order, or that start at 0, are not usable.
    EXPECT_FALSE((LossThresholds{300, 200, 400}.usable()));
    EXPECT_FALSE((LossThresholds{0, 200, 400}.usable()));
}

} // namespace
} // namespace kesuramo
