// The engine windows as a player uses them: registering a program (and refusing one that is no
// engine), the names in the list, the options window for every option type, the 棋力 choice, and
// the thinking window fed with real info lines.
#include "game/Notation.h"
#include "game/Sfen.h"
#include "play/SettingsFiles.h"
#include "records/Record.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestPositions.h"
#include "windows/AnalysisWindow.h"
#include "windows/EngineChooser.h"
#include "windows/EngineOptionsWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/ThinkingWindow.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <unistd.h>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

const std::vector<std::string> OPTIONS_ENGINE = {
    "expect usi",
    "say id name Fake Engine 2.0",
    "say id author Somebody",
    "say option name Skill Level type spin default 20 min -20 max 20",
    "say option name Own Book type check default true",
    "say option name Style type combo default Normal var Normal var Risky",
    "say option name Clear Hash type button",
    "say option name Log Name type string default <empty>",
    "say option name Eval File type filename default eval/nn.bin",
    "say usiok",
    "expect quit",
};

// Each test gets a fresh program folder and a settings dialog over it, so the engine list starts
// empty. program is declared before form4, so it is built first; the constructor's call to
// program.path() depends on that order.
class EngineWindows : public ::testing::Test {
  protected:
    EngineWindows() : form4(ProgramFolders::beside(program.path())) {}

    EngineChooser& chooser() { return *form4.engineChooser(); }
    // Registering is checked in the background. The event loop runs until the chooser has
    // finished, for at most 30 s. The folder is new, so any entry in the list is this engine.
    bool registered(const std::filesystem::path& path) {
        form4.registerEngine(QString::fromStdString(path.string()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser().checking(); }, 30000));
        return form4.engineList()->count() > 0;
    }
    // The tests look for whole lines in this text, each ending in \r\n.
    std::string enginesFile() const { return readFile(program.path() / "Config" / "Engines.INI"); }

    TempFolder program;
    GameSettingsDialog form4;
};

// The program greets and exits with code 0 before any usiok. The message gives its path and the
// exit code, and nothing is listed.
TEST_F(EngineWindows, AProgramThatIsNoEngineIsNotAdded) {
    FakeEngine notUsi({"say hello", "exit 0"});
    EXPECT_FALSE(registered(notUsi.enginePath()));
    EXPECT_EQ(chooser().message()->text(),
              QStringLiteral("USI エンジンではありません: ") +
                  QString::fromStdString(notUsi.enginePath().string()) +
                  QStringLiteral("（usiok の前に終了しました（終了コード 0））"));
}

