#include "tests/support/GameFlowTestSupport.h"

#include "board/Invariants.h"
#include "play/GameClock.h"
#include "play/GameRecord.h"
#include "play/PlayMove.h"
#include "records/Csa.h"
#include "records/Kif.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using namespace kesuramo::testing;
using namespace std::chrono_literals;

namespace {

const char* const OUTE_TITLE_MARK = "△後手"; // gote to move

class PieceTestGame : public ::testing::Test, public FlowFixture {
  protected:
    void SetUp() override { flow.startPieceTest(); }
    void expectConsistent() { EXPECT_EQ(boardInconsistency(board, game.position), ""); }
};

} // namespace

class TwoPeople : public ::testing::Test, public FlowFixture {
  protected:
    void SetUp() override {
        host.gameSettings.opponents = Opponents::TwoHumans;
        host.gameSettings.humanMinutes = 1;
        host.gameSettings.cpuMinutes = 2;
        host.gameSettings.playerName = "山田";
        host.savedRecords = folder.path();
        flow.mouseDown(MouseButton::Left, squareCentre(5, 5)); // 対局設定 opens over the board
        ASSERT_FALSE(host.mainWindowEnabled);
        ASSERT_TRUE(flow.startGame());
    }
    TempFolder folder;
};

// Two people at one board: no engine starts, each side's clock runs on its turn from its own time,
// both move with the mouse, and 投了 resigns for the side to move; the record names both and is saved.
TEST_F(TwoPeople, TakeTurnsOnTheirOwnClocks) {
    EXPECT_FALSE(game.engineRunning);
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_TRUE(host.mainWindowEnabled) << "the board takes the first move";
    EXPECT_TRUE(host.timer(Timer::Clock));
    tick(3s);
    move(7, 7, 7, 6);
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(game.sideToMove(), GOTE);
    EXPECT_EQ(flow.clock().mainLeft(SENTE), 57000);
    tick(5s);
    move(3, 3, 3, 4);
    EXPECT_EQ(flow.clock().mainLeft(GOTE), 115000);
    EXPECT_EQ(game.records.sentBlock.size(), 1u) << "nothing is added for an engine";
    flow.resign();
    EXPECT_EQ(flow.phase(), GamePhase::NoGame);
    EXPECT_EQ(host.sign, "DATA/kachi_Gote.bmp") << "sente, to move, resigned";
    const Record record = flow.record();
    EXPECT_EQ(record.ending, RecordEnding::TORYO);
    EXPECT_EQ(record.senteName, "山田") << "the name 対局設定 gives, on the side chosen there";
    EXPECT_EQ(record.goteName, "あなた");
    EXPECT_FALSE(flow.autosavedFile().empty());
    EXPECT_TRUE(std::filesystem::exists(flow.autosavedFile()));
}

TEST_F(PieceTestGame, HumanMovesBothSidesWithTheMouse) {
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_TRUE(game.pieceTest);
    move(7, 7, 7, 6);
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f"}));
    EXPECT_EQ(game.sideToMove(), GOTE);
    EXPECT_EQ(game.humanSide, GOTE) << "駒TEST hands the move to the other side";
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(game.records.sentBlock.size(), 1u) << "nothing is added for an engine";
    EXPECT_FALSE(host.timer(Timer::Clock));
    EXPECT_EQ(host.effects.back(), "koma1.wav");
    move(3, 3, 3, 4);
    // The bishop reaches gote's camp: the question opens and waits.
    move(8, 8, 2, 2);
    EXPECT_EQ(flow.phase(), GamePhase::Locked);
    EXPECT_TRUE(host.promotionAsked);
    EXPECT_EQ(board.objectAt({2, 2}), 38) << "the move, capture included, is made once the answer is given";
    flow.promotionAnswer(true);
    EXPECT_FALSE(host.promotionAsked);
    EXPECT_EQ(game.records.moveRecord.back(), "8h2b+");
    EXPECT_TRUE(board.object(18).promoted);
    EXPECT_TRUE(scene.poses[18].faceDown);
    EXPECT_EQ(host.effects.back(), "komaT.wav");
    EXPECT_EQ(game.records.captureLog, (TextLines{"3,38,22,-,b,2,1,6,1"}));
    flow.promotionAnswer(true);
    EXPECT_EQ(game.movesPlayed(), 3) << "a second answer without a question does nothing";
    expectConsistent();
    // Gote recaptures and drops the horse back as a bishop.
    move(3, 1, 2, 2);
    drop(PieceKind::Bishop, 5, 5);
    EXPECT_EQ(game.records.moveRecord.back(), "B*5e");
    expectConsistent();
}

