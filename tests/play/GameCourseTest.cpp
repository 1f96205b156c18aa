// The course of a game without a board: two humans driven by the test for the rules' endings, the
// stand-in engine for each way an engine loses, and fairy-stockfish against gpsusi for a whole
// game. Deadlines run on a clock the test moves; the engines' output arrives in real time.

#include "play/GameCourse.h"

#include "game/Notation.h"
#include "play/GameRecord.h"
#include "play/HumanPlayer.h"
#include "play/OpeningPlayer.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace kesuramo;
using namespace kesuramo::testing;
using namespace std::chrono_literals;

namespace {

const char* const FAIRY_STOCKFISH = "/usr/games/fairy-stockfish";
const char* const GPSUSI = "/usr/games/gpsusi";

PlayerFactory humanFactory(const std::string& name) {
    return [name] { return std::make_unique<HumanPlayer>(name); };
}

PlayerFactory engineAt(const std::string& path) {
    EngineSetup setup;
    setup.path = path;
    return engineFactory(setup);
}

// Ten seconds a move, nothing else, for both sides.
GameSetup setupFrom(const std::string& sfen = HIRATE_SFEN) {
    GameSetup setup;
    setup.startSfen = sfen;
    for (const int side : {SENTE, GOTE}) setup.limits[side].time = {0, 10000, 0};
    return setup;
}

Move usiMove(const std::string& text) {
    const MoveReading reading = readUsiMove(text);
    EXPECT_TRUE(reading.move) << text;
    return reading.move.value_or(Move{});
}

// The course with its clock on a time the test moves.
class Course {
  public:
    Course(PlayerFactory sente, PlayerFactory gote, GameSetup setup)
        : course(std::move(sente), std::move(gote), std::move(setup), [this] { return now; }) {}

    HumanPlayer& human(int side) { return dynamic_cast<HumanPlayer&>(course.player(side)); }
    EnginePlayer& engine(int side) { return dynamic_cast<EnginePlayer&>(course.player(side)); }

    // Reads the players' output as it arrives, the clock standing, until the phase is reached.
    bool runUntil(CoursePhase phase, std::chrono::milliseconds deadline = 20s) {
        return waitUntil(
            [&] {
                course.pollOnce(20);
                return course.phase() >= phase;
            },
            deadline);
    }
    // Reads the players' output, the clock standing, until the engine has made the file.
    bool runUntilFile(const FakeEngine& engine, const std::string& name) {
        return waitUntil([&] {
            course.pollOnce(20);
            return std::filesystem::exists(engine.folder() / name);
        });
    }
    // The clock moves on, and the course looks once.
    void after(std::chrono::milliseconds time) {
        now += time;
        course.pollOnce(0);
    }

    const GameResult& result() const { return course.outcome().result; }
    const Record& record() const { return course.outcome().record; }

    std::chrono::steady_clock::time_point now{};
    GameCourse course;
};

// ---- Two humans: the rules' endings ----------------------------------------------------------

struct RuleCase {
    const char* name;
    const char* sfen;
    std::vector<std::string> answers; // USI moves, "resign" or "declare", by the side to move
    int maxMoves;
    int winner;
    GameEndReason reason;
    RecordEnding ending;
    size_t recordedMoves;
};
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class RuleEnding : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleEnding, EndsTheGameWithItsWinnerAndTheRecordSaysTheSame) {
    const RuleCase& c = GetParam();
    GameSetup setup = setupFrom(c.sfen);
    setup.maxMoves = c.maxMoves;
    Course game(humanFactory("先手"), humanFactory("後手"), setup);
    game.course.start();
    ASSERT_EQ(game.course.phase(), CoursePhase::Playing) << "humans are ready at once";
    for (const std::string& answer : c.answers) {
        ASSERT_EQ(game.course.phase(), CoursePhase::Playing) << "before " << answer;
        HumanPlayer& mover = game.human(tebanOf(game.course.position().sideToMove()));
        ASSERT_TRUE(answer == "resign"    ? mover.resign()
                    : answer == "declare" ? mover.declare()
                                          : mover.play(usiMove(answer)))
            << answer;
    }
    EXPECT_EQ(game.course.phase(), CoursePhase::Over);
    EXPECT_EQ(game.result().winner, c.winner);
    EXPECT_EQ(game.result().reason, c.reason);
    EXPECT_EQ(game.record().ending, c.ending);
    EXPECT_EQ(winner(game.record()), c.winner) << "the record's ending names the same winner";
    EXPECT_EQ(game.record().mainLineLength(), c.recordedMoves);
    EXPECT_EQ(game.course.outcome().moves.size(), c.recordedMoves);
    EXPECT_EQ(recordProblem(game.record()), "") << "the record holds only moves that can be played";
    EXPECT_EQ(game.record().senteName, "先手");
}

