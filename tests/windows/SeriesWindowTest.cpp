// 連続対局 as a player uses it, in the real main window under the X server: a short series of real
// engines filling the table and the folder while its games show on the board, the board handed
// back when the player opens a record, a series stopped (or the program closed) in the middle
// with no engine left running, and a choices file that cannot be read.

#include "windows/SeriesWindow.h"
#include "board/StandLayout.h"
#include "play/SettingsFiles.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/windows/ProgramWindows.h"
#include "windows/CommandWindow.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/MainWindow.h"
#include "windows/SeriesBoard.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace kesuramo;
using namespace kesuramo::testing;
namespace fs = std::filesystem;

namespace {

// Full paths to the two USI engines the series plays; every test here starts real processes from
// these paths.
const std::string FAIRY = "/usr/games/fairy-stockfish";
const std::string GPSUSI = "/usr/games/gpsusi";

// Compares only the x and z coordinates, within 1e-4, so height in the scene plays no part in
// where a piece is judged to stand.
bool near(Vec3 one, Vec3 other) {
    return std::abs(one.x - other.x) < 1e-4 && std::abs(one.z - other.z) < 1e-4;
}

// Every piece of the position stands in the scene where the board model has its object: on its
// square, or in its slot of its owner's stand.
void expectSceneShows(const PieceScene& scene, const BoardModel& board, const Position& position) {
    // Files and ranks both run 1 to 9, so every one of the 81 squares is checked; objectAt gives 0
    // for a square with no object, and that must agree with the position having no piece there.
    for (uint8_t file = 1; file <= 9; ++file)
        for (uint8_t rank = 1; rank <= 9; ++rank) {
            const Square square{file, rank};
            const int object = board.objectAt(square);
            ASSERT_EQ(object != 0, bool(position.at(square))) << int(file) << int(rank);
            if (object) {
                EXPECT_TRUE(near(scene.position(object), squareCentre(square))) << object;
            }
        }
    // Hand pieces are checked kind by kind from Pawn to Rook for both sides, with tebanOf turning
    // a Side into the owner number the board model and the stand layout take; the count must match
    // first, then each 1-based slot up to that count must sit at its stand position.
    for (const Side side : {Side::Sente, Side::Gote})
        for (int k = int(PieceKind::Pawn); k <= int(PieceKind::Rook); ++k) {
            const auto kind = PieceKind(k);
            const int owner = tebanOf(side);
            ASSERT_EQ(board.handCount(owner, kind), position.hand(side).count(kind));
            for (int slot = 1; slot <= board.handCount(owner, kind); ++slot)
                EXPECT_TRUE(near(scene.position(board.standSlot(owner, kind, slot)),
                                 standSlotPosition(owner, kind, slot)));
        }
}

// Counts newline characters, so a missing file counts as 0 lines and a last line with no newline
// is not counted.
int lines(const fs::path& file) {
    const std::string text = fs::exists(file) ? readFile(file) : std::string();
    return int(std::count(text.begin(), text.end(), '\n'));
}

class SeriesWindowTest : public ::testing::Test, protected kesuramo::testing::ProgramWindows {
  protected:
    // The engine list written to Taikyoku.INI holds both engines, and the third test depends on
    // that to accept GPSUSI as engine2; writeTaikyoku gives an empty string when it succeeds. The
    // window has to be exposed before the series window is opened.
    void SetUp() override {
        fs::create_directory_symlink(KESURAMO_DATA_DIR, program.path() / "DATA");
        TaikyokuTexts texts;
        texts.edit1 = texts.edit3 = "60";
        texts.edit2 = texts.edit4 = "10";
        texts.engines = {FAIRY, GPSUSI};
        ASSERT_EQ(writeTaikyoku(config() / "Taikyoku.INI", texts), "");
        openWindows(program.path());
        form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
        form1->openSeriesWindow();
        ASSERT_TRUE(series());
    }
    void TearDown() override { closeWindows(); }

    fs::path config() const { return program.path() / "Config"; }
    SeriesWindow* series() const { return form1->seriesWindow(); }
    const SeriesBoard& seriesBoard() const { return form1->seriesBoard(); }
    // Depth 1 and at most 30 moves keep each game short enough that a whole series finishes inside
    // the waits below; the results go to a series folder inside the program folder.
    SeriesChoices quickChoices(const std::string& second, int games) const {
        SeriesChoices c;
        c.engines = {FAIRY, second};
        c.games = games;
        c.time.kind = SeriesTimeControl::Kind::Depth;
        c.time.depth = 1;
        c.maxMoves = 30;
        c.folder = (program.path() / "series").string();
        return c;
    }
    // True once the spy has caught at least one seriesStopped, waiting at most the given seconds
    // (for example 120 becomes 120000 ms).
    bool stopped(QSignalSpy& spy, int seconds) {
        return QTest::qWaitFor([&] { return !spy.isEmpty(); }, seconds * 1000);
    }

    TempFolder program;
};

} // namespace