TEST_F(PieceTestGame, PressesByPhaseAndButton) {
    press(MouseButton::Left, 5, 5); // an empty square: nothing at all
    press(MouseButton::Left, 3, 3); // an enemy piece: nothing
    EXPECT_TRUE(host.shownWindows.empty());
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);

    pressStand(MouseButton::Left, GOTE, PieceKind::Pawn); // the opponent's stand counts as beside the board
    EXPECT_TRUE(host.shownWindows.count(GameWindow::Operation));
    EXPECT_FALSE(host.mainWindowEnabled);
    EXPECT_FALSE(host.timer(Timer::Clock));
    host.shownWindows.clear();
    flow.mouseDown(MouseButton::Right, Vec3{3, 0, 8});
    EXPECT_TRUE(host.shownWindows.count(GameWindow::Environment));
    host.shownWindows.clear();
    flow.mouseDown(MouseButton::Middle, Vec3{3, 0, 8});
    EXPECT_TRUE(host.shownWindows.empty());

    press(MouseButton::Middle, 2, 7); // any button lifts
    EXPECT_EQ(flow.phase(), GamePhase::PieceHeld);
    EXPECT_DOUBLE_EQ(scene.poses[2].position.y, 0.7);
    EXPECT_DOUBLE_EQ(scene.poses[2].pitch, 35);
    carryTo(2, 5); // not a target of the pawn
    press(MouseButton::Left, 2, 5);
    carryTo(1, 7); // a square of the side to move
    press(MouseButton::Left, 1, 7);
    flow.mouseMove(Vec3{2, 0, 2}); // off the board
    press(MouseButton::Left, 2, 5);
    press(MouseButton::Middle, 2, 6);
    EXPECT_EQ(flow.phase(), GamePhase::PieceHeld) << "the piece stays held";
    EXPECT_EQ(game.movesPlayed(), 0);
    press(MouseButton::Right, 4, 4);
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(scene.poses[2].position, squareCentre(2, 7));
    EXPECT_DOUBLE_EQ(scene.poses[2].pitch, 5);
    expectConsistent();
}

TEST(NoGame, ClicksOpenSettingsOrEnvironment) {
    FlowFixture f;
    f.press(MouseButton::Left, 5, 5);
    EXPECT_TRUE(f.host.shownWindows.count(GameWindow::Settings));
    EXPECT_FALSE(f.host.mainWindowEnabled);
    f.press(MouseButton::Right, 5, 5);
    EXPECT_TRUE(f.host.shownWindows.count(GameWindow::Environment));
}