const std::vector<std::string> ROOK_SHUFFLE = {"2h3h", "8b7b", "3h2h", "7b8b", "2h3h", "8b7b",
                                               "3h2h", "7b8b", "2h3h", "8b7b", "3h2h", "7b8b"};
// Sente's rook checks from files 1 and 2 in turn while gote's king steps between 1a and 2a.
const std::vector<std::string> ROOK_CHECKS = {"3i1i", "1a2a", "1i2i", "2a1a", "2i1i", "1a2a", "1i2i",
                                              "2a1a", "2i1i", "1a2a", "1i2i", "2a1a", "2i1i"};
const char* const DECLARING = "+P+P+P+P+P+P+P+P+P/R3K3B/9/9/9/9/9/9/4k4 b 9P 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleEnding,
    ::testing::Values(RuleCase{"MateByAGoldDrop",
                               "4k4/9/4P4/9/9/9/9/9/4K4 b G 1",
                               {"G*5b"},
                               512,
                               SENTE,
                               GameEndReason::Mate,
                               RecordEnding::TSUMI,
                               1},
                      RuleCase{"TwoPawnsLosesUnmade",
                               "4k4/9/9/9/9/9/4P4/9/4K4 b P 1",
                               {"P*5e"},
                               512,
                               GOTE,
                               GameEndReason::Illegal,
                               RecordEnding::HANSOKU_MAKE,
                               0},
                      RuleCase{"AMoveThePieceCannotMake",
                               HIRATE_SFEN,
                               {"7g7f", "3c3d", "2h2c"},
                               512,
                               GOTE,
                               GameEndReason::Illegal,
                               RecordEnding::HANSOKU_MAKE,
                               2},
                      RuleCase{"FourthRepetitionIsSennichite", HIRATE_SFEN, ROOK_SHUFFLE, 512, 0,
                               GameEndReason::Sennichite, RecordEnding::SENNICHITE, 12},
                      RuleCase{"PerpetualCheckLosesForTheChecker", "8k/9/9/9/9/9/9/9/K5R2 b - 1", ROOK_CHECKS,
                               512, GOTE, GameEndReason::PerpetualCheck, RecordEnding::HANSOKU_KACHI, 13},
                      RuleCase{"MoveLimitIsADraw",
                               HIRATE_SFEN,
                               {"7g7f", "3c3d"},
                               2,
                               0,
                               GameEndReason::MaxMoves,
                               RecordEnding::MAX_MOVES,
                               2},
                      RuleCase{"Resignation",
                               HIRATE_SFEN,
                               {"7g7f", "resign"},
                               512,
                               SENTE,
                               GameEndReason::Resign,
                               RecordEnding::TORYO,
                               1},
                      RuleCase{"DeclarationByTheRule",
                               DECLARING,
                               {"declare"},
                               512,
                               SENTE,
                               GameEndReason::Declaration,
                               RecordEnding::NYUGYOKU_KACHI,
                               0},
                      RuleCase{"DeclarationShortOfTheRuleLoses",
                               HIRATE_SFEN,
                               {"declare"},
                               512,
                               GOTE,
                               GameEndReason::Illegal,
                               RecordEnding::HANSOKU_MAKE,
                               0}),
    [](const auto& info) { return info.param.name; });

