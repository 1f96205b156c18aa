// Records in the game: a record set out on the board, stepped through and played on from any move
// against a real engine, a record that cannot be played changing nothing, and every finished game
// saved into the records folder and read back by the records reader.

#include "tests/support/GameFlowTestSupport.h"

#include "board/Invariants.h"
#include "game/Notation.h"
#include "records/RecordFiles.h"
#include "records/Referee.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace kesuramo;
using namespace kesuramo::testing;
namespace fs = std::filesystem;

namespace {

const std::string FAIRY_STOCKFISH = "/usr/games/fairy-stockfish";

Record fixture(const std::string& name) {
    RecordReading reading = readRecordFile(std::string(KESURAMO_RECORD_FIXTURES) + "/" + name);
    EXPECT_TRUE(reading.record) << reading.error;
    return reading.record.value_or(Record{});
}

// The position after the record's first `moves` moves, by the referee alone.
std::string sfenAfter(const Record& record, size_t moves) {
    Referee referee;
    EXPECT_EQ(referee.start(record.startSfen), "");
    for (size_t n = 0; n < moves; ++n) EXPECT_EQ(referee.play(record.mainLine()[n].move), "");
    return referee.sfen();
}

std::string boardAndHands(const std::string& sfen) {
    return sfen.substr(0, sfen.rfind(' '));
}

class RecordGame : public ::testing::Test, public FlowFixture {
  protected:
    void SetUp() override {
        host.savedRecords = fs::temp_directory_path() / ("kesuramo-records-" + std::to_string(::getpid()));
        fs::remove_all(host.savedRecords);
    }
    void TearDown() override {
        flow.shutDown();
        fs::remove_all(host.savedRecords);
    }
    // 続行 against the engine, through its handshake to its first go.
    void playOn(int humanSide) {
        host.gameSettings.enginePath = FAIRY_STOCKFISH;
        host.gameSettings.humanSide = uint8_t(humanSide);
        host.gameSettings.cpuMinutes = 0;
        host.gameSettings.cpuByoyomiSeconds = 1;
        flow.playOn();
        runHandshake(*this);
        ASSERT_EQ(host.status, "対局開始");
        flow.statusPanelClicked();
    }
};

} // namespace

// 香落ち from a BOD block, 上手 (gote) moving first: the board shows the last move, the lance that is
// not in the game lies under the board, and 戻る/進む walk the moves as in a game just played.
TEST_F(RecordGame, LoadedHandicapGameShowsItsEndAndSteps) {
    const Record record = fixture("handicap-bod.kif");
    ASSERT_EQ(record.mainLineLength(), 18u);
    ASSERT_EQ(flow.loadRecord(record), "");
    EXPECT_EQ(game.movesPlayed(), 18);
    EXPECT_EQ(game.records.moveRecord.size(), 19u);
    EXPECT_EQ(boardAndHands(fullSfen(game)), boardAndHands(sfenAfter(record, 18)));
    EXPECT_TRUE(host.shownWindows.count(GameWindow::Operation));
    EXPECT_TRUE(host.continueEnabled);
    EXPECT_EQ(boardInconsistency(board, game.position), "");
    int parked = 0;
    for (int koma = 1; koma <= PIECE_OBJECT_COUNT; ++koma)
        if (board.object(koma).owner == 0) {
            ++parked;
            EXPECT_LT(scene.position(koma).y, 0) << "piece " << koma << " not in the game is under the board";
        }
    EXPECT_EQ(parked, 1);

    for (int step = 0; step < 5; ++step) flow.stepBack();
    EXPECT_EQ(game.movesPlayed(), 13);
    EXPECT_EQ(boardAndHands(fullSfen(game)), boardAndHands(sfenAfter(record, 13)));
    flow.stepForward();
    EXPECT_EQ(boardAndHands(fullSfen(game)), boardAndHands(sfenAfter(record, 14)));
    EXPECT_EQ(flow.record().mainLine(), record.mainLine()) << "stepping keeps the whole record";
}

// A loaded record is saved as it was read, its comments and variations with it, for as long as the
// board holds its moves.
TEST_F(RecordGame, LoadedRecordKeepsItsCommentsAndVariations) {
    const Record record = fixture("81dojo-times.kifu");
    ASSERT_EQ(record.start().children.at(0).children.at(0).children.size(), 2u) << "a variation at move 3";
    ASSERT_EQ(flow.loadRecord(record), "");
    flow.stepBack();
    flow.stepBack();
    EXPECT_EQ(flow.record(), record);
    std::string error;
    const std::string kif = recordBytes(flow.record(), RecordFormat::KIFU, error);
    EXPECT_NE(kif.find("*角交換\r\n"), std::string::npos) << kif;
    EXPECT_NE(kif.find("変化：3手\r\n"), std::string::npos) << kif;
}