TEST_F(PieceTestGame, PromotionByRankAndKind) {
    struct Case {
        const char* name;
        int koma, fromFile, fromRank, toFile, toRank;
        bool question;
        const char* sashite; // when no question
    };
    const Case cases[] = {
        {"pawn to rank 1 promotes at once", 5, 5, 2, 5, 1, false, "5b5a+"},
        {"knight to rank 2 promotes at once", 12, 4, 4, 3, 2, false, "4d3b+"},
        {"lance to rank 3 asks", 10, 1, 5, 1, 3, true, ""},
        {"silver from rank 4 to 3 asks", 14, 6, 4, 6, 3, true, ""},
        {"bishop leaving the zone asks", 18, 4, 2, 7, 5, true, ""},
        {"gold never asks", 16, 4, 4, 4, 3, false, "4d4c"},
        {"king never asks", 20, 5, 4, 5, 3, false, "5d5c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow.startPieceTest();
        layOut({{20, {9, 9}}, {40, {9, 1}}, {c.koma, {c.fromFile, c.fromRank}}}, GOTE);
        if (c.koma == 20) layOut({{20, {c.fromFile, c.fromRank}}, {40, {9, 1}}}, GOTE);
        move(c.fromFile, c.fromRank, c.toFile, c.toRank);
        EXPECT_EQ(host.promotionAsked, c.question);
        if (c.question) {
            flow.promotionAnswer(false);
            EXPECT_FALSE(board.object(board.objectAt({uint8_t(c.toFile), uint8_t(c.toRank)})).promoted);
            EXPECT_EQ(game.records.moveRecord.back().size(), 4u);
        } else {
            EXPECT_EQ(game.records.moveRecord.back(), c.sashite);
        }
        expectConsistent();
    }
}

TEST_F(PieceTestGame, CheckPausesThenHandsOver) {
    // Sente's gold gives check next to gote's king.
    layOut({{20, {5, 9}}, {40, {5, 1}}, {16, {4, 3}}}, GOTE);
    move(4, 3, 4, 2);
    EXPECT_EQ(game.verdict, Verdict::Check);
    EXPECT_EQ(host.sign, "DATA/oute.bmp");
    EXPECT_EQ(host.effects.back(), "koma_oute1.wav");
    EXPECT_TRUE(host.timer(Timer::Sign));
    EXPECT_EQ(host.signTimerInterval, 3000);
    EXPECT_EQ(flow.phase(), GamePhase::Locked) << "no move until the sign is gone";
    press(MouseButton::Left, 5, 1);
    EXPECT_EQ(flow.phase(), GamePhase::Locked);
    flow.signTick();
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(game.humanSide, GOTE);
    EXPECT_EQ(host.sign, "");
    EXPECT_FALSE(host.timer(Timer::Sign));
}

TEST_F(PieceTestGame, MateAndFoulsEndTheGame) {
    struct Case {
        const char* name;
        std::map<int, std::pair<int, int>> position;
        void (*play)(FlowFixture&);
        Verdict verdict;
        const char* sign;
        const char* sound;
    };
    const Case cases[] = {
        {"head gold mate",
         {{20, {5, 9}}, {40, {5, 1}}, {16, {4, 3}}, {5, {5, 3}}},
         [](FlowFixture& f) { f.move(4, 3, 5, 2); },
         Verdict::Mate,
         "DATA/Tumi.bmp",
         "koma_tumi.wav"},
        {"mate by a dropped pawn",
         {{20, {5, 9}}, {40, {5, 1}}, {16, {5, 3}}, {30, {4, 1}}, {32, {6, 1}}},
         [](FlowFixture& f) { f.drop(PieceKind::Pawn, 5, 2); },
         Verdict::PawnDropMate,
         "DATA/uchifutume.bmp",
         "koma_make.wav"},
        {"king left in check",
         {{20, {5, 9}}, {40, {1, 1}}, {16, {5, 8}}, {39, {5, 5}}},
         [](FlowFixture& f) { f.move(5, 8, 4, 8); },
         Verdict::OwnKingLeftAttacked,
         "DATA/outehouchi.bmp",
         "koma_make.wav"},
        {"second pawn on a file",
         {{20, {5, 9}}, {40, {1, 1}}, {5, {5, 7}}},
         [](FlowFixture& f) { f.drop(PieceKind::Pawn, 5, 5); },
         Verdict::TwoPawns,
         "DATA/nifu.bmp",
         "koma_make.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow.startPieceTest();
        layOut(c.position, SENTE);
        c.play(*this);
        EXPECT_EQ(game.verdict, c.verdict);
        EXPECT_EQ(host.sign, c.sign);
        EXPECT_EQ(host.effects.back(), c.sound);
        EXPECT_EQ(flow.phase(), GamePhase::GameOver);
        EXPECT_FALSE(host.mainWindowEnabled);
        EXPECT_EQ(game.movesPlayed(), 1);
        EXPECT_EQ(host.title.find("▲"), std::string::npos);
        EXPECT_EQ(host.title.find("△"), std::string::npos);
        flow.signTick();
        EXPECT_TRUE(host.shownWindows.count(GameWindow::Operation));
        EXPECT_FALSE(host.continueEnabled);
        EXPECT_EQ(host.sign, "");
        expectConsistent();
        host.shownWindows.clear();
        host.continueEnabled = true;
        host.mainWindowEnabled = true;
    }
}

TEST_F(PieceTestGame, HumanTimeOutWritesNothingToTheEngine) {
    host.gameSettings.humanMinutes = 0;
    host.gameSettings.humanByoyomiSeconds = 1;
    flow.startPieceTest();
    flow.environmentClosed(); // the clock runs again on the human's turn
    tick(999ms);
    EXPECT_NE(flow.phase(), GamePhase::GameOver);
    tick(1ms);
    EXPECT_EQ(host.kankyouSteps, 2);
    EXPECT_EQ(flow.phase(), GamePhase::GameOver);
    EXPECT_EQ(host.sign, "DATA/zikangire.bmp");
    EXPECT_TRUE(host.effects.empty()) << "a time-out makes no sound";
    EXPECT_TRUE(game.records.sentBlock.empty());
    EXPECT_EQ(host.signTimerInterval, 3000);
    EXPECT_FALSE(host.timer(Timer::Clock));
}

// A minute of main time and a whole byoyomi of 30 seconds run down by the clock's tick handler: the
// tones at 30, 20 and 10, a tick for each of the last nine, then the time-out in silence. Main time
// ticks sound nothing.
TEST_F(PieceTestGame, ByoyomiCountdownOnTheClocksTicks) {
    host.gameSettings.humanMinutes = 1;
    host.gameSettings.humanByoyomiSeconds = 30;
    flow.startPieceTest();
    flow.environmentClosed();
    std::vector<std::string> heard;
    for (int second = 1; flow.phase() != GamePhase::GameOver; ++second) {
        ASSERT_LE(second, 100);
        host.countdown.clear();
        tick();
        heard.push_back(host.countdown.empty() ? "-" : host.countdown.front());
        EXPECT_LE(host.countdown.size(), 1u);
    }
    std::vector<std::string> expected(59, "-");
    expected.push_back(BYOYOMI_30_WAV);
    for (int left = 29; left >= 0; --left) {
        if (left == 20)
            expected.push_back(BYOYOMI_20_WAV);
        else if (left == 10)
            expected.push_back(BYOYOMI_10_WAV);
        else if (left >= 1 && left <= 9)
            expected.push_back(BYOYOMI_TICK_WAV);
        else
            expected.push_back("-");
    }
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(host.effects.empty()) << "the countdown is not an effect";
}

// The clock measures the time: however often its timer ticks, the title shows the same times, the
// countdown sounds each mark once and the time runs out at the same moment.
TEST_F(PieceTestGame, ClockTicksOfAnyIntervalShowTheSameTimes) {
    for (const auto interval : {1000ms, 250ms, 400ms, 500ms}) {
        SCOPED_TRACE(interval.count());
        host = RecordingHost{};
        host.gameSettings.humanMinutes = 1;
        host.gameSettings.humanByoyomiSeconds = 30;
        flow.startPieceTest();
        flow.environmentClosed();
        const auto start = time.now;
        while (time.now - start < 21s) tick(interval);
        EXPECT_NE(host.title.find("0:0:39"), std::string::npos) << host.title;
        while (flow.phase() != GamePhase::GameOver) tick(interval);
        EXPECT_EQ(time.now - start, 90s) << "the time-out comes at the first tick from 90 s on";
        std::vector<std::string> expected = {BYOYOMI_30_WAV, BYOYOMI_20_WAV, BYOYOMI_10_WAV};
        expected.insert(expected.end(), 9, BYOYOMI_TICK_WAV);
        EXPECT_EQ(host.countdown, expected);
    }
}

// A move played where the record went on otherwise starts a variation: the game's line is the
// record's main line, the moves that were there stay as a variation, and the 棋譜 list shows the
// line played.
TEST_F(PieceTestGame, PlayingOnFromAnEarlierMoveKeepsTheLineThatWasThere) {
    move(7, 7, 7, 6);
    move(3, 3, 3, 4);
    move(2, 7, 2, 6);
    flow.stepBack();
    flow.stepBack();
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "2g2f"}))
        << "stepping shows the line";
    flow.playOn();
    move(8, 3, 8, 4);
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "8c8d"}));
    const Record record = flow.record();
    std::vector<std::string> mainLine;
    for (const RecordedMove& recorded : record.mainLine()) mainLine.push_back(usiText(recorded.move));
    EXPECT_EQ(mainLine, (std::vector<std::string>{"7g7f", "8c8d"}));
    const RecordNode& first = record.start().children.at(0);
    ASSERT_EQ(first.children.size(), 2u);
    EXPECT_EQ(usiText(first.children[1].move), "3c3d");
    ASSERT_EQ(first.children[1].children.size(), 1u);
    EXPECT_EQ(usiText(first.children[1].children[0].move), "2g2f");
    EXPECT_NE(writeKif(record, "UTF-8").find("変化：2手"), std::string::npos);
}