TEST(GameCourse, TheClockTimesEachMoveAndTheSideNotToMoveCannotAnswer) {
    Course game(humanFactory("先手"), humanFactory("後手"), setupFrom());
    game.course.start();
    EXPECT_FALSE(game.human(GOTE).play(usiMove("3c3d"))) << "sente is to move";
    game.now += 3400ms;
    ASSERT_TRUE(game.human(SENTE).play(usiMove("7g7f")));
    game.now += 12s; // gote's byoyomi is 10 s, the grace 250 ms
    game.course.pollOnce(0);
    EXPECT_EQ(game.result().reason, GameEndReason::Time);
    EXPECT_EQ(game.result().winner, SENTE);
    EXPECT_EQ(game.record().ending, RecordEnding::KIREMAKE);
    ASSERT_EQ(game.course.outcome().moves.size(), 1u);
    EXPECT_EQ(game.course.outcome().moves[0].ms, 3400);
    EXPECT_EQ(game.record().mainLine()[0].seconds, 3);
    EXPECT_EQ(game.record().byoyomiSeconds, 10);
    EXPECT_FALSE(game.human(GOTE).play(usiMove("3c3d"))) << "the game is over";
}

// ---- What a board asks of the course ----------------------------------------------------------

// Hears the course as a board does, and holds the next turn after each move while `holding`.
struct Watcher : CourseObserver {
    GameCourse* course = nullptr;
    bool holding = false;
    std::vector<std::string> heard;
    void moveMade(int side, const MovePlayed& played) override {
        heard.push_back(std::to_string(side) + " " + usiText(played.move));
        if (holding) course->holdNextTurn();
    }
    void turnBegan(int side) override { heard.push_back("turn " + std::to_string(side)); }
    void gameEnded(const GameResult& result) override {
        heard.push_back("end " + std::string(reasonName(result.reason)));
    }
};

// A held turn runs no clock and asks nobody until it is released; a paused clock loses no time and
// lets no time run out; the side not to move may resign.
TEST(GameCourse, HeldTurnsAndPausedClocksCostNoTime) {
    Course game(humanFactory("先手"), humanFactory("後手"), setupFrom());
    Watcher watcher;
    watcher.course = &game.course;
    game.course.setObserver(&watcher);
    game.course.start();
    watcher.holding = true;
    ASSERT_TRUE(game.human(SENTE).play(usiMove("7g7f")));
    EXPECT_FALSE(game.human(GOTE).toMove()) << "held";
    game.after(60s);
    EXPECT_EQ(game.course.phase(), CoursePhase::Playing) << "no clock runs while the turn is held";
    game.course.releaseTurn();
    EXPECT_TRUE(game.human(GOTE).toMove());
    game.after(4s);
    game.course.pauseClock();
    game.after(60s);
    EXPECT_EQ(game.course.phase(), CoursePhase::Playing) << "nor while the clock is paused";
    EXPECT_TRUE(game.course.resumeClock());
    EXPECT_FALSE(game.course.resumeClock()) << "it no longer stood";
    EXPECT_EQ(game.course.clock().byoyomiLeft(GOTE), 6000);
    watcher.holding = false;
    ASSERT_TRUE(game.human(GOTE).play(usiMove("3c3d")));
    EXPECT_EQ(game.course.outcome().moves.back().ms, 4000);
    EXPECT_TRUE(game.human(GOTE).resign()) << "on sente's turn";
    EXPECT_EQ(game.result().winner, SENTE);
    EXPECT_EQ(game.result().reason, GameEndReason::Resign);
    EXPECT_EQ(watcher.heard,
              (std::vector<std::string>{"turn 1", "1 7g7f", "turn 2", "2 3c3d", "turn 1", "end resign"}));
}