// 続行 from move 5 of the loaded game: the engine gets the start position with the five moves,
// answers with a move that is played, and the game is the human's again. The game is the
// record's main line; the loaded moves after the fifth stay in it as a variation.
TEST_F(RecordGame, PlayingOnFromAnyMoveGivesTheEngineTheStartAndTheMoves) {
    if (!fs::exists(FAIRY_STOCKFISH)) GTEST_SKIP() << FAIRY_STOCKFISH << " is not installed";
    const Record record = fixture("handicap-bod.kif");
    ASSERT_EQ(flow.loadRecord(record), "");
    while (game.movesPlayed() > 5) flow.stepBack();
    // After five moves from a gote start sente is to move: the engine plays sente.
    playOn(GOTE);
    std::string expected = "position sfen " + record.startSfen + " moves";
    for (size_t n = 0; n < 5; ++n) expected += " " + usiText(record.mainLine()[n].move);
    ASSERT_FALSE(game.records.sentBlock.empty());
    EXPECT_EQ(game.records.sentBlock.front(), expected);
    EXPECT_EQ(game.records.moveRecord.size(), 6u) << "the moves after the one shown are gone";
    ASSERT_TRUE(awaitEngineAnswer(*this));
    finishGlide(*this);
    EXPECT_EQ(game.movesPlayed(), 6);
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(boardInconsistency(board, game.position), "");
    const Record now = flow.record();
    ASSERT_EQ(now.mainLineLength(), 6u);
    const RecordNode* fifth = &now.start();
    for (int n = 0; n < 5; ++n) fifth = &fifth->children[0];
    const Move played = game.history.back().positionUndo.move;
    const bool sameAsRecorded = played == record.mainLine()[5].move;
    ASSERT_EQ(fifth->children.size(), sameAsRecorded ? 1u : 2u);
    EXPECT_EQ(fifth->children.front().move, played);
    EXPECT_EQ(fifth->children.back().move, record.mainLine()[5].move) << "the loaded moves are kept";
    EXPECT_EQ(now.startSfen, record.startSfen);
    EXPECT_EQ(now.goteName, "あなた");
    EXPECT_EQ(now.senteName, "Fairy-Stockfish 11.1 LB 64");
    EXPECT_EQ(recordProblem(now), "");

    // Loading another record breaks the game off: it is saved as 中断 and its engine ended.
    ASSERT_EQ(flow.loadRecord(fixture("81dojo-times.kifu")), "");
    EXPECT_FALSE(game.engineRunning);
    EXPECT_TRUE(flow.autosavedFile().empty()) << "the loaded record is no game of its own yet";
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(host.savedRecords)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    const RecordReading broken = readRecordFile(saved[0].string());
    ASSERT_TRUE(broken.record) << broken.error;
    EXPECT_EQ(broken.record->mainLine(), now.mainLine());
    EXPECT_EQ(broken.record->ending, RecordEnding::CHUDAN);
}

// Records that cannot be played from their start are refused with the reason, and the game on the
// board (a 駒TEST game two moves in) stays exactly as it was.
TEST_F(RecordGame, UnplayableRecordChangesNothing) {
    flow.startPieceTest();
    move(7, 7, 7, 6);
    move(3, 3, 3, 4);
    const Game before = game;
    const GamePhase phaseBefore = flow.phase();
    const ScenePoses posesBefore = scene;

    Record illegal;
    for (const Move& move :
         {Move{7, 7, 7, 6, 0, false}, Move{3, 3, 3, 4, 0, false}, Move{7, 6, 7, 4, 0, false}})
        illegal.addMove(move);
    Record badStart;
    badStart.startSfen = "lnsgkgsnl/9/9/9/9/9/9/9/LNSGKGSNL x - 1";
    struct Case {
        const char* name;
        Record record;
        const char* reasonStartsWith;
    };
    for (const Case& c : {Case{"a move the piece cannot make", illegal, "3手目: "},
                          Case{"no side to move", badStart, "開始局面: "}}) {
        const std::string problem = flow.loadRecord(c.record);
        EXPECT_TRUE(problem.starts_with(c.reasonStartsWith)) << c.name << ": " << problem;
        EXPECT_EQ(game.records.moveRecord, before.records.moveRecord) << c.name;
        EXPECT_EQ(fullSfen(game), fullSfen(before)) << c.name;
        EXPECT_EQ(flow.phase(), phaseBefore) << c.name;
        for (int koma = 1; koma <= PIECE_OBJECT_COUNT; ++koma)
            EXPECT_EQ(scene.poses[koma], posesBefore.poses[koma]) << c.name << ", piece " << koma;
    }
}