std::vector<std::string> mainLineOf(const Record& record) {
    std::vector<std::string> moves;
    for (const RecordedMove& recorded : record.mainLine()) moves.push_back(usiText(recorded.move));
    return moves;
}

// While a game runs, the player may look at the record's other lines (the game's record keeps the
// line played as its main line) and delete one the game is not played on; no line is made the
// main line, which is the game's.
TEST_F(PieceTestGame, AnotherLineStudiedWhileTheGameRunsLeavesTheGamesLine) {
    move(7, 7, 7, 6);
    move(3, 3, 3, 4);
    flow.stepBack();
    flow.playOn();
    move(8, 3, 8, 4);
    EXPECT_FALSE(flow.canDeleteShownMove()) << "the line the game is played on";
    ASSERT_TRUE(flow.showVariation(0));
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d"}));
    EXPECT_EQ(usiText(game.history.back().positionUndo.move), "3c3d");
    expectConsistent();
    EXPECT_FALSE(flow.canPromoteShownLine());
    EXPECT_FALSE(flow.promoteShownLine());
    EXPECT_EQ(mainLineOf(flow.record()), (std::vector<std::string>{"7g7f", "8c8d"}));
    ASSERT_TRUE(flow.deleteShownMove());
    EXPECT_EQ(game.movesPlayed(), 1);
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "8c8d"}));
    EXPECT_EQ(flow.record().start().children.at(0).children.size(), 1u);
    ASSERT_TRUE(flow.showRecordMove(2));
    EXPECT_EQ(usiText(game.history.back().positionUndo.move), "8c8d");
    expectConsistent();
}