// The moves before the course's start are in the players' turns, the record and the repetition
// count; a foul is made before it loses where the setup says so, and refused unmade otherwise.
TEST(GameCourse, EarlierMovesCountAndFoulsAreMadeWhereTheSetupSays) {
    GameSetup setup = setupFrom();
    for (const char* text : {"5i5h", "5a5b", "5h5i", "5b5a", "5i5h", "5a5b", "5h5i", "5b5a", "5i5h", "5a5b"})
        setup.earlierMoves.push_back(usiMove(text));
    Course repeated(humanFactory("先手"), humanFactory("後手"), setup);
    repeated.course.start();
    EXPECT_EQ(repeated.record().mainLineLength(), 10u);
    ASSERT_TRUE(repeated.human(SENTE).play(usiMove("5h5i")));
    ASSERT_TRUE(repeated.human(GOTE).play(usiMove("5b5a")));
    EXPECT_EQ(repeated.result().reason, GameEndReason::Sennichite) << "the fourth time the start stands";

    const std::string twoPawns = "4k4/9/9/9/9/9/4P4/9/4K4 b P 1";
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made);
        GameSetup fouls = setupFrom(twoPawns);
        fouls.limits[SENTE].foulsMade = made;
        Course game(humanFactory("先手"), humanFactory("後手"), fouls);
        game.course.start();
        ASSERT_TRUE(game.human(SENTE).play(usiMove("P*5c")));
        EXPECT_EQ(game.result().reason, GameEndReason::Illegal);
        EXPECT_EQ(game.result().foul, made ? Foul::MadeFoul : Foul::UnplayableMove);
        EXPECT_EQ(game.result().legality, MoveLegality::TwoPawns);
        EXPECT_EQ(game.record().mainLineLength(), made ? 1u : 0u);
    }
}

TEST(GameCourse, AStartThatIsNoPlayablePositionEndsTheGameAtOnce) {
    Course game(humanFactory("先手"), humanFactory("後手"), setupFrom("4k4/9/9/9/9/9/9/9/9 b - 1"));
    EXPECT_FALSE(game.course.pollOnce(0));
    EXPECT_EQ(game.result().reason, GameEndReason::Illegal);
    EXPECT_EQ(game.result().winner, 0);
    EXPECT_FALSE(game.result().detail.empty());
}

// ---- The stand-in engine: every way an engine loses ------------------------------------------

const std::vector<std::string> READY = {"expect usi", "say id name stand-in", "say usiok", "expect isready",
                                        "say readyok"};

std::vector<std::string> readyThen(std::vector<std::string> script) {
    script.insert(script.begin(), READY.begin(), READY.end());
    return script;
}