// A game against fairy-stockfish that the human resigns after one move each is saved by itself as
// .kifu in the records folder: the moves, the time the clock ran for each, the names, the ending.
TEST_F(RecordGame, FinishedGameIsSavedAndReadsBack) {
    if (!fs::exists(FAIRY_STOCKFISH)) GTEST_SKIP() << FAIRY_STOCKFISH << " is not installed";
    host.gameSettings.enginePath = FAIRY_STOCKFISH;
    host.gameSettings.cpuMinutes = 0;
    host.gameSettings.cpuByoyomiSeconds = 1;
    ASSERT_TRUE(flow.startGame());
    runHandshake(*this);
    flow.statusPanelClicked();
    ASSERT_EQ(flow.phase(), GamePhase::HumanToMove);
    for (int second = 0; second < 3; ++second) tick(); // the human thinks three seconds
    move(7, 7, 7, 6);
    ASSERT_TRUE(awaitEngineAnswer(*this));
    finishGlide(*this);
    ASSERT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_TRUE(flow.autosavedFile().empty()) << "nothing is saved before the game is decided";
    flow.resign();

    const fs::path saved = flow.autosavedFile();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.parent_path(), host.savedRecords);
    EXPECT_EQ(saved.extension(), ".kifu");
    EXPECT_NE(saved.filename().string().find(" Fairy-Stockfish 11.1 LB 64.kifu"), std::string::npos) << saved;
    const RecordReading reading = readRecordFile(saved.string());
    ASSERT_TRUE(reading.record) << reading.error;
    const Record& record = *reading.record;
    ASSERT_EQ(record.mainLineLength(), 2u);
    EXPECT_EQ(usiText(record.mainLine()[0].move), "7g7f");
    EXPECT_EQ(record.mainLine()[0].seconds, 3);
    EXPECT_EQ(record.senteName, "あなた");
    EXPECT_EQ(record.goteName, "Fairy-Stockfish 11.1 LB 64");
    EXPECT_EQ(record.ending, RecordEnding::TORYO);
    EXPECT_EQ(winner(record), GOTE);
    EXPECT_EQ(record.byoyomiSeconds, -1) << "the sides' byoyomi differ: the record cannot hold one";
    EXPECT_EQ(record.startTime.size(), 19u);
    EXPECT_EQ(record, flow.record()) << "the saved record is the game's record";
}

// 二枚落ち with the human as 下手 (sente): 上手, the engine, moves first from the handicap start,
// which it gets as a position line; the two pieces not in the game lie under the board.
TEST_F(RecordGame, HandicapGameStartsWithTheEngineAsUwate) {
    if (!fs::exists(FAIRY_STOCKFISH)) GTEST_SKIP() << FAIRY_STOCKFISH << " is not installed";
    host.gameSettings.enginePath = FAIRY_STOCKFISH;
    host.gameSettings.handicap = "二枚落ち";
    host.gameSettings.cpuMinutes = 0;
    host.gameSettings.cpuByoyomiSeconds = 1;
    ASSERT_TRUE(flow.startGame());
    EXPECT_EQ(game.sideToMove(), GOTE);
    EXPECT_NE(host.title.find("△後手"), std::string::npos) << host.title;
    int parked = 0;
    for (int koma = 1; koma <= PIECE_OBJECT_COUNT; ++koma) parked += board.object(koma).owner == 0;
    EXPECT_EQ(parked, 2);
    runHandshake(*this);
    flow.statusPanelClicked();
    ASSERT_FALSE(game.records.sentBlock.empty());
    EXPECT_EQ(game.records.sentBlock.front(),
              "position sfen lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1");
    ASSERT_TRUE(awaitEngineAnswer(*this));
    finishGlide(*this);
    EXPECT_EQ(game.movesPlayed(), 1);
    EXPECT_EQ(game.sideToMove(), SENTE);
    EXPECT_EQ(flow.phase(), GamePhase::HumanToMove);
    EXPECT_EQ(boardInconsistency(board, game.position), "");
    const Record record = flow.record();
    EXPECT_EQ(handicapName(record.startSfen), "二枚落ち");
    EXPECT_EQ(record.senteName, "あなた");
    EXPECT_EQ(recordProblem(record), "");
}

// A game lost by a foul (二歩 in 駒TEST) ends its record before the foul, which no record may hold,
// with 反則負け for the side that committed it.
TEST_F(RecordGame, FoulEndsTheRecordBeforeTheFoulMove) {
    flow.startPieceTest();
    move(7, 7, 7, 6);
    move(3, 3, 3, 4);
    move(7, 6, 7, 5);
    move(3, 4, 3, 5);
    move(7, 5, 7, 4);
    move(3, 5, 3, 6);
    move(7, 4, 7, 3); // takes a pawn; asked whether to promote
    flow.promotionAnswer(true);
    move(1, 3, 1, 4);
    drop(PieceKind::Pawn, 6, 5); // sente's own pawn stands on 6g
    ASSERT_EQ(game.verdict, Verdict::TwoPawns);
    const Record record = flow.record();
    EXPECT_EQ(record.mainLineLength(), 8u);
    EXPECT_EQ(record.ending, RecordEnding::HANSOKU_MAKE);
    EXPECT_EQ(winner(record), GOTE);
    EXPECT_EQ(recordProblem(record), "");
    EXPECT_TRUE(flow.autosavedFile().empty()) << "駒TEST games are not saved";
}