TEST_F(EngineWindows, ARegisteredEngineShowsItsNameAndTheOptionsWindowSetsEveryType) {
    FakeEngine engine(OPTIONS_ENGINE);
    const std::string path = engine.enginePath().string();
    ASSERT_TRUE(registered(engine.enginePath()));
    // The label is the engine's id name, two full-width spaces, then the path. The id author goes
    // into the tooltip.
    QListWidgetItem* item = form4.engineList()->item(0);
    EXPECT_EQ(item->text(), QStringLiteral("Fake Engine 2.0　　") + QString::fromStdString(path));
    EXPECT_EQ(item->toolTip(), QStringLiteral("作者: Somebody"));
    form4.engineList()->setCurrentRow(0);
    EXPECT_EQ(form4.engineFile(), path) << "the field takes the path, not the label";
    EXPECT_TRUE(chooser().strengthBox()->isEnabled());

    chooser().openOptions();
    EngineOptionsWindow* window = chooser().optionsWindow();
    ASSERT_TRUE(window);
    // A filename option shows its declared default until it is edited.
    EXPECT_EQ(window->value("Eval File"), "eval/nn.bin");
    static_cast<QSpinBox*>(window->editor("Skill Level"))->setValue(-5);
    static_cast<QCheckBox*>(window->editor("Own Book"))->setChecked(false);
    static_cast<QComboBox*>(window->editor("Style"))->setCurrentText(QStringLiteral("Risky"));
    // The button option is edited as a check box: checked means it is sent, and it carries no
    // value.
    static_cast<QCheckBox*>(window->editor("Clear Hash"))->setChecked(true);
    static_cast<QLineEdit*>(window->editor("Eval File"))->setText(QStringLiteral("/data/other.bin"));
    // A value holding a line break would start another line of its own, here "isready".
    window->setValue("Log Name", "a\nisready");
    window->accept();
    // accept() keeps the window open and names the refused option.
    ASSERT_TRUE(window->isVisible()) << "a line break is refused";
    EXPECT_EQ(window->problem()->text(), QStringLiteral("Log Name: 値に改行は使えません"));
    // Reset options go back to their defaults. Only the four values that differ from a default
    // remain, in the order they were declared, and the button has an empty value.
    window->resetOption("Log Name");
    window->resetOption("Own Book");
    window->accept();
    EXPECT_EQ(chooser().chosenOptions(path), (std::vector<OptionValue>{{"Skill Level", "-5"},
                                                                       {"Style", "Risky"},
                                                                       {"Clear Hash", ""},
                                                                       {"Eval File", "/data/other.bin"}}));
    // Each chosen option is kept in Engines.INI as "setoption=<name> value <value>". A button is
    // kept without " value".
    const std::string file = enginesFile();
    for (const char* line : {"setoption=Skill Level value -5\r\n", "setoption=Clear Hash\r\n",
                             "setoption=Eval File value /data/other.bin\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;

    // QComboBox::setCurrentIndex does not emit activated, which fires only on a user's choice, so
    // the signal is sent by hand to act as the player's pick.
    chooser().strengthBox()->setCurrentIndex(3);
    emit chooser().strengthBox()->activated(3);
    EXPECT_EQ(chooser().strength(path), 3);
    EXPECT_NE(enginesFile().find("strength=3\r\n"), std::string::npos);

    // The next start shows the same names and choices without starting the engine.
    ASSERT_EQ(writeTaikyoku(program.path() / "Config" / "Taikyoku.INI", form4.texts()), "");
    GameSettingsDialog again(ProgramFolders::beside(program.path()));
    ASSERT_EQ(again.engineList()->count(), 1);
    again.engineList()->setCurrentRow(0);
    EXPECT_EQ(again.engineList()->item(0)->text(), item->text());
    EXPECT_EQ(again.engineChooser()->strengthBox()->currentIndex(), 3);
}

TEST_F(EngineWindows, StrengthIsOfferedOnlyForAnEngineWithAStrengthOption) {
    // This engine declares only Hash and gives no id name.
    FakeEngine engine({"expect usi", "say option name Hash type spin default 16 min 1 max 1024", "say usiok",
                       "expect quit"});
    ASSERT_TRUE(registered(engine.enginePath()));
    form4.engineList()->setCurrentRow(0);
    EXPECT_FALSE(chooser().strengthBox()->isEnabled());
    EXPECT_EQ(form4.engineList()->item(0)->text(), QString::fromStdString(engine.enginePath().string()))
        << "without an id name the path alone";
}

// 最大手数: 開始 refuses a field that holds no move count in 1..9999 and says why; the next start
// reads the count back from Taikyoku.INI.
TEST_F(EngineWindows, MaxMovesFieldIsCheckedSavedAndReadBack) {
    FakeEngine engine(OPTIONS_ENGINE);
    ASSERT_TRUE(registered(engine.enginePath()));
    form4.engineList()->setCurrentRow(0);
    // 512 is the field's value before anything is typed.
    EXPECT_EQ(form4.maxMovesField()->text(), QStringLiteral("512"));
    QSignalSpy started(&form4, &GameSettingsDialog::startRequested);
    // Zero, a number past the range, and text that is no number: each is refused without
    // startRequested, and the same reason is shown.
    for (const char* text : {"0", "10000", "many"}) {
        form4.maxMovesField()->setText(QString::fromUtf8(text));
        form4.startClicked();
        EXPECT_EQ(started.count(), 0) << text;
        EXPECT_EQ(form4.problemText(), QStringLiteral("最大手数は 1 から 9999 までの整数です")) << text;
    }
    form4.maxMovesField()->setText(QStringLiteral("300"));
    form4.startClicked();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(form4.maxMoves(), 300);

    // The count goes into Taikyoku.INI beside the engine paths, and reading it back must not add
    // it to the list.
    ASSERT_EQ(writeTaikyoku(program.path() / "Config" / "Taikyoku.INI", form4.texts()), "");
    GameSettingsDialog again(ProgramFolders::beside(program.path()));
    EXPECT_EQ(again.maxMoves(), 300);
    EXPECT_EQ(again.engineList()->count(), 1) << "the 最大手数 line is no engine";
}

// Who plays: two people need no engine; two engines need the second, chosen from the list, which
// the settings file keeps.
TEST_F(EngineWindows, OpponentsAndTheSecondEngineAreCheckedSavedAndReadBack) {
    FakeEngine engine(OPTIONS_ENGINE);
    QSignalSpy started(&form4, &GameSettingsDialog::startRequested);
    // Two people start with an empty engine list.
    form4.setOpponents(Opponents::TwoHumans);
    form4.startClicked();
    EXPECT_EQ(started.count(), 1) << "no engine is needed";

    // Two engines with none registered: start is refused and a reason is shown.
    form4.setOpponents(Opponents::TwoEngines);
    form4.startClicked();
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(form4.problemText().isEmpty());
    ASSERT_TRUE(registered(engine.enginePath()));
    form4.engineList()->setCurrentRow(0);
    EXPECT_TRUE(form4.secondEngineBox()->isEnabled());
    // With only one engine registered, the second-engine box offers that same path.
    EXPECT_EQ(form4.secondEngineFile(), engine.enginePath().string()) << "listed as it was registered";
    form4.startClicked();
    EXPECT_EQ(started.count(), 2);

    ASSERT_EQ(writeTaikyoku(program.path() / "Config" / "Taikyoku.INI", form4.texts()), "");
    GameSettingsDialog again(ProgramFolders::beside(program.path()));
    EXPECT_EQ(again.opponents(), Opponents::TwoEngines);
    EXPECT_EQ(again.secondEngineFile(), engine.enginePath().string());
    // Playing against one engine turns the second-engine box off.
    again.setOpponents(Opponents::HumanAndEngine);
    EXPECT_FALSE(again.secondEngineBox()->isEnabled());
}

// 名前: the login name until another is typed; only another name goes into the settings file, one
// line of it.
TEST_F(EngineWindows, ThePlayersNameIsTheLoginNameUntilAnotherIsSaved) {
    // When nothing has been typed, the file gets no 名前= line at all.
    EXPECT_EQ(form4.playerName(), loginName());
    const std::filesystem::path file = program.path() / "Config" / "Taikyoku.INI";
    ASSERT_EQ(writeTaikyoku(file, form4.texts()), "");
    EXPECT_EQ(readFile(file).find("名前="), std::string::npos);
    // Surrounding spaces are cut and the line break becomes a space, so the name stays on one line
    // of the file: " 山田\n太郎 " reads back as "山田 太郎".
    form4.nameField()->setText(QStringLiteral(" 山田\n太郎 "));
    ASSERT_EQ(writeTaikyoku(file, form4.texts()), "");
    GameSettingsDialog again(ProgramFolders::beside(program.path()));
    EXPECT_EQ(again.playerName(), "山田 太郎");
}

// One declared name of 10,000 characters among hundreds of ordinary options: names and defaults are
// cut to fit with the whole text in a tooltip, every value editor stays in view, and the table
// scrolls only vertically.
TEST(EngineOptionsWindowTest, ALongOptionNameKeepsTheValuesInView) {
    // The long name and the long defaults are built from repeated letters. Their length only has
    // to exceed any width the window could give them.
    const std::string longName(10'000, 'N');
    std::vector<UsiOption> options = {
        std::get<UsiOption>(
            parseOptionLine("option name " + longName + " type string default " + std::string(5'000, 'd'))),
        std::get<UsiOption>(parseOptionLine("option name Hash type spin default 16 min 1 max 1024")),
        std::get<UsiOption>(
            parseOptionLine("option name Style type combo default a var a var " + std::string(3'000, 'v')))};
    // 467 check options plus the three above make 470 rows.
    for (int n = 0; n < 467; ++n)
        options.push_back(std::get<UsiOption>(
            parseOptionLine("option name Option " + std::to_string(n) + " type check default false")));
    EngineOptionsWindow window(QStringLiteral("Long"), options, {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    const int visibleWidth = scroll->viewport()->width();
    // The content is no wider than the viewport, so there is nothing to scroll across.
    EXPECT_LE(scroll->widget()->width(), visibleWidth);
    for (const std::string& name : {longName, std::string("Hash"), std::string("Style")}) {
        QWidget* editor = window.editor(name);
        ASSERT_TRUE(editor);
        // Each editor's right edge, in the content's coordinates, must lie within the visible
        // width.
        const QPoint right = editor->mapTo(scroll->widget(), QPoint(editor->width(), 0));
        EXPECT_LE(right.x(), visibleWidth) << name.substr(0, 10);
    }
    QLabel* nameLabel = nullptr;
    // The label for the long name is found by its tooltip, which holds the whole name; if several
    // match, the last one found is kept.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->toolTip() == QString::fromStdString(longName)) nameLabel = label;
    ASSERT_TRUE(nameLabel) << "the whole name in a tooltip";
    EXPECT_LT(nameLabel->width(), visibleWidth / 2);
}

// The options a shogi game depends on are not offered: fairy-stockfish's own declarations.
TEST_F(EngineWindows, OptionsThatWouldBreakAShogiGameAreNotOffered) {
    const std::filesystem::path fairy = "/usr/games/fairy-stockfish";
    if (!std::filesystem::exists(fairy)) GTEST_SKIP() << fairy << " is not installed";
    ASSERT_TRUE(registered(fairy));
    form4.engineList()->setCurrentRow(0);
    chooser().openOptions();
    EngineOptionsWindow* window = chooser().optionsWindow();
    ASSERT_TRUE(window);
    // These are fairy-stockfish's own declarations that the program sets itself; they get no
    // editor. Ordinary options such as Hash still do.
    for (const char* name : {"UCI_Variant", "Protocol", "USI_Ponder", "USI_Hash"})
        EXPECT_EQ(window->editor(name), nullptr) << name;
    EXPECT_NE(window->editor("Hash"), nullptr);
    EXPECT_NE(window->editor("Skill Level"), nullptr);
    window->accept();
    // Whatever the window hands back must hold no option that setByTheProgram claims.
    for (const OptionValue& chosen : chooser().chosenOptions(fairy.string()))
        EXPECT_FALSE(setByTheProgram(chosen.first)) << chosen.first;
}

// ---- Meeting the listed engines at start ------------------------------------------------------

// The processes this test started that still run (a zombie, ended but not yet collected, is none).
int runningChildren() {
    int running = 0;
    // Every entry under /proc is read. Entries that are not processes have no stat file, so their
    // text is empty and they are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = readFile(entry.path() / "stat");
        // The command name sits in parentheses and may itself hold ")" or spaces, so the last ")"
        // is searched for. After ") " come the state letter and then the parent's pid.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        char state = 0;
        int parent = 0;
        fields >> state >> parent;
        if (parent == ::getpid() && state != 'Z') ++running;
    }
    return running;
}

// Both installed engines are needed, or the test is skipped. Taikyoku.INI is written with CRLF
// lines, and its last two lines list the two engines, which have never been met.
class MeetingEngines : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* engine : {"/usr/games/fairy-stockfish", "/usr/games/gpsusi"})
            if (!std::filesystem::exists(engine)) GTEST_SKIP() << engine << " is not installed";
        std::filesystem::create_directories(program.path() / "Config");
        writeFile(program.path() / "Config" / "Taikyoku.INI",
                  "0\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/fairy-stockfish\r\n/usr/games/gpsusi\r\n");
    }
    TempFolder program;
};

// A new user opens 対局設定 to engines with their names and 棋力 to choose: the program met them
// in the background, while its windows went on.
TEST_F(MeetingEngines, NamesAndStrengthAreThereWithoutAGame) {
    GameSettingsDialog form4(ProgramFolders::beside(program.path()));
    form4.show();
    form4.engineList()->setCurrentRow(0);
    // Engines.INI holds nothing yet, so the first engine's strength is still unknown.
    EXPECT_FALSE(form4.engineChooser()->strengthBox()->isEnabled()) << "not met yet";
    // The call returns while the engines are still being met. Until then the list shows the bare
    // paths.
    form4.meetListedEngines();
    EXPECT_TRUE(form4.engineChooser()->meeting()) << "met in the background, not before the call returns";
    EXPECT_EQ(form4.engineList()->item(0)->text(), QStringLiteral("/usr/games/fairy-stockfish"));
    // The event loop runs for at most 40 s. After that the labels carry each engine's id name,
    // strength can be chosen, and each engine process has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form4.engineChooser()->meeting(); }, 40000));
    EXPECT_TRUE(form4.engineList()->item(0)->text().startsWith(QStringLiteral("Fairy-Stockfish")));
    EXPECT_TRUE(form4.engineList()->item(1)->text().startsWith(QStringLiteral("gpsshogi")));
    EXPECT_TRUE(form4.engineChooser()->strengthBox()->isEnabled());
    EXPECT_EQ(runningChildren(), 0) << "each engine ended after its handshake";
    EXPECT_NE(readFile(program.path() / "Config" / "Engines.INI").find("name=Fairy-Stockfish"),
              std::string::npos);

    // Met once, never again.
    GameSettingsDialog again(ProgramFolders::beside(program.path()));
    // Both engines are already in Engines.INI, so nothing is started.
    again.meetListedEngines();
    EXPECT_FALSE(again.engineChooser()->meeting());
}

TEST_F(MeetingEngines, NoEngineOutlivesTheWindow) {
    {
        GameSettingsDialog form4(ProgramFolders::beside(program.path()));
        form4.meetListedEngines();
        // Both listed engines are started together.
        EXPECT_EQ(runningChildren(), 2) << "two at a time";
    }
    // Destroying the dialog during the meeting leaves no engine process running.
    EXPECT_EQ(runningChildren(), 0);
}

// ---- The thinking window ---------------------------------------------------------------------

Game startPosition(int teban) {
    // The even start, with the side to move taken from teban.
    Game game = kesuramo::testing::evenStart();
    game.position.setSideToMove(sideOf(teban));
    return game;
}

TEST(ThinkingWindowTest, ShowsTheEvaluationFromSentesSideAndTheBestLineInJapanese) {
    Game game = kesuramo::testing::evenStart();
    // After ▲7六歩 gote is to move, so the engine's score is from gote's side. Its cp -254 is shown
    // as +254 for sente.
    kesuramo::testing::playMoves(game, "7g7f"); // gote's engine thinks after ▲7六歩
    EngineThinking thinking;
    ThinkingWindow window(thinking, game);
    thinking.take({"info depth 5 seldepth 7 multipv 1 score cp -254 nodes 761 nps 38050 time 20 pv 3c3d "
                   "8h2b+ 3a2b 4i5h 6a5b 6i7h",
                   "info depth 6 multipv 2 score cp 900 pv 1c1d", "info nodes 1200 nps 40000"},
                  game);
    window.refresh();
    EXPECT_EQ(window.evaluation()->text(), QStringLiteral("+254"));
    // Depth and seldepth come from the first line. Nodes and NPS come from the last line that
    // gives them, with thousands separators. The multipv 2 line does not replace the best line.
    EXPECT_EQ(window.search()->text(), QStringLiteral("深さ 5/7　ノード数 1,200　NPS 40,000"));
    // The line is converted in its own position: 同 for the recapture on 2二, and 右 where two golds
    // could reach the square.
    EXPECT_EQ(window.bestLine()->text(),
              QStringLiteral("△３四歩 ▲２二角成 △同銀 ▲５八金右 △５二金右 ▲７八金"));

    thinking.take({"info depth 9 score mate 3 pv 3c3d"}, game);
    window.refresh();
    // Mate 3 from the engine to move, gote, reads as gote mating in 3.
    EXPECT_EQ(window.evaluation()->text(), QStringLiteral("△詰み 3手")) << "the engine, gote, mates";
}

TEST(ThinkingWindowTest, TheGraphKeepsEachEngineMoveAndMarksTheMoveShown) {
    Game game = startPosition(GOTE);
    EngineThinking thinking;
    ThinkingWindow window(thinking, game);
    // Each engine move takes one info line and keeps its score under that move number.
    const auto engineMoves = [&](int move, const std::string& score) {
        thinking.take({"info depth 3 score " + score + " pv 3c3d"}, game);
        thinking.keepForMove(move);
    };
    // Gote's engine, so every score is negated for sente: cp 100 becomes -100, and mate -2, gote
    // being mated, sits at the top edge, GRAPH_LIMIT.
    engineMoves(2, "cp 100");  // gote ahead: sente -100
    engineMoves(4, "cp -50");  // sente +50
    engineMoves(6, "mate -2"); // gote is mated: sente at the top
    game.history.resize(4);    // the move shown: only the number of moves made is read
    window.refresh();
    const QList<QPointF> points = window.graph()->points();
    EXPECT_EQ(points, (QList<QPointF>{{2, -100}, {4, 50}, {6, GRAPH_LIMIT}}));
    EXPECT_EQ(window.marker()->points(), QList<QPointF>{QPointF(4, 50)});
    game.history.resize(5); // the human's move after it: still the engine's last word
    window.refresh();
    // At move 5 no newer score exists, so the marker carries the last score, 50, forward.
    EXPECT_EQ(window.marker()->points(), QList<QPointF>{QPointF(5, 50)});
    game.history.resize(1);
    window.refresh();
    // Before any engine move, the marker sits at 0.
    EXPECT_EQ(window.marker()->points(), QList<QPointF>{QPointF(1, 0)});

    // Scores after move 3 are dropped, leaving only move 2's.
    thinking.cutAfter(3); // 続行 from move 3
    window.refresh();
    EXPECT_EQ(window.graph()->points(), QList<QPointF>{QPointF(2, -100)});

    // Nothing was taken since the last keep, so no point is added.
    thinking.keepForMove(8); // no evaluation since the last engine move
    window.refresh();
    EXPECT_EQ(window.graph()->points().size(), 1);
}

// A best line of 2,000 moves keeps to its three rows: the graph keeps its room.
TEST(ThinkingWindowTest, AVeryLongBestLineLeavesTheGraphItsRoom) {
    Game game = startPosition(SENTE);
    EngineThinking thinking;
    ThinkingWindow window(thinking, game);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* chart = window.findChild<QChartView*>();
    ASSERT_TRUE(chart);
    const int graphHeight = chart->height();
    std::string pv;
    // 500 rounds of four moves make a 2,000-move line. It sends the rooks back and forth, so every
    // move is legal.
    for (int n = 0; n < 500; ++n) pv += " 2h1h 8b9b 1h2h 9b8b";
    thinking.take({"info depth 30 score cp 12 pv" + pv}, game);
    window.refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.bestLine()->text().startsWith(QStringLiteral("▲１八飛 △９二飛")))
        << window.bestLine()->text().left(40).toStdString();
    EXPECT_EQ(chart->height(), graphHeight);
    // Three rows of text fit within four line spacings.
    EXPECT_LE(window.bestLine()->height(), 4 * window.bestLine()->fontMetrics().lineSpacing());
}

} // namespace

int main(int argc, char** argv) {
    // RUN_ALL_TESTS runs every TEST in the file, including those written below main, because gtest
    // registers them during static initialisation.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// 検討 with fairy-stockfish: the lines of the position shown, each starting with a move the side to
// move may make there; a new position is followed; on the turn of an engine that plays a game the
// analysis stands aside; hiding the window ends it.
TEST(AnalysisWindowTest, AnalysesThePositionShownAndFollowsIt) {
    // The window reads the position and the engine through these lambdas by reference, so a later
    // change to shown is seen on the next step().
    ShownPosition shown{HIRATE_SFEN, {}, true};
    EngineSetup fairy;
    fairy.path = "/usr/games/fairy-stockfish";
    AnalysisWindow window([&] { return shown; }, [&] { return fairy; });
    std::vector<AnalysisLine> heard;
    Position heardIn;
    QObject::connect(&window, &AnalysisWindow::linesChanged,
                     [&](const std::vector<AnalysisLine>& lines, const Position& position) {
                         heard = lines;
                         heardIn = position;
                     });
    // Polls step() until the signal has brought exactly count lines for the side to move, each
    // starting with a move that is legal in that position, for at most 30 s.
    const auto linesFor = [&](Side side, size_t count) {
        return QTest::qWaitFor(
            [&] {
                window.step();
                if (heard.size() != count || heardIn.sideToMove() != side) return false;
                return std::all_of(heard.begin(), heard.end(), [&](const AnalysisLine& line) {
                    return !line.moves.empty() && heardIn.legality(line.moves.front()) == MoveLegality::Legal;
                });
            },
            30000);
    };
    // Two lines are asked for, so two are awaited.
    window.lineCount()->setValue(2);
    window.show();
    window.start();
    ASSERT_TRUE(linesFor(Side::Sente, 2));
    ASSERT_EQ(window.lineList()->count(), 2);
    EXPECT_TRUE(window.lineList()->item(0)->text().contains(QStringLiteral("▲")));

    // ▲7六歩 on the board hands the move to gote, and the analysis must follow.
    shown.moves = {Move::boardMove({7, 7}, {7, 6}, false)};
    ASSERT_TRUE(linesFor(Side::Gote, 2)) << "the move played on the board is followed";
    EXPECT_TRUE(window.lineList()->item(0)->text().contains(QStringLiteral("△")));

    // When the shown position may not be analysed, one step empties the lines and the list and
    // puts up a message.
    shown.analysable = false;
    window.step();
    EXPECT_TRUE(heard.empty()) << "no arrows on an engine's turn";
    EXPECT_EQ(window.lineList()->count(), 0);
    EXPECT_FALSE(window.message()->text().isEmpty());
    window.hide();
    EXPECT_FALSE(window.analysing());
}

// 詰み探索 from the position shown: fairy-stockfish's mate in one, checked and in Japanese.
TEST(AnalysisWindowTest, SearchesAMateFromThePositionShown) {
    // The SFEN gives sente a gold in hand against the lone king facing the pawn.
    const ShownPosition shown{"4k4/9/4P4/9/9/9/9/9/4K4 b G 1", {}, true};
    EngineSetup fairy;
    fairy.path = "/usr/games/fairy-stockfish";
    AnalysisWindow window([&] { return shown; }, [&] { return fairy; });
    window.show();
    window.searchMate();
    EXPECT_FALSE(window.mateButton()->isEnabled()) << "one search at a time";
    // step() drives the search until it ends, for at most 30 s. The result must be a mate in one
    // that uses the gold, and the button must be back.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window.step();
            return !window.searchingMate();
        },
        30000));
    EXPECT_TRUE(window.mateResult()->text().startsWith(QStringLiteral("1手詰")))
        << window.mateResult()->text().toStdString();
    EXPECT_TRUE(window.mateResult()->text().contains(QStringLiteral("金")))
        << window.mateResult()->text().toStdString();
    EXPECT_TRUE(window.mateButton()->isEnabled());
}

// A line of 検討 played out: the clicked line from the position it was found in, its first move
// shown, stepped forward and back; a new position on the board returns from it, and on an engine's
// turn in a game no line is played.
TEST(AnalysisWindowTest, PlaysALineOutStepByStepAndReturns) {
    ShownPosition shown{HIRATE_SFEN, {}, true};
    EngineSetup fairy;
    fairy.path = "/usr/games/fairy-stockfish";
    AnalysisWindow window([&] { return shown; }, [&] { return fairy; });
    std::vector<AnalysisLine> heard;
    std::optional<std::pair<Position, std::vector<Move>>> played;
    int returns = 0;
    QObject::connect(&window, &AnalysisWindow::linesChanged,
                     [&](const std::vector<AnalysisLine>& lines, const Position&) { heard = lines; });
    QObject::connect(&window, &AnalysisWindow::linePlayed,
                     [&](const Position& start, const std::vector<Move>& moves) {
                         played = {start, moves};
                     });
    QObject::connect(&window, &AnalysisWindow::lineReturned, [&] { ++returns; });
    window.show();
    window.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window.step();
            // One line is awaited that is long enough to step through three moves.
            return heard.size() == 1 && heard.front().moves.size() >= 3;
        },
        30000));
    const std::vector<Move> line = heard.front().moves;
    // Stopping keeps the list, so a line can still be clicked.
    window.stop(); // the list stays, and the line is played from it
    QTest::mouseClick(window.lineList()->viewport(), Qt::LeftButton, {},
                      window.lineList()->visualItemRect(window.lineList()->item(0)).center());
    ASSERT_TRUE(played);
    // The line is played from the position it was found in, hirate, and only its first move is
    // shown at first.
    EXPECT_EQ(played->first, *readSfen(HIRATE_SFEN).position);
    EXPECT_EQ(played->second, std::vector<Move>(line.begin(), line.begin() + 1));
    EXPECT_EQ(window.lineMovesShown(), 1u);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The Right key and the forward button each add one move (1 → 3); Left takes one back (→ 2).
    QTest::keyClick(&window, Qt::Key_Right);
    window.lineForwardButton()->click();
    EXPECT_EQ(played->second, std::vector<Move>(line.begin(), line.begin() + 3));
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(played->second.size(), 2u);
    // Escape leaves the line and emits lineReturned once.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(window.playingLine());
    EXPECT_FALSE(window.returnButton()->isEnabled());

    ASSERT_TRUE(window.playLine(0));
    window.start(); // analysing again, the board moves on: the line played belongs to the old position
    // A new position on the board, seen at the next step, returns from a line that belongs to the
    // old position.
    shown.moves = {line.front()};
    window.step();
    EXPECT_EQ(returns, 2);
    EXPECT_FALSE(window.playingLine());

    shown.analysable = false;
    played.reset();
    // On an engine's turn no line is played and no signal is sent.
    EXPECT_FALSE(window.playLine(0));
    EXPECT_FALSE(played);
    window.hide();
}