struct ForfeitCase {
    const char* name;
    std::vector<std::string> script;  // the engine, sente, against a human
    std::chrono::milliseconds waited; // how long the test's clock moves once the engine runs
    GameEndReason reason;
    RecordEnding ending;
};
void PrintTo(const ForfeitCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineLoses : public ::testing::TestWithParam<ForfeitCase> {};

TEST_P(EngineLoses, WithTheReasonAndIsEnded) {
    const ForfeitCase& c = GetParam();
    FakeEngine engine(c.script);
    Course game(engineAt(engine.enginePath().string()), humanFactory("後手"), setupFrom());
    game.course.start();
    // The engine runs until it has said or done what its script holds, then the clock moves on.
    ASSERT_TRUE(game.runUntilFile(engine, "done"));
    if (c.waited > 0ms)
        game.after(c.waited);
    else
        game.runUntil(CoursePhase::Over);
    ASSERT_EQ(game.course.phase(), CoursePhase::Over);
    EXPECT_EQ(game.result().reason, c.reason) << game.result().detail;
    EXPECT_EQ(game.result().winner, GOTE);
    EXPECT_EQ(game.record().ending, c.ending);
    EXPECT_EQ(game.record().mainLineLength(), 0u);
    EXPECT_TRUE(noChildLeft()) << "no engine outlives its game";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineLoses,
    ::testing::Values(
        ForfeitCase{"IllegalMove", readyThen({"expect go", "say bestmove 1a1b", "touch done", "expect quit"}),
                    0ms, GameEndReason::Illegal, RecordEnding::HANSOKU_MAKE},
        ForfeitCase{"UnreadableAnswer",
                    readyThen({"expect go", "say bestmove 7g7", "touch done", "expect quit"}), 0ms,
                    GameEndReason::Illegal, RecordEnding::HANSOKU_MAKE},
        ForfeitCase{"Resignation",
                    readyThen({"expect go", "say bestmove resign", "touch done", "expect quit"}), 0ms,
                    GameEndReason::Resign, RecordEnding::TORYO},
        ForfeitCase{"DeclarationShortOfTheRule",
                    readyThen({"expect go", "say bestmove win", "touch done", "expect quit"}), 0ms,
                    GameEndReason::Illegal, RecordEnding::HANSOKU_MAKE},
        ForfeitCase{"KilledWhileThinking", readyThen({"expect go", "touch done", "signal 9"}), 0ms,
                    GameEndReason::Crash, RecordEnding::HANSOKU_MAKE},
        ForfeitCase{"ExitsWhileThinking",
                    readyThen({"expect go", "say info depth 1", "touch done", "exit 0"}), 0ms,
                    GameEndReason::Crash, RecordEnding::HANSOKU_MAKE},
        ForfeitCase{"ExitsInTheHandshake",
                    {"expect usi", "touch done", "exit 3"},
                    0ms,
                    GameEndReason::Crash,
                    RecordEnding::HANSOKU_MAKE},
        ForfeitCase{"HangsOnItsMove", readyThen({"expect go", "touch done", "hang"}), 10251ms,
                    GameEndReason::Time, RecordEnding::KIREMAKE},
        ForfeitCase{"HangsInTheHandshake",
                    {"expect usi", "touch done", "hang"},
                    60001ms,
                    GameEndReason::Time,
                    RecordEnding::KIREMAKE}),
    [](const auto& info) { return info.param.name; });

TEST(GameCourse, AnEngineThatCannotBeStartedLosesAsACrash) {
    Course game(engineAt("/nonexistent/engine"), humanFactory("後手"), setupFrom());
    game.course.start();
    EXPECT_EQ(game.course.phase(), CoursePhase::Over);
    EXPECT_EQ(game.result().reason, GameEndReason::Crash);
    EXPECT_EQ(game.result().winner, GOTE);
    EXPECT_EQ(game.record().senteName, "engine") << "known by its file's name";
    EXPECT_NE(game.result().detail.find("/nonexistent/engine"), std::string::npos) << game.result().detail;
}

// An answer written as the time ran out counts within the grace, and loses after it.
TEST(GameCourse, AnAnswerReadWithinTheGraceIsInTime) {
    for (const auto waited : {10200ms, 10300ms}) {
        FakeEngine engine(readyThen({"expect go", "touch asked", "waitfile answer", "say bestmove 7g7f",
                                     "touch answered", "expect quit"}));
        Course game(engineAt(engine.enginePath().string()), humanFactory("後手"), setupFrom());
        ASSERT_TRUE(game.runUntil(CoursePhase::Playing));
        ASSERT_TRUE(engine.waitForFile("asked"));
        game.now += waited;
        engine.touch("answer");
        ASSERT_TRUE(engine.waitForFile("answered"));
        ASSERT_TRUE(waitUntil([&] {
            game.course.pollOnce(20);
            return game.course.phase() == CoursePhase::Over || game.human(GOTE).toMove();
        }));
        const bool inTime = waited < 10250ms;
        EXPECT_EQ(game.human(GOTE).toMove(), inTime) << waited.count();
        EXPECT_EQ(game.course.phase() == CoursePhase::Over, !inTime) << waited.count();
    }
}

// The engine gets the start, the moves and the clock's times, its evaluation goes with its move,
// and at the end it hears the result and is ended.
TEST(GameCourse, AnEngineIsToldThePositionAndTheTimesAndItsEvaluationIsKept) {
    FakeEngine engine(readyThen({"expect go", "say info depth 5 score cp 120 pv 7g7f 3c3d",
                                 "say bestmove 7g7f", "expect go", "say info depth 6 score mate -3 pv 2g2f",
                                 "say bestmove 2g2f", "expect quit"}));
    GameSetup setup = setupFrom();
    setup.limits[SENTE].time = {60000, 0, 2000};
    setup.limits[GOTE].time = {30000, 0, 1000};
    Course game(engineAt(engine.enginePath().string()), humanFactory("後手"), setup);
    ASSERT_TRUE(game.runUntil(CoursePhase::Playing));
    game.now += 1500ms;
    ASSERT_TRUE(waitUntil([&] {
        game.course.pollOnce(20);
        return game.human(GOTE).toMove();
    }));
    game.now += 4000ms;
    ASSERT_TRUE(game.human(GOTE).play(usiMove("3c3d")));
    ASSERT_TRUE(waitUntil([&] {
        game.course.pollOnce(20);
        return game.human(GOTE).toMove();
    }));
    ASSERT_TRUE(game.human(GOTE).resign());

    const std::string start = "position sfen " + std::string(HIRATE_SFEN);
    EXPECT_EQ(engine.inputLog(), "usi\n"
                                 "setoption name USI_Ponder value false\n"
                                 "setoption name USI_Hash value 32\n"
                                 "isready\nusinewgame\n" +
                                     start + "\ngo btime 60000 wtime 30000 binc 2000 winc 1000\n" + start +
                                     " moves 7g7f 3c3d\ngo btime 60500 wtime 27000 binc 2000 winc 1000\n"
                                     "gameover win\nquit\n");
    const std::vector<MovePlayed>& moves = game.course.outcome().moves;
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].ms, 1500);
    ASSERT_TRUE(moves[0].evaluation);
    EXPECT_EQ(moves[0].evaluation->value, 120);
    EXPECT_EQ(moves[0].evaluation->depth, 5);
    EXPECT_EQ(moves[0].evaluation->bestLine, (std::vector<std::string>{"7g7f", "3c3d"}));
    EXPECT_FALSE(moves[1].evaluation) << "the human says nothing of it";
    ASSERT_TRUE(moves[2].evaluation);
    EXPECT_EQ(moves[2].evaluation->kind, Evaluation::Kind::MATE);
    EXPECT_EQ(moves[2].evaluation->value, -3) << "sente searched and is mated";
    EXPECT_EQ(game.record().start().children[0].evaluation, moves[0].evaluation);
    EXPECT_EQ(game.record().senteName, "stand-in");
    EXPECT_EQ(game.result().reason, GameEndReason::Resign);
    EXPECT_TRUE(noChildLeft());
}