// After a game the player makes the line that was there before the main line: the record saved
// has it first, the game's line as a variation with its ending, and the game's names.
TEST_F(TwoPeople, ALineMadeTheMainLineAfterTheGameIsSavedFirst) {
    move(7, 7, 7, 6);
    move(3, 3, 3, 4);
    move(2, 7, 2, 6);
    flow.stepBack();
    flow.stepBack();
    flow.playOn();
    move(8, 3, 8, 4);
    flow.resign();
    ASSERT_EQ(flow.phase(), GamePhase::NoGame);
    ASSERT_TRUE(flow.showVariation(0));
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "2g2f"}));
    EXPECT_EQ(mainLineOf(flow.record()), (std::vector<std::string>{"7g7f", "8c8d"}))
        << "only shown: the game's line stays first";
    ASSERT_TRUE(flow.promoteShownLine());
    const Record record = flow.record();
    EXPECT_EQ(mainLineOf(record), (std::vector<std::string>{"7g7f", "3c3d", "2g2f"}));
    EXPECT_EQ(record.ending, RecordEnding::NONE);
    EXPECT_EQ(record.start().children.at(0).children.at(1).ending, RecordEnding::TORYO);
    EXPECT_EQ(record.senteName, "山田");
    EXPECT_EQ(game.movesPlayed(), 2) << "the board stays";
    EXPECT_NE(host.title.find("山田"), std::string::npos) << host.title;
}