TEST_F(SeriesWindowTest, ARealSeriesFillsTheTableAndTheFolderAndItsGamesShowOnTheBoard) {
    SeriesChoices chosen = quickChoices(FAIRY, 2);
    chosen.secondOwnTime = true; // time odds: the second engine searches deeper
    chosen.secondTime.kind = SeriesTimeControl::Kind::Depth;
    chosen.secondTime.depth = 2;
    series()->setChoices(chosen);
    EXPECT_EQ(series()->choices(), chosen);
    int positionsChecked = 0;
    // Each time the shown game changes and has at least one move, the scene is checked against the
    // series board, so the count ends up as the number of positions actually checked.
    QObject::connect(series(), &SeriesWindow::gameChanged, series(), [&](const SeriesGameState& game) {
        if (!seriesBoard().showing() || game.moves.empty()) return;
        expectSceneShows(form1->scene(), seriesBoard().board(), seriesBoard().position());
        ++positionsChecked;
    });
    QSignalSpy stop(series(), &SeriesWindow::seriesStopped);
    ASSERT_TRUE(series()->startSeries()) << series()->message()->text().toStdString();
    EXPECT_FALSE(series()->startButton()->isEnabled());
    ASSERT_TRUE(stopped(stop, 120));

    // More than ten checks means the board followed the games move by move rather than only
    // showing where they ended.
    EXPECT_GT(positionsChecked, 10);
    EXPECT_EQ(seriesBoard().shownGame(), 2);
    EXPECT_EQ(series()->progress()->text(), QStringLiteral("2 / 2 局"));
    int games = 0;
    // The three columns of row 2 of the results table together must add up to the two games
    // played.
    for (int column = 0; column < 3; ++column) games += series()->results()->item(2, column)->text().toInt();
    EXPECT_EQ(games, 2);
    EXPECT_NE(series()->elo()->text(), QStringLiteral("-"));
    EXPECT_TRUE(series()->ending()->text().startsWith(QStringLiteral("全局終わりました")))
        << series()->ending()->text().toStdString();
    const fs::path folder = program.path() / "series";
    EXPECT_EQ(lines(folder / "games.jsonl"), 2);
    for (const char* file : {"series.json", "0001.kifu", "0002.kifu"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    const std::optional<SeriesHeader> header = readSeriesFileText(readFile(folder / "series.json"));
    ASSERT_TRUE(header);
    // The second engine's own time control is stored in the header as depth 2, with every other
    // field 0.
    EXPECT_EQ(header->engines[1].time, (SeriesTimeControl{SeriesTimeControl::Kind::Depth, 0, 0, 0, 0, 2}));
    EXPECT_TRUE(noChildLeft());
    EXPECT_EQ(readSeriesChoices(config() / SERIES_CHOICES_FILE).choices, chosen) << "remembered at the start";

    // 棋譜読込 takes the board back: the player's pieces are where the player's board model has them.
    ASSERT_TRUE(seriesBoard().showing());
    // An empty QString from openRecordFile means the record opened with no error.
    ASSERT_EQ(form1->openRecordFile((folder / "0001.kifu").string()), QString());
    EXPECT_FALSE(seriesBoard().showing());
    expectSceneShows(form1->scene(), form1->board(), form1->game().position);
}

// Stopped after a few moves, and again begun on the same folder and closed with the program: no
// engine is left either time.
TEST_F(SeriesWindowTest, StoppingOrClosingInTheMiddleLeavesNoEngineRunning) {
    // A one-second byoyomi on four games makes sure the series is still running when the stop
    // comes after two moves.
    SeriesChoices chosen = quickChoices(GPSUSI, 4);
    chosen.time.kind = SeriesTimeControl::Kind::Byoyomi;
    chosen.time.byoyomiMs = 1000;
    series()->setChoices(chosen);
    QSignalSpy stop(series(), &SeriesWindow::seriesStopped);
    const auto movesShown = [this](size_t moves) {
        return QTest::qWaitFor([&] { return seriesBoard().showing() && seriesBoard().shownMoves() >= moves; },
                               60000);
    };
    ASSERT_TRUE(series()->startSeries()) << series()->message()->text().toStdString();
    ASSERT_TRUE(movesShown(2));
    series()->stopButton()->click();
    ASSERT_TRUE(stopped(stop, 30));
    EXPECT_TRUE(series()->ending()->text().startsWith(QStringLiteral("停止しました")));
    EXPECT_TRUE(noChildLeft());
    // Stopped partway through, the folder holds fewer than the four game lines a finished series
    // would leave.
    EXPECT_LT(lines(program.path() / "series" / "games.jsonl"), 4);
    EXPECT_TRUE(series()->startButton()->isEnabled());

    ASSERT_TRUE(series()->startSeries()) << "the same series goes on in its folder";
    ASSERT_TRUE(movesShown(2));
    // The windows are destroyed as the program closes them while the second run is still playing;
    // TearDown's closeWindows then resets whatever pointers remain.
    form5.reset();
    form4.reset();
    form1.reset();
    EXPECT_TRUE(noChildLeft());
}

TEST_F(SeriesWindowTest, AChoicesFileThatCannotBeReadIsNamedAndTheDefaultsStand) {
    const fs::path file = config() / SERIES_CHOICES_FILE;
    writeFile(file, "games=7\r\nengine2=" + GPSUSI + "\r\nmax_moves=200\r\n");
    // A fresh SeriesWindow reads the choices file when it is built; form4 supplies the engine list
    // the engine2 entry is matched against.
    SeriesWindow again(ProgramFolders::beside(program.path()), form4.get());
    EXPECT_EQ(again.message()->text().toStdString(),
              file.string() + ":1: games の値が使えません（初期値を使います）");
    const SeriesChoices read = again.choices();
    EXPECT_EQ(read.games, SeriesChoices{}.games);
    EXPECT_EQ(read.engines[1], GPSUSI) << "the engine is picked from 対局設定's list";
    EXPECT_EQ(read.maxMoves, 200);
}

int main(int argc, char** argv) {
    // QApplication has to exist before any widget is made, so it is created ahead of the test
    // framework.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