// A player that forfeits when the test says: the reasons no engine gives (a server's verdict on a
// move, a connection that timed out), and a forfeit when it is not the player's turn.
class ForfeitingPlayer : public HumanPlayer {
  public:
    ForfeitingPlayer() : HumanPlayer("forfeiting") {}
    void prepare(PlayerListener& listener) override {
        listener_ = &listener;
        HumanPlayer::prepare(listener);
    }
    void forfeit(ForfeitReason reason) {
        listener_->playerAnswered(*this, PlayerAnswer::forfeited(reason, "detail"));
    }

  protected:
    PlayerListener& listener() { return *listener_; }

  private:
    PlayerListener* listener_ = nullptr;
};

TEST(GameCourse, EachForfeitReasonLosesWithItsReasonOnTurnOrNot) {
    const std::pair<ForfeitReason, GameEndReason> reasons[] = {
        {ForfeitReason::IllegalMove, GameEndReason::Illegal},
        {ForfeitReason::EngineEnded, GameEndReason::Crash},
        {ForfeitReason::NoAnswer, GameEndReason::Time},
        {ForfeitReason::UnreadableAnswer, GameEndReason::Illegal},
    };
    for (const auto& [forfeit, reason] : reasons) {
        for (const bool onTurn : {true, false}) {
            Course game(
                humanFactory("先手"), [] { return std::make_unique<ForfeitingPlayer>(); }, setupFrom());
            game.course.start();
            if (onTurn) {
                ASSERT_TRUE(game.human(SENTE).play(usiMove("7g7f")));
            }
            dynamic_cast<ForfeitingPlayer&>(game.course.player(GOTE)).forfeit(forfeit);
            EXPECT_EQ(game.result().reason, reason);
            EXPECT_EQ(game.result().winner, SENTE);
            EXPECT_EQ(game.result().detail, "detail");
            EXPECT_EQ(winner(game.record()), SENTE) << "said from the side to move: " << onTurn;
        }
    }
}