TEST_F(PieceTestGame, BackAndContinueFromTheOperationWindow) {
    move(7, 7, 7, 6);
    move(3, 3, 3, 4);
    flow.stepBack();
    EXPECT_TRUE(host.continueEnabled);
    EXPECT_NE(host.title.find(OUTE_TITLE_MARK), std::string::npos);
    flow.stepForward();
    flow.stepBack();
    flow.playOn();
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f"}));
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(game.humanSide, GOTE) << "the other side's move is handed to the human";
    EXPECT_FALSE(host.shownWindows.count(GameWindow::Operation));
    flow.resign();
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove) << "no engine: resigning does nothing";
}

namespace {

// What the record of an ended game says, in KIF and in CSA.
void expectRecordSays(const Record& record, const std::vector<std::string>& kifLines,
                      const std::string& csaLine) {
    const std::string kif = writeKif(record, "UTF-8");
    for (const std::string& line : kifLines)
        EXPECT_NE(kif.find("\r\n" + line + "\r\n"), std::string::npos) << line << " in\n" << kif;
    EXPECT_NE(writeCsa(record).find("\n" + csaLine + "\n"), std::string::npos) << csaLine;
}

} // namespace

TEST_F(PieceTestGame, RepetitionAndLengthEndTheGameAsAMateDoes) {
    struct Case {
        const char* name;
        int maxMoves;
        int moves;
        const char* sign;
        const char* sound;
        const char* logLine;
        RecordEnding ending;
        std::vector<std::string> kif;
        const char* csa;
    };
    // Both kings step forward and back: the start position stands for the fourth time after 12 moves.
    const Case cases[] = {
        {"sennichite",
         512,
         12,
         "DATA/sennichite.bmp",
         "sennichite.wav",
         "千日手：引き分け",
         RecordEnding::SENNICHITE,
         {"  13 千日手", "まで12手で千日手"},
         "%SENNICHITE"},
        {"maximum length",
         6,
         6,
         "DATA/jishogi.bmp",
         "jishogi.wav",
         "持将棋：引き分け",
         RecordEnding::MAX_MOVES,
         {"   7 持将棋", "まで6手で持将棋"},
         "%MAX_MOVES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.gameSettings.maxMoves = c.maxMoves;
        flow.startPieceTest();
        for (int played = 0; played < c.moves; ++played) {
            const bool forward = played % 4 < 2;
            const int dan = played % 2 == 0 ? 9 : 1;
            const int step = played % 2 == 0 ? -1 : 1;
            EXPECT_EQ(flow.phase(), GamePhase::HumanToMove) << "move " << played + 1;
            EXPECT_EQ(flow.record().ending, RecordEnding::NONE);
            if (forward)
                move(5, dan, 5, dan + step);
            else
                move(5, dan + step, 5, dan);
        }
        EXPECT_EQ(host.sign, c.sign);
        EXPECT_EQ(host.effects.back(), c.sound);
        EXPECT_EQ(game.records.receivedLog.back(), c.logLine);
        EXPECT_EQ(flow.phase(), GamePhase::GameOver);
        EXPECT_FALSE(host.mainWindowEnabled);
        EXPECT_EQ(flow.record().ending, c.ending);
        expectRecordSays(flow.record(), c.kif, c.csa);
        flow.signTick();
        EXPECT_TRUE(host.shownWindows.count(GameWindow::Operation));
        EXPECT_FALSE(host.continueEnabled);
        expectConsistent();
        host.shownWindows.clear();
        host.continueEnabled = true;
        host.mainWindowEnabled = true;
    }
}

// 行き所のない駒: a pawn or lance from the hand is not put down on the last rank, nor a knight on
// the last two; the piece stays held. A foul is put down (MateAndFoulsEndTheGame), this is not.
TEST_F(PieceTestGame, NoDropWhereThePieceCouldNeverMoveAgain) {
    layOut({{20, {5, 9}}, {40, {5, 1}}}, SENTE);
    const struct {
        PieceKind kind;
        int rank;
    } refused[] = {
        {PieceKind::Pawn, 1}, {PieceKind::Lance, 1}, {PieceKind::Knight, 1}, {PieceKind::Knight, 2}};
    for (const auto& r : refused) {
        drop(r.kind, 3, r.rank);
        EXPECT_EQ(flow.phase(), GamePhase::PieceHeld) << static_cast<int>(r.kind) << " on rank " << r.rank;
        EXPECT_EQ(game.movesPlayed(), 0);
        press(MouseButton::Right, 3, r.rank);
    }
    drop(PieceKind::Knight, 3, 3);
    EXPECT_EQ(game.records.moveRecord.back(), "N*3c");
    expectConsistent();
}

// 環境設定's marks: while a piece is held, the squares it may go to are marked; put back or moved,
// the marks go. Off, nothing is marked.
TEST_F(PieceTestGame, AHeldPieceMarksTheSquaresItMayGoToWhenAsked) {
    press(MouseButton::Left, 7, 7);
    EXPECT_FALSE(host.legalSquares) << "off by default";
    press(MouseButton::Right, 7, 7);

    host.marksLegalSquares = true;
    press(MouseButton::Left, 2, 8);
    ASSERT_TRUE(host.legalSquares);
    std::vector<Vec3> rook;
    for (int suji : {1, 3, 4, 5, 6, 7}) rook.push_back(squareCentre(suji, 8));
    EXPECT_EQ(*host.legalSquares, rook);
    press(MouseButton::Right, 2, 8);
    EXPECT_FALSE(host.legalSquares) << "put back";

    move(7, 7, 7, 6);
    EXPECT_FALSE(host.legalSquares) << "moved";
    press(MouseButton::Left, 3, 3);
    ASSERT_TRUE(host.legalSquares);
    EXPECT_EQ(*host.legalSquares, std::vector<Vec3>{squareCentre(3, 4)}) << "gote's turn, gote's pawn";
}

// Sente's rook checks from the fifth file and from the fourth while gote's king steps aside and back:
// the fourth time the position stands, sente has given every check since its first time and loses.
TEST_F(PieceTestGame, PerpetualCheckLosesForTheCheckingSide) {
    ASSERT_TRUE(setUp("4k4/9/9/9/5R3/9/9/9/K8 b r2b4g4s4n4l18p"));
    const int path[4][4] = {{4, 5, 5, 5}, {5, 1, 4, 1}, {5, 5, 4, 5}, {4, 1, 5, 1}};
    for (int played = 0; played < 12; ++played) {
        ASSERT_EQ(flow.phase(), GamePhase::HumanToMove) << "move " << played + 1;
        const int* step = path[played % 4];
        move(step[0], step[1], step[2], step[3]);
        if (game.verdict == Verdict::Check && flow.phase() == GamePhase::Locked) flow.signTick();
    }
    EXPECT_EQ(host.sign, "DATA/renzokuoute.bmp");
    EXPECT_EQ(host.effects.back(), "hansoku_make.wav");
    EXPECT_EQ(game.records.receivedLog.back(), "連続王手の千日手：先手の反則負け");
    EXPECT_EQ(flow.phase(), GamePhase::GameOver);
    // Gote's king made the last move: sente, the offender, is to move and loses.
    const Record record = flow.record();
    EXPECT_EQ(record.ending, RecordEnding::HANSOKU_MAKE);
    expectRecordSays(record, {"  13 反則負け", "まで12手で後手の反則勝ち"}, "%ILLEGAL_MOVE");
    EXPECT_EQ(record.startSfen, "4k4/9/9/9/5R3/9/9/9/K8 b r2b4g4s4n4l18p 1");
    flow.signTick();
    EXPECT_FALSE(host.continueEnabled);
}
