// The study sessions against Debian's engines: fairy-stockfish declares MultiPV and answers go
// mate the chess way; gpsusi has no MultiPV (and takes many seconds to start, so it is met once).

#include "game/Sfen.h"
#include "records/RecordFiles.h"
#include "study/AnalysisSession.h"
#include "study/GameAnalysis.h"
#include "study/MateSearch.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace kesuramo {
namespace {

using namespace std::chrono_literals;
using testing::noChildLeft;
using testing::waitUntil;

// Paths of the binaries installed by Debian's packages; these tests need both engines present.
const EngineSetup FAIRY{"/usr/games/fairy-stockfish", {}, 0, TimeFieldOrder::Auto};
const EngineSetup GPS{"/usr/games/gpsusi", {}, 0, TimeFieldOrder::Auto};

// Each check first lets the session read what the engine has written, then tests the condition;
// the 60-second default leaves room for slow engine starts.
bool runUntil(StudySession& session, const std::function<bool()>& condition,
              std::chrono::milliseconds deadline = 60s) {
    return waitUntil(
        [&] {
            session.pollOnce(50);
            return condition();
        },
        deadline);
}

TEST(RealEngineStudy, FairyStockfishGivesThreeLinesAndFollowsTheShownPosition) {
    // Asks for three lines ({lines, offer interval in ms}, as in StudySessionTest's interval
    // test).
    AnalysisSession session(FAIRY, {3, 100});
    ASSERT_TRUE(session.setPosition(HIRATE_SFEN, {}));
    ASSERT_TRUE(runUntil(session, [&] {
        // Waiting for depth 3 on the third line lets the engine get past its first shallow output
        // before the lines are checked.
        return session.lines().size() == 3 && session.lines()[2].depth >= 3;
    })) << session.failureText();
    EXPECT_EQ(session.lineCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const AnalysisLine& line = session.lines()[static_cast<size_t>(i)];
        // Lines are ordered by their multipv number, 1 first.
        EXPECT_EQ(line.multipv, i + 1);
        ASSERT_FALSE(line.japanese.empty());
        EXPECT_TRUE(line.japanese[0].starts_with("▲")) << line.japanese[0];
        EXPECT_TRUE(line.senteScore);
    }
    // MultiPV lines must begin with different moves.
    EXPECT_NE(session.lines()[0].moves[0], session.lines()[1].moves[0]) << "three different first moves";

    // After 7g7f gote is to move, so the lines now begin with gote's mark.
    ASSERT_TRUE(session.setPosition(HIRATE_SFEN, {Move::boardMove({7, 7}, {7, 6})}));
    ASSERT_TRUE(runUntil(session, [&] { return session.lines().size() == 3; })) << session.failureText();
    EXPECT_TRUE(session.lines()[0].japanese[0].starts_with("△")) << "gote's moves now";
    EXPECT_TRUE(session.notes().empty()) << session.notes()[0];
    session.end();
    EXPECT_EQ(session.failure(), StudyFailure::None);
    // The engine process must be gone after end().
    EXPECT_TRUE(waitUntil(noChildLeft));
}

TEST(RealEngineStudy, GpsusiHasNoMultipvAndSaysSo) {
    AnalysisSession session(GPS, {3, 100});
    ASSERT_TRUE(session.setPosition(HIRATE_SFEN, {}));
    // Waiting for over() as well ends the wait when the engine fails instead of becoming ready.
    ASSERT_TRUE(runUntil(session, [&] { return session.engineReady() || session.over(); }))
        << session.failureText();
    // Three lines were asked for, but without MultiPV the session falls back to one and leaves a
    // note saying so.
    EXPECT_EQ(session.lineCount(), 1);
    ASSERT_FALSE(session.notes().empty());
    EXPECT_NE(session.notes()[0].find("MultiPV"), std::string::npos);
    session.end();
    EXPECT_EQ(session.failure(), StudyFailure::None);
    EXPECT_TRUE(waitUntil(noChildLeft));
}

struct TsumeCase {
    const char* name;
    EngineSetup engine;
    const char* sfen;
    // The number of moves the mate line must have.
    size_t length;
};

class RealMateSearch : public ::testing::TestWithParam<TsumeCase> {};

TEST_P(RealMateSearch, FindsACheckedMate) {
    const TsumeCase& c = GetParam();
    // The 5000 is the value sent with "go mate", as StudySessionTest's "go mate 1000" shows.
    MateSearch search(c.engine, *readSfen(c.sfen).position, 5000);
    ASSERT_TRUE(runUntil(search, [&] { return search.over(); }));
    ASSERT_TRUE(search.result());
    EXPECT_EQ(search.result()->answer, MateAnswer::Mate) << search.result()->detail << search.failureText();
    EXPECT_EQ(search.result()->line.moves.size(), c.length);
}

// The two positions are the one-move and three-move mates of StudyLineTest (G*5b; R*1b 1a2a S*3b),
// and each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Tsume, RealMateSearch,
    ::testing::Values(TsumeCase{"FairyOneMove", FAIRY, "4k4/9/4P4/9/9/9/9/9/4K4 b G 1", 1},
                      TsumeCase{"FairyThreeMoves", FAIRY, "8k/9/8P/9/9/9/9/9/4K4 b RS 1", 3}),
    [](const auto& info) { return std::string(info.param.name); });