// Both engines hold gote lost by 500 and 600 centipawns after three moves; gote resigns at its
// second turn when the rule does not end the game first. Judged only with the side held lost to
// move, so that the record's 投了 is that side's.
TEST(GameCourse, ResignAdjudicationEndsTheGameBothEnginesHoldLost) {
    struct Case {
        ResignAdjudication rule;
        GameEndReason reason;
    };
    const Case cases[] = {
        {{400, 1}, GameEndReason::Adjudication},
        {{550, 1}, GameEndReason::Resign}, // 500 is short of the threshold
        {{400, 2}, GameEndReason::Resign}, // two moves of each side are not yet played
        {{}, GameEndReason::Resign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.centipawns * 10 + c.rule.moves);
        FakeEngine sente(
            readyThen({"expect go", "say info depth 3 score cp 500", "say bestmove 7g7f", "expect go",
                       "say info depth 3 score cp 600", "say bestmove 2g2f", "expect quit"}));
        FakeEngine gote(readyThen({"expect go", "say info depth 3 score cp -500", "say bestmove 3c3d",
                                   "expect go", "say bestmove resign", "expect quit"}));
        GameSetup setup = setupFrom();
        setup.resignAdjudication = c.rule;
        Course game(engineAt(sente.enginePath().string()), engineAt(gote.enginePath().string()), setup);
        ASSERT_TRUE(game.runUntil(CoursePhase::Over));
        EXPECT_EQ(game.result().reason, c.reason) << game.result().detail;
        EXPECT_EQ(game.result().winner, SENTE);
        EXPECT_EQ(game.record().mainLineLength(), 3u);
        EXPECT_EQ(game.record().ending, RecordEnding::TORYO);
        EXPECT_EQ(winner(game.record()), SENTE);
    }
}

// A player standing for a server that keeps the clocks and judges the game, as the test says.
class JudgingServer : public ForfeitingPlayer {
  public:
    void moveCharged(const Move& move, ChargedTime charged) {
        PlayerAnswer answer = PlayerAnswer::moved(move);
        answer.charged = charged;
        listener().playerAnswered(*this, answer);
    }
    void charge(int side, ChargedTime charged) { listener().timeCharged(*this, side, charged); }
    void end(ReportedEnding ending) { listener().endReported(*this, ending); }
};

// The server's charges are the moves' times and set the clocks; no time-out or 千日手 is the
// course's to judge; the server's ending is the game's.
TEST(GameCourse, AServerThatJudgesTheGameKeepsItsClocksAndEnding) {
    GameSetup setup = setupFrom();
    for (const int side : {SENTE, GOTE}) setup.limits[side].time = {60000, 0, 10000};
    setup.serverJudges = true;
    Course game([] { return std::make_unique<JudgingServer>(); }, humanFactory("後手"), setup);
    game.course.start();
    auto& server = dynamic_cast<JudgingServer&>(game.course.player(SENTE));
    game.now += 1s;
    server.moveCharged(usiMove("5i5h"), {3000, 67000});
    EXPECT_EQ(game.course.clock().mainLeft(SENTE), 67000);
    game.now += 5s;
    ASSERT_TRUE(game.human(GOTE).play(usiMove("5a5b")));
    EXPECT_EQ(game.record().mainLine()[1].seconds, 5) << "timed by the course until the server says";
    server.charge(GOTE, {2000, 68000});
    EXPECT_EQ(game.record().mainLine()[1].seconds, 2);
    EXPECT_EQ(game.course.outcome().moves[1].ms, 2000);
    EXPECT_EQ(game.course.clock().mainLeft(GOTE), 68000);
    // The kings step back and forth: the start stands a fourth time after 12 moves.
    for (int cycle = 0; cycle < 3; ++cycle) {
        if (cycle > 0) {
            server.moveCharged(usiMove("5i5h"), {0, 60000});
            ASSERT_TRUE(game.human(GOTE).play(usiMove("5a5b")));
        }
        server.moveCharged(usiMove("5h5i"), {0, 60000});
        ASSERT_TRUE(game.human(GOTE).play(usiMove("5b5a")));
    }
    game.after(10min);
    EXPECT_EQ(game.course.phase(), CoursePhase::Playing);
    server.end({GOTE, GameEndReason::Time, {}});
    EXPECT_EQ(game.result().winner, GOTE);
    EXPECT_EQ(game.result().reason, GameEndReason::Time);
    EXPECT_EQ(game.record().ending, RecordEnding::KIREMAKE);
    EXPECT_EQ(game.record().mainLineLength(), 12u);
}

// ---- Real engines ------------------------------------------------------------------------------

// fairy-stockfish searches two plies a move, gpsusi (which takes no "go depth") a fifth of a
// second; the game goes to its end, every move in the record, and both engines are gone.
TEST(GameCourse, FairyStockfishAgainstGpsusiToTheEnd) {
    for (const char* path : {FAIRY_STOCKFISH, GPSUSI})
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
    GameSetup setup;
    setup.limits[SENTE] = {{0, 10000, 0}, 2, 0};
    setup.limits[GOTE].time = {0, 200, 0};
    setup.maxMoves = 160;
    GameCourse course(engineAt(FAIRY_STOCKFISH), engineAt(GPSUSI), setup);
    const GameOutcome& outcome = course.playToEnd();
    const GameEndReason reason = outcome.result.reason;
    EXPECT_NE(reason, GameEndReason::Crash) << outcome.result.detail;
    EXPECT_NE(reason, GameEndReason::Illegal) << outcome.result.detail;
    EXPECT_EQ(outcome.record.mainLineLength(), outcome.moves.size());
    EXPECT_GT(outcome.moves.size(), 0u);
    EXPECT_EQ(recordProblem(outcome.record), "");
    EXPECT_EQ(winner(outcome.record), outcome.result.winner);
    EXPECT_EQ(outcome.record.senteName.rfind("Fairy-Stockfish", 0), 0u) << outcome.record.senteName;
    EXPECT_EQ(outcome.record.goteName.rfind("gpsshogi", 0), 0u) << outcome.record.goteName;
    ASSERT_TRUE(outcome.moves[0].evaluation) << "fairy-stockfish says what it thinks";
    EXPECT_EQ(outcome.moves[0].evaluation->depth, 2);
    EXPECT_TRUE(noChildLeft());
}

// An engine opening from a book: its moves come from the book while the book knows the position,
// the engine is not asked for them, and once out of the book the engine plays on and the book is
// not asked again, even where it would know the position.
TEST(GameCourse, AnEngineOpensFromTheBookUntilTheBookEnds) {
    if (!std::filesystem::exists(FAIRY_STOCKFISH)) GTEST_SKIP() << FAIRY_STOCKFISH << " is not installed";
    std::vector<int> askedAt;
    const OpeningMoves book = [&askedAt](const Position& position) -> std::optional<Move> {
        askedAt.push_back(position.ply());
        if (position.ply() == 1) return usiMove("9g9f");
        if (position.ply() == 3) return usiMove("1g1f");
        if (position.ply() == 7) return usiMove("9f9e"); // known again, after a position it did not know
        return std::nullopt;
    };
    const PlayerFactory opening = [&book] {
        return std::make_unique<OpeningPlayer>(engineAt(FAIRY_STOCKFISH)(), book);
    };
    GameSetup setup;
    for (const int side : {SENTE, GOTE}) setup.limits[side] = {{0, 10000, 0}, 1, 0};
    setup.maxMoves = 8;
    GameCourse course(opening, engineAt(FAIRY_STOCKFISH), setup);
    const GameOutcome& outcome = course.playToEnd();
    ASSERT_EQ(outcome.result.reason, GameEndReason::MaxMoves) << outcome.result.detail;
    EXPECT_EQ(usiText(outcome.moves[0].move), "9g9f");
    EXPECT_EQ(usiText(outcome.moves[2].move), "1g1f");
    EXPECT_FALSE(outcome.moves[0].evaluation) << "no search for a book move";
    EXPECT_TRUE(outcome.moves[4].evaluation) << "the engine's own move";
    EXPECT_EQ(askedAt, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(outcome.record.senteName.rfind("Fairy-Stockfish", 0), 0u) << "the engine's name";
    EXPECT_TRUE(noChildLeft());
}

} // namespace