Record blunderGame() {
    RecordReading reading = readRecordFile(KESURAMO_STUDY_FIXTURES "/blunder.usi");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(reading.record) << reading.error;
    return *reading.record;
}

TEST(RealEngineStudy, WholeGameAnalysisLabelsTheBlunderAndCommentsEveryMove) {
    GameAnalysisSettings settings;
    settings.depth = 5;
    GameAnalysis analysis(FAIRY, blunderGame(), settings);
    ASSERT_TRUE(runUntil(analysis, [&] { return analysis.over(); }));
    ASSERT_TRUE(analysis.complete()) << analysis.failureText();
    // One judgement per move of the fixture game: six moves, three by each side.
    ASSERT_EQ(analysis.judgements().size(), 6u);
    // 9c9d leaves the bishop on 2b to the horse: gote is a bishop down at once.
    EXPECT_EQ(analysis.judgements()[3].label, MoveLabel::Blunder) << analysis.judgements()[3].loss;
    EXPECT_EQ(analysis.judgements()[3].mover, Side::Gote);
    EXPECT_GE(analysis.summary(Side::Gote).labels[static_cast<size_t>(MoveLabel::Blunder)], 1);
    EXPECT_EQ(analysis.summary(Side::Sente).moves, 3);
    Record record = analysis.record();
    // Every move of the main line must get a comment naming the best move (最善手) and an evaluation
    // with a best line.
    record.showMainLine();
    while (record.goForward()) {
        EXPECT_NE(record.current().comment.find("最善手"), std::string::npos) << record.ply();
        ASSERT_TRUE(record.current().evaluation) << record.ply();
        EXPECT_FALSE(record.current().evaluation->bestLine.empty());
    }
    // Ply 4 is the fourth move, judgements()[3], so its comment opens with the blunder label.
    record.goToPly(4);
    EXPECT_TRUE(record.current().comment.starts_with("大悪手")) << record.current().comment;
    EXPECT_TRUE(waitUntil(noChildLeft));
}

TEST(RealEngineStudy, CancellingKeepsWhatWasDoneAndEndsTheEngine) {
    GameAnalysisSettings settings;
    // A fixed 300 ms per position, so the first judgement arrives early and the cancel falls in
    // the middle of the game.
    settings.movetimeMs = 300;
    GameAnalysis analysis(FAIRY, blunderGame(), settings);
    ASSERT_TRUE(runUntil(analysis, [&] { return analysis.judgements().size() == 1; }))
        << analysis.failureText();
    analysis.cancel();
    // Cancelling ends the analysis at once, counts as no failure, and keeps the one judgement
    // made.
    EXPECT_TRUE(analysis.over());
    EXPECT_FALSE(analysis.complete());
    EXPECT_EQ(analysis.failure(), StudyFailure::None);
    EXPECT_EQ(analysis.judgements().size(), 1u);
    Record record = analysis.record();
    // Only the judged first move has a comment written; the second is left untouched.
    record.goToPly(1);
    EXPECT_FALSE(record.current().comment.empty());
    record.goToPly(2);
    EXPECT_TRUE(record.current().comment.empty());
    EXPECT_TRUE(waitUntil(noChildLeft));
}

} // namespace
} // namespace kesuramo
