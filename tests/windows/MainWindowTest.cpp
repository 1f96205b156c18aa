// The program's windows as the user meets them: a real main window with its OpenGL view under the
// X server, mouse clicks at the pixels where squares show, the settings files at exit.

#include "windows/MainWindow.h"
#include "board/BoardCells.h"
#include "board/StandLayout.h"
#include "game/Notation.h"
#include "game/Sfen.h"
#include "records/RecordFiles.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/windows/ProgramWindows.h"
#include "view/Camera.h"
#include "view/CameraPresets.h"
#include "view/SceneView.h"
#include "windows/CameraMouse.h"
#include "windows/CommandWindow.h"
#include "windows/EngineChooser.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/LineBoard.h"
#include "windows/PositionEditorWindow.h"
#include "windows/RecordAnalysisWindow.h"
#include "windows/RecordWindow.h"
#include "windows/ThinkingWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kesuramo;
namespace fs = std::filesystem;

namespace {

using kesuramo::testing::ProgramFolder;

class MainWindowTest : public ::testing::Test, protected kesuramo::testing::ProgramWindows {
  protected:
    void SetUp() override {
        folder = std::make_unique<ProgramFolder>("window");
        openWindows(folder->path);
        form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }
    void TearDown() override {
        closeWindows();
        folder.reset();
    }

    QPoint pixelOf(Vec3 world) const {
        const CameraView camera = form1->view()->currentCameraView();
        const auto pixel = camera.pixelOf({world.x, world.y, world.z});
        return pixel ? QPoint(int(pixel->x), int(pixel->y)) : QPoint(-1, -1);
    }
    void click(Qt::MouseButton button, Vec3 world) {
        QTest::mouseClick(form1->view(), button, {}, pixelOf(world));
    }
    // A real mouse passes other pixels on its way; Qt drops a move to where the cursor already is.
    void moveTo(Vec3 world) {
        QTest::mouseMove(form1->view(), pixelOf(world) + QPoint(3, 3));
        QTest::mouseMove(form1->view(), pixelOf(world));
    }
    void humanMove(int fromFile, int fromRank, int toFile, int toRank) {
        click(Qt::LeftButton, squareCentre(fromFile, fromRank));
        moveTo(squareCentre(toFile, toRank));
        click(Qt::LeftButton, squareCentre(toFile, toRank));
    }

    std::unique_ptr<ProgramFolder> folder;
};

} // namespace

TEST_F(MainWindowTest, StartsWithTheViewHiddenUntilTheFirstTick) {
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Kesuramo将棋"));
    EXPECT_FALSE(form1->view()->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(form2.get()), static_cast<QWidget*>(form3.get()),
                       static_cast<QWidget*>(form4.get()), static_cast<QWidget*>(form5.get())})
        EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(form1->flow().phase(), GamePhase::NoGame);
    form1->windowTick();
    EXPECT_TRUE(form1->view()->isVisible());
    EXPECT_FALSE(form1->windowTimer().isActive());
    for (Timer which : {Timer::Handshake, Timer::Clock, Timer::Sign, Timer::Animation})
        EXPECT_FALSE(form1->timer(which).isActive()) << static_cast<int>(which);
}

TEST_F(MainWindowTest, ClicksOnTheViewOpenTheSettingsAndTheSKeyTheCommandWindow) {
    form1->windowTick();
    click(Qt::LeftButton, squareCentre(5, 5));
    EXPECT_TRUE(form4->isVisible());
    EXPECT_FALSE(form1->isEnabled());
    form4->closeClicked();
    EXPECT_FALSE(form4->isVisible());
    EXPECT_TRUE(form1->isEnabled());
    QTest::keyClick(form1.get(), Qt::Key_S);
    EXPECT_TRUE(form3->isVisible());
}

// The right button drags the camera round, Shift with it or the middle button slides the pivot, the
// wheel and the keys come closer; none of it is a click. A right click alone still opens 環境設定
// once the time for a second click is over, and a double right click goes back to the preset.
TEST_F(MainWindowTest, TheMouseMovesTheCameraAndARightClickStillOpensTheEnvironment) {
    form1->windowTick();
    SceneView* view = form1->view();
    CameraRig& rig = form2->cameraRig();
    const QPoint centre(view->width() / 2, view->height() / 2);
    const auto drag = [&](Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint by) {
        QTest::mousePress(view, button, keys, centre);
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, QPointF(centre + by * step / 4),
                             view->mapToGlobal(QPointF(centre + by * step / 4)), Qt::NoButton, button, keys);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, button, keys, centre + by);
    };
    const CameraPose start = rig.pose();
    drag(Qt::RightButton, {}, QPoint(100, -60));
    EXPECT_NEAR(rig.turn(), start.turn + 100 * CameraMouse::DEGREES_PER_PIXEL, 0.01);
    EXPECT_NEAR(rig.tilt(), -60 * CameraMouse::DEGREES_PER_PIXEL, 0.01);
    EXPECT_EQ(rig.distance(), start.distance);
    EXPECT_FALSE(form1->cameraMouse()->rightClickWaiting());
    drag(Qt::RightButton, {}, QPoint(0, -2000)); // no lower than the limit
    EXPECT_EQ(rig.tilt(), CameraRig::LOWEST_TILT);
    drag(Qt::RightButton, {}, QPoint(0, 2000)); // nor past straight down
    EXPECT_EQ(rig.tilt(), 0);

    // The board follows the mouse: the point under the pivot moves with the drag.
    for (const auto& [button, keys] :
         {std::pair{Qt::MiddleButton, Qt::KeyboardModifiers{}},
          std::pair{Qt::RightButton, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        const CameraPose before = rig.pose();
        const Vec3d pivot{before.pivotX, 0, before.pivotZ};
        const auto seen = view->currentCameraView().pixelOf(pivot);
        drag(button, keys, QPoint(40, 30));
        const auto after = view->currentCameraView().pixelOf(pivot);
        EXPECT_NEAR(after->x - seen->x, 40, 1);
        EXPECT_NEAR(after->y - seen->y, 30, 1);
        EXPECT_EQ(rig.turn(), before.turn);
    }

    const float far = rig.distance();
    QWheelEvent wheel(QPointF(centre), view->mapToGlobal(QPointF(centre)), {}, QPoint(0, 240), Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_FLOAT_EQ(rig.distance(), far * 0.81f);
    for (int n = 0; n < 40; ++n) QTest::keyClick(form1.get(), Qt::Key_Minus);
    EXPECT_EQ(rig.distance(), CameraRig::FARTHEST);
    QTest::keyClick(form1.get(), Qt::Key_Left);
    QTest::keyClick(form1.get(), Qt::Key_Up);
    EXPECT_EQ(rig.tilt(), -CameraMouse::KEY_TILT_DEGREES);

    // A double right click: back to sente's preset, the reset view without a file, and no click.
    QTest::mouseClick(view, Qt::RightButton, {}, centre);
    EXPECT_TRUE(form1->cameraMouse()->rightClickWaiting());
    QTest::mouseDClick(view, Qt::RightButton, {}, centre);
    EXPECT_FALSE(form1->cameraMouse()->rightClickWaiting());
    form2->glideTick(CameraGlide::DURATION_MS);
    EXPECT_EQ(rig.pose(), start);
    EXPECT_FALSE(form2->isVisible());

    QTest::mouseClick(view, Qt::RightButton, {}, centre);
    EXPECT_FALSE(form2->isVisible());
    form1->cameraMouse()->rightClickWaitOver();
    EXPECT_TRUE(form2->isVisible());
    EXPECT_FALSE(form1->isEnabled());
}

TEST_F(MainWindowTest, KomaTestGamePlayedWithTheMouseAtThePixelsOfTheSquares) {
    form1->windowTick();
    emit form3->pieceTestClicked(); // 駒TEST
    EXPECT_FALSE(form3->isVisible());
    Game& game = form1->game();
    ASSERT_EQ(form1->flow().phase(), GamePhase::HumanToMove);
    humanMove(7, 7, 7, 6);
    humanMove(3, 3, 3, 4);
    humanMove(8, 8, 2, 2); // the bishop takes and is asked about promotion
    ASSERT_TRUE(form1->promotionPanel()->isVisible());
    const auto buttons = form1->promotionPanel()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[0]->click(); // 成る
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "8h2b+"}));
    humanMove(3, 1, 2, 2);
    humanMove(2, 7, 2, 6);
    // Gote drops the bishop it took, picked from its own stand.
    click(Qt::LeftButton, standSlotPosition(GOTE, PieceKind::Bishop, 1));
    moveTo(squareCentre(5, 5));
    click(Qt::LeftButton, squareCentre(5, 5));
    EXPECT_EQ(game.records.moveRecord.back(), "B*5e");
    form3->show();
    EXPECT_EQ(form3->moveRecordBox->toPlainText(),
              QStringLiteral("START\n7g7f\n3c3d\n8h2b+\n3a2b\n2g2f\nB*5e"));
    EXPECT_EQ(form3->captureLogBox->toPlainText(),
              QStringLiteral("3,38,22,-,b,2,1,6,1\n4,18,22,+,B,1,2,6,1"));
}

// From tilted cameras a click picks what the player sees under the cursor: a square's centre picks
// its square, the piece standing there included, and a stand cell's centre its cell; from a low
// camera the top of a piece picks its square, though the board plane under that pixel lies beyond.
TEST_F(MainWindowTest, ClicksPickWhatIsSeenFromTiltedCameras) {
    form1->windowTick();
    emit form3->pieceTestClicked();
    CameraRig& rig = form2->cameraRig();
    const CameraPose low{float(BAN_CENTRE_X), float(BAN_CENTRE_Z), 6.9f, -56, 0};
    rig.setPose(low);
    // Played by clicks from the low camera: the bishops exchanged, one on each stand.
    humanMove(7, 7, 7, 6);
    humanMove(3, 3, 3, 4);
    humanMove(8, 8, 2, 2);
    ASSERT_TRUE(form1->promotionPanel()->isVisible());
    form1->promotionPanel()->findChildren<QPushButton*>()[0]->click();
    humanMove(3, 1, 2, 2);
    ASSERT_EQ(form1->game().records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "8h2b+", "3a2b"}));

    const CameraPose cameras[] = {{float(BAN_CENTRE_X), 1.69f, 8.5f, -38, 0},
                                  {float(BAN_CENTRE_X), 1.99f, 7.4f, -56, -180},
                                  {-1.2f, 2.3f, 9.5f, -66, 35},
                                  {-2.2f, 1.5f, 7.5f, -48, -140},
                                  {float(BAN_CENTRE_X), 1.6f, 9, -76, 0},
                                  {float(BAN_CENTRE_X), 2.1f, 9, -74, -180}};
    for (const CameraPose& camera : cameras) {
        SCOPED_TRACE(::testing::Message() << "tilt " << camera.tilt << " turn " << camera.turn);
        rig.setPose(camera);
        const auto pickedAt = [&](Vec3 world) {
            const QPoint pixel = pixelOf(world);
            EXPECT_TRUE(form1->view()->rect().contains(pixel));
            return form1->view()->pick(QPointF(pixel)).value_or(Vec3d{0, 0, 0});
        };
        if (camera.tilt < -70) {
            // So low, a piece hides the centre of the square behind it. The back rank nearest the
            // camera is seen over nothing: the far part of each piece's top picks the piece,
            // though the board plane under that pixel lies a square farther.
            for (uint8_t file = 1; file <= 9; ++file) {
                const uint8_t rank = camera.turn == 0 ? 9 : 1;
                if (!form1->board().objectAt({file, rank})) continue;
                const Vec3 centre = squareCentre(file, rank);
                const double farther = camera.turn == 0 ? -0.1 : 0.1;
                const Vec3d hit = pickedAt({centre.x, 0.04, centre.z + farther});
                EXPECT_EQ(boardSquareAt(hit.x, hit.z), (Square{file, rank})) << "top " << int(file);
            }
            continue;
        }
        for (uint8_t file = 1; file <= 9; ++file)
            for (uint8_t rank = 1; rank <= 9; ++rank) {
                const Vec3 centre = squareCentre(file, rank);
                const Vec3d hit = pickedAt(centre);
                EXPECT_EQ(boardSquareAt(hit.x, hit.z), (Square{file, rank})) << int(file) << int(rank);
            }
        for (const int side : {SENTE, GOTE})
            for (int column = 1; column <= 3; ++column)
                for (int row = 1; row <= 3; ++row) {
                    const StandFrame& frame = standFrame(side);
                    const Vec3 centre{frame.originX + frame.columnStep * column, 0,
                                      frame.originZ + STAND_CELL_PITCH * row};
                    const Vec3d hit = pickedAt(centre);
                    EXPECT_EQ(standCellAt(side, hit.x, hit.z), (StandCell{column, row}))
                        << side << column << row;
                }
    }
}

// 画像: the view saved as PNG at its own size and twice it, the larger the same picture finer, and
// copied to the clipboard; a file that cannot be written says so.
TEST_F(MainWindowTest, TheViewIsSavedAsAPictureAtItsSizeOrLargerAndCopied) {
    form1->windowTick();
    emit form3->pieceTestClicked();
    form2->cameraRig().setPose(perspectivePose(CameraPreset::Sente1));
    const QSize own = form1->view()->framePixelSize();
    const QString one = QString::fromStdString((folder->path / "one.png").string());
    const QString two = QString::fromStdString((folder->path / "two.png").string());
    EXPECT_EQ(form1->savePicture(one, 1), QString());
    EXPECT_EQ(form1->savePicture(two, 2), QString());
    const QImage small(one), large(two);
    ASSERT_EQ(small.size(), own);
    ASSERT_EQ(large.size(), own * 2);
    const QImage shrunk = large.scaled(own, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int near = 0, samples = 0;
    for (int y = 8; y < own.height(); y += 16)
        for (int x = 8; x < own.width(); x += 16, ++samples) {
            const QColor a = small.pixelColor(x, y), b = shrunk.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) <
                40)
                ++near;
        }
    EXPECT_GT(near, samples * 9 / 10);
    form1->copyPicture();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), own);
    EXPECT_NE(form1->savePicture(QString::fromStdString((folder->path / "none" / "x.png").string()), 1),
              QString());
}

TEST_F(MainWindowTest, DialogsAreLeftThroughTheirButtonsOnly) {
    form1->windowTick();
    click(Qt::LeftButton, squareCentre(5, 5));
    ASSERT_TRUE(form4->isVisible());
    QTest::keyClick(form4.get(), Qt::Key_Escape);
    form4->close();
    EXPECT_TRUE(form4->isVisible()) << "the main window would stay disabled behind it";
    form5->show();
    QTest::keyClick(form5.get(), Qt::Key_Escape);
    EXPECT_TRUE(form5->isVisible());
    form1->close();
    EXPECT_FALSE(form4->isVisible()) << "closing the program takes every window with it";
    EXPECT_FALSE(form5->isVisible());
}

TEST_F(MainWindowTest, StartRefusesAFieldThatIsNotAWholeNumber) {
    form4->registerEngine("/usr/games/fairy-stockfish");
    form4->engineField()->setText("/usr/games/fairy-stockfish");
    form4->timeField(2)->setText("1O");
    form4->startClicked();
    EXPECT_FALSE(form1->game().engineRunning);
    EXPECT_FALSE(form1->statusPanel()->isVisible());
}

TEST_F(MainWindowTest, UpDownArrowsStepByTenWithinTheirLimits) {
    QLineEdit* byoyomi = form4->timeField(2);
    const auto arrows = byoyomi->parentWidget()->findChildren<QToolButton*>();
    byoyomi->setText("15");
    form4->show();
    // The arrows of each field follow it in the grid; find this field's pair by position.
    QToolButton* down = nullptr;
    QToolButton* up = nullptr;
    for (QToolButton* arrow : arrows) {
        if (arrow->y() != byoyomi->y()) continue;
        (arrow->arrowType() == Qt::LeftArrow ? down : up) = arrow;
    }
    ASSERT_TRUE(down && up);
    down->click();
    EXPECT_EQ(byoyomi->text(), "5");
    down->click();
    EXPECT_EQ(byoyomi->text(), "1") << "byoyomi stops at 1";
    byoyomi->setText("995");
    up->click();
    EXPECT_EQ(byoyomi->text(), "999");
}

TEST_F(MainWindowTest, ExitWritesTheSettingsFiles) {
    form1->windowTick();
    for (const char* engine : {"/usr/games/gpsusi", "/usr/games/fairy-stockfish"}) {
        form4->registerEngine(engine); // added once a short handshake has shown it speaks USI
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form4->engineChooser()->checking(); }, 30000));
    }
    form4->setHumanSide(1);
    form2->setAmbienceVolume(3);
    form1->close();
    EXPECT_EQ(
        folder->read("Config/Taikyoku.INI"),
        "1\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/gpsusi\r\n/usr/games/fairy-stockfish\r\n最大手数=512\r\n");
    const std::string engines = folder->read("Config/Engines.INI");
    EXPECT_NE(engines.find("[/usr/games/gpsusi]\r\nname=gpsshogi"), std::string::npos) << engines;
    EXPECT_NE(engines.find("[/usr/games/fairy-stockfish]\r\nname=Fairy-Stockfish"), std::string::npos);
    EXPECT_EQ(folder->read("Config/kankyou.INI"),
              "0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n3\r\n5\r\n0\r\n0\r\n1\r\n7\r\n");
    const std::string layout = folder->read("Config/Shogi.INI");
    EXPECT_EQ(std::count(layout.begin(), layout.end(), '\n'), 12);

    // The next start finds everything as it was left.
    GameSettingsDialog again(ProgramFolders::beside(folder->path));
    EXPECT_EQ(again.humanSide(), 1);
    EXPECT_EQ(again.engineList()->count(), 2);
}

TEST_F(MainWindowTest, LayoutFileRestoresWindowsAndBringsLostOnesBack) {
    fs::create_directories(folder->path / "Config");
    std::ofstream(folder->path / "Config" / "Shogi.INI")
        << "0\r\n825\r\n-9000\r\n-9000\r\n120\r\n40\r\nnot a number\r\n";
    form1->windowTick();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(QRect(form2->pos(), form2->frameSize())))
        << "a window off every screen comes back";
    EXPECT_EQ(form3->pos(), QPoint(40, 120));
    EXPECT_EQ(form4->pos(), QPoint(185, 175)) << "from the first unreadable line on, the design places stand";
}

TEST_F(MainWindowTest, WithoutALayoutFileEveryWindowTakesAndKeepsItsDesignPlace) {
    form1->windowTick();
    form4->show();
    form5->show();
    EXPECT_EQ(form4->pos(), QPoint(185, 175)) << "not centred on the screen";
    EXPECT_EQ(form5->pos(), QPoint(842, 94));
    form1->close();
    EXPECT_EQ(folder->read("Config/Shogi.INI"),
              "0\r\n825\r\n211\r\n228\r\n239\r\n13\r\n175\r\n185\r\n94\r\n842\r\n94\r\n958\r\n")
        << "windows never shown are saved at their design places, not at 0/0";
}

// The 棋譜 window's place is kept after the other windows' places; it opens where it was left.
TEST_F(MainWindowTest, TheRecordWindowKeepsItsPlace) {
    fs::create_directories(folder->path / "Config");
    std::ofstream(folder->path / "Config" / "Shogi.INI")
        << "0\r\n825\r\n211\r\n228\r\n239\r\n13\r\n175\r\n185\r\n94\r\n842\r\n300\r\n1200\r\n";
    form1->windowTick();
    RecordWindow& window = *form1->recordWindow();
    window.show();
    EXPECT_EQ(window.geometry().topLeft(), QPoint(1200, 300));
    window.setGeometry(QRect(QPoint(1100, 200), window.size()));
    form1->close();
    EXPECT_TRUE(folder->read("Config/Shogi.INI").ends_with("\r\n842\r\n200\r\n1100\r\n"))
        << folder->read("Config/Shogi.INI");
}

TEST_F(MainWindowTest, EveryOtherWindowStaysAboveTheMainWindow) {
    for (QWidget* window : {static_cast<QWidget*>(form2.get()), static_cast<QWidget*>(form3.get()),
                            static_cast<QWidget*>(form4.get()), static_cast<QWidget*>(form5.get()),
                            static_cast<QWidget*>(form1->recordWindow())}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), form1->windowHandle())
            << window->windowTitle().toStdString();
    }
}

// Under a window manager (KESURAMO_WINDOW_MANAGER, see with-window-manager.sh) a shown window has
// a frame once the manager has taken it; without one there is nothing to wait for. A manager slowed
// down by a loaded machine may not frame a window in time: the run then checks the place without
// the frame, and the test asks that at least one window of its runs was framed. True when framed.
bool waitForTheWindowManager(QWidget& window) {
    if (!std::getenv("KESURAMO_WINDOW_MANAGER")) return false;
    const bool framed = QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 10000);
    if (!framed)
        std::fprintf(stderr, "%s got no frame in time\n", window.windowTitle().toStdString().c_str());
    QTest::qWait(100); // the manager's last word on the place
    return framed;
}

// Each run opens 対局設定 and コマンド情報, closes them and exits, as a player does: every window
// keeps its place exactly, with a window manager's frames around them as without.
TEST(WindowPlaces, StayExactlyOverManyRuns) {
    ProgramFolder folder("window");
    const ProgramFolders folders = ProgramFolders::beside(folder.path);
    bool anyFramed = false;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        MainWindow form1(folders);
        EnvironmentDialog form2(form1.scene(), form1.assets(), folders.config, [](const QString&) {});
        CommandWindow form3;
        GameSettingsDialog form4(folders);
        GameControlWindow form5;
        form1.attachWindows(&form2, &form3, &form4, &form5);
        form1.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
        form1.windowTick();
        for (QWidget* window : {static_cast<QWidget*>(&form4), static_cast<QWidget*>(&form3)}) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            anyFramed = waitForTheWindowManager(*window) || anyFramed;
        }
        form4.closeClicked();
        form3.hide();
        form1.close();
        EXPECT_EQ(folder.read("Config/Shogi.INI"),
                  "0\r\n825\r\n211\r\n228\r\n239\r\n13\r\n175\r\n185\r\n94\r\n842\r\n94\r\n958\r\n");
    }
    if (std::getenv("KESURAMO_WINDOW_MANAGER")) {
        EXPECT_TRUE(anyFramed) << "the window manager framed no window";
    }
}

// As the program starts: a damaged environment file is reported once the windows all exist, and no
// tick reaches a window before then.
TEST(StartUp, ADamagedEnvironmentFileIsReportedWithoutHarm) {
    for (const char* text : {"\xEF\xBB\xBF"
                             "abc\r\n",
                             "1.5\r\n", "2147483648\r\n", "\x01\xFF\xFE random"}) {
        SCOPED_TRACE(text);
        ProgramFolder folder("window");
        fs::create_directories(folder.path / "Config");
        std::ofstream(folder.path / "Config" / "kankyou.INI", std::ios::binary) << text;
        const ProgramFolders folders = ProgramFolders::beside(folder.path);
        MainWindow form1(folders);
        EnvironmentDialog form2(form1.scene(), form1.assets(), folders.config,
                                [&](const QString& problem) { form1.warnLater(problem); });
        QTest::qWait(700); // longer than the start-up tick's interval
        CommandWindow form3;
        GameSettingsDialog form4(folders);
        GameControlWindow form5;
        form1.attachWindows(&form2, &form3, &form4, &form5);
        form1.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form1.view()->isVisible(); }, 10000))
            << "the start-up tick ran";
        const auto boxes = form1.findChildren<QMessageBox*>();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("kankyou.INI の 1 行目が整数ではありません")))
            << boxes[0]->text().toStdString();
        boxes[0]->accept();
    }
}

namespace {

const std::string RECORDS = KESURAMO_RECORD_FIXTURES;

// The engine's handshake as the five-second timer would poll it, once its lines are there.
void runHandshake(MainWindow& form1) {
    const EngineProcess& channel = form1.flow().dialogue().channel();
    while (form1.timer(Timer::Handshake).isActive()) {
        for (int waited = 0; waited < 20000 && channel.engineAlive() && !channel.outputWaiting();
             waited += 10)
            QTest::qWait(10);
        QTest::qWait(20);
        form1.flow().handshakeTick();
    }
}

// The engine's answer, read by the window's watch on the engine as the event loop runs, then its
// glide run to the end.
bool engineMoves(MainWindow& form1) {
    if (!QTest::qWaitFor([&] { return form1.timer(Timer::Animation).isActive(); }, 20000)) return false;
    while (form1.timer(Timer::Animation).isActive()) form1.flow().animationTick();
    return true;
}

QString shownMessage(QWidget& window) {
    QCoreApplication::processEvents();
    QString text;
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) text = box->text();
        box->accept();
    }
    return text;
}

} // namespace

// 棋譜読込 of a record that is illegal at a move names the file, the line and the reason and leaves
// the board; a good record opens 対局操作 over its last move; 戻る/進む step; 続行 plays on against
// fairy-stockfish from the move shown; the human's 投了 finishes the game, which is then in the
// records folder; the record goes out as KIF text and comes back from the clipboard, and into a
// file of another format.
TEST_F(MainWindowTest, RecordLoadedSteppedPlayedOnFinishedAndSaved) {
    const std::string engine = "/usr/games/fairy-stockfish";
    if (!fs::exists(engine)) GTEST_SKIP() << engine << " is not installed";
    form1->windowTick();
    Game& game = form1->game();

    const TextLines recordBefore = game.records.moveRecord;
    const std::string illegal = RECORDS + "/illegal-move.csa";
    const QString refused = form1->openRecordFile(illegal);
    EXPECT_TRUE(refused.contains(QString::fromStdString(illegal + ":6: "))) << refused.toStdString();
    EXPECT_EQ(shownMessage(*form1), refused);
    EXPECT_EQ(form1->flow().phase(), GamePhase::NoGame);
    EXPECT_EQ(game.records.moveRecord, recordBefore);
    EXPECT_FALSE(form5->isVisible());

    const RecordReading handicap = readRecordFile(RECORDS + "/handicap-bod.kif");
    ASSERT_TRUE(handicap.record);
    EXPECT_EQ(form1->openRecordFile(RECORDS + "/handicap-bod.kif"), QString());
    EXPECT_TRUE(form5->isVisible());
    EXPECT_FALSE(form1->isEnabled());
    EXPECT_EQ(game.movesPlayed(), 18);
    EXPECT_TRUE(form1->windowTitle().endsWith(QStringLiteral("18 手目")));
    form3->show();
    EXPECT_EQ(form3->moveRecordBox->toPlainText().split('\n').size(), 19);

    for (int step = 0; step < 15; ++step) form5->backButton->click(); // 戻る
    form5->forwardButton->click();                                    // 進む
    EXPECT_EQ(game.movesPlayed(), 4);
    form4->engineField()->setText(QString::fromStdString(engine));
    form4->timeField(3)->setText(QStringLiteral("0"));
    form4->timeField(4)->setText(QStringLiteral("1"));
    form5->continueButton->click(); // 続行
    EXPECT_FALSE(form5->isVisible());
    runHandshake(*form1);
    ASSERT_TRUE(form1->statusPanel()->isVisible());
    form1->statusPanel()->click();
    std::string expected = "position sfen " + handicap.record->startSfen + " moves";
    for (int n = 0; n < 4; ++n) expected += " " + usiText(handicap.record->mainLine()[size_t(n)].move);
    ASSERT_FALSE(game.records.sentBlock.empty());
    EXPECT_EQ(game.records.sentBlock.front(), expected)
        << "上手 (gote), the engine, is to move after four moves";
    ASSERT_TRUE(engineMoves(*form1));
    EXPECT_EQ(game.movesPlayed(), 5);
    EXPECT_EQ(form1->flow().phase(), GamePhase::HumanToMove);

    form5->resignButton->click(); // 投了
    const fs::path kifu = folder->path / "Config" / "Kifu";
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(kifu)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    const RecordReading finished = readRecordFile(saved[0].string());
    ASSERT_TRUE(finished.record) << finished.error;
    EXPECT_EQ(finished.record->mainLineLength(), 5u);
    EXPECT_EQ(finished.record->startSfen, handicap.record->startSfen);
    EXPECT_EQ(finished.record->ending, RecordEnding::TORYO);

    form1->copyRecord();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("#KIF")));
    EXPECT_EQ(form1->pasteRecord(), QString());
    EXPECT_EQ(game.movesPlayed(), 5);
    EXPECT_TRUE(form5->isVisible());
    const std::string csa = (folder->path / "game.csa").string();
    EXPECT_EQ(form1->saveRecordFile(csa), QString());
    const RecordReading again = readRecordFile(csa);
    ASSERT_TRUE(again.record) << again.error;
    EXPECT_EQ(again.record->mainLine(), finished.record->mainLine());
}

// The engine's lines are read when they arrive: with no timer of the game running, the window's
// watch on the engine reads the stand-in's answer and its piece starts to glide.
TEST_F(MainWindowTest, TheEnginesAnswerIsReadWhenItArrives) {
    const kesuramo::testing::FakeEngine engine({"expect usi", "say usiok", "expect isready", "say readyok",
                                                "expect go", "waitfile now", "say bestmove 3c3d",
                                                "expect quit"});
    form1->windowTick();
    form4->engineField()->setText(QString::fromStdString(engine.enginePath().string()));
    form4->startClicked();
    runHandshake(*form1);
    form1->statusPanel()->click();
    Game& game = form1->game();
    humanMove(7, 7, 7, 6);
    ASSERT_TRUE(game.records.sentBlock.back().starts_with("go ")) << game.records.sentBlock.back();
    form1->timer(Timer::Clock).stop(); // only the watch can read the answer now
    engine.touch("now");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form1->timer(Timer::Animation).isActive(); }, 10000));
    for (Timer which : {Timer::Handshake, Timer::Clock, Timer::Sign})
        EXPECT_FALSE(form1->timer(which).isActive()) << static_cast<int>(which);
    EXPECT_TRUE(QTest::qWaitFor([&] { return game.records.moveRecord.back() == "3c3d"; }, 10000));
    EXPECT_TRUE(form1->timer(Timer::Clock).isActive()) << "the human's clock runs once the piece has landed";
}

// A record named on the command line opens once the windows run; the position copied as SFEN
// pastes back as a record without moves that starts there.
TEST_F(MainWindowTest, RecordFromTheCommandLineOpensAndThePositionCopiesAsSfen) {
    form1->windowTick();
    form1->openRecordLater(RECORDS + "/81dojo-times.kifu");
    EXPECT_EQ(form1->game().movesPlayed(), 0) << "not before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(form1->game().movesPlayed(), 5);
    EXPECT_TRUE(form5->isVisible());
    const std::string position = fullSfen(form1->game());
    form1->copyPosition();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), position);
    EXPECT_EQ(form1->pasteRecord(), QString());
    EXPECT_EQ(form1->game().movesPlayed(), 0);
    EXPECT_EQ(fullSfen(form1->game()).substr(0, position.rfind(' ')),
              position.substr(0, position.rfind(' ')));
}

// 局面編集 in the real window: the position is built by clicks on the board, the box and the
// stands, a piece turned over by a right click; 完了 names a problem and stays until it is fixed,
// then the position is the record on the board.
class PositionEditing : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form1->windowTick();
        editor = form1->positionEditor();
    }
    void openEditor() {
        for (QAction* action : form1->menuBar()->actions())
            if (action->text() == QStringLiteral("局面編集(&E)")) action->trigger();
    }
    // Ctrl+E in 対局操作, the window in use while the main window waits behind it.
    void openEditorFromGameControl() {
        form5->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form5->windowHandle(); }));
        QTest::keyClick(form5->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    }
    QPushButton* box(int index) const { return editor->boxButtons[static_cast<size_t>(index)]; }
    void rightClick(Vec3 world) {
        click(Qt::RightButton, world);
        form1->cameraMouse()->rightClickWaitOver();
    }
    PositionEditorWindow* editor = nullptr;
};

TEST_F(PositionEditing, ABuiltPositionIsCheckedAndBecomesTheRecord) {
    openEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->editor().sfen(), "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
    editor->clearButton->click();
    EXPECT_EQ(box(0)->text(), QStringLiteral("玉 2"));
    EXPECT_EQ(box(7)->text(), QStringLiteral("歩 18"));
    const auto fromBox = [&](int index, Vec3 to) {
        box(index)->click();
        click(Qt::LeftButton, to);
    };
    fromBox(0, squareCentre(5, 9));
    fromBox(0, squareCentre(5, 1)); // sente has its king: this one is gote's
    fromBox(3, squareCentre(5, 2)); // a gold beside gote's king, sente to move
    fromBox(7, squareCentre(7, 3));
    rightClick(squareCentre(7, 3)); // と
    fromBox(7, standSlotPosition(SENTE, PieceKind::Pawn, 1));
    // Moved by hand on the board: the pawn taken, marked where it stood, put on 6c.
    click(Qt::LeftButton, squareCentre(7, 3));
    EXPECT_EQ(editor->heldLabel->text(), QStringLiteral("持っている駒: ▲と"));
    click(Qt::LeftButton, squareCentre(6, 3));
    EXPECT_EQ(box(0)->text(), QStringLiteral("玉 0"));
    EXPECT_EQ(box(7)->text(), QStringLiteral("歩 16"));
    EXPECT_EQ(form1->board().object(form1->board().objectAt({6, 3})).promoted, true);
    EXPECT_EQ(form1->board().handCount(SENTE, PieceKind::Pawn), 1);

    editor->doneButton->click();
    EXPECT_TRUE(editor->isVisible()) << "gote, not to move, is in check";
    EXPECT_EQ(editor->problemLabel->text().toStdString(), sfenProblemText({SfenError::SideNotToMoveInCheck}));
    rightClick(squareCentre(5, 2)); // the gold becomes gote's
    EXPECT_TRUE(editor->problemLabel->text().isEmpty());
    editor->copyButton->click();
    const QString sfen = QStringLiteral("4k4/4g4/3+P5/9/9/9/9/9/4K4 b P 1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sfen);
    editor->doneButton->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(QString::fromStdString(fullSfen(form1->game())), sfen);
    EXPECT_TRUE(form5->isVisible()) << "続行 plays on from it";
    EXPECT_TRUE(form5->isEnabled());
}

TEST_F(PositionEditing, CancelShowsTheGameAsItWasAndARunningGameKeepsTheBoard) {
    form1->openRecordLater(RECORDS + "/81dojo-times.kifu");
    QCoreApplication::processEvents();
    const std::string position = fullSfen(form1->game());
    const BoardModel before = form1->board();
    ASSERT_FALSE(form1->isEnabled())
        << "the main window waits behind 対局操作, whose Ctrl+E opens the editor";
    openEditorFromGameControl();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(form5->isEnabled()) << "対局操作 waits";
    click(Qt::LeftButton, squareCentre(9, 9)); // the lance
    click(Qt::LeftButton, squareCentre(5, 5));
    rightClick(squareCentre(5, 5));
    EXPECT_TRUE(form1->board().object(form1->board().objectAt({5, 5})).promoted);
    EXPECT_EQ(form1->board().objectAt({9, 9}), 0);
    EXPECT_FALSE(form2->isVisible()) << "no 環境設定 while editing";
    editor->cancelButton->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(form1->board() == before);
    EXPECT_EQ(fullSfen(form1->game()), position);
    EXPECT_TRUE(form5->isEnabled());
    EXPECT_FALSE(form1->isEnabled()) << "waits behind 対局操作 again";

    // A record pasted while editing ends the editing and shows the record.
    openEditorFromGameControl();
    ASSERT_TRUE(editor->isVisible());
    click(Qt::LeftButton, squareCentre(9, 9));
    QGuiApplication::clipboard()->setText(QStringLiteral("4k4/9/9/9/9/9/9/9/4K4 w - 1"));
    EXPECT_EQ(form1->pasteRecord(), QString());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(fullSfen(form1->game()), "4k4/9/9/9/9/9/9/9/4K4 w - 1");

    form5->hide();
    emit form3->pieceTestClicked(); // 駒TEST runs on the board
    openEditor();
    EXPECT_FALSE(editor->isVisible());
}

// A folder named like a record, given on the command line as the program starts: the window stays
// and says why, as for any record it cannot read.
TEST_F(MainWindowTest, ARecordThatIsAFolderIsRefusedAndTheProgramGoesOn) {
    form1->windowTick();
    const fs::path folderRecord = folder->path / "games.kif";
    fs::create_directories(folderRecord);
    form1->openRecordLater(folderRecord.string());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessage(*form1).toStdString(), "棋譜を読み込めませんでした。\n" + folderRecord.string() +
                                                      ": フォルダです。棋譜のファイルを選んでください");
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(form1->flow().phase(), GamePhase::NoGame);
    EXPECT_FALSE(form5->isVisible());
}

// Saving where nothing can be written (sysfs refuses new files, even to root) says the system's reason.
TEST_F(MainWindowTest, ARecordThatCannotBeSavedSaysWhy) {
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/81dojo-times.kifu"), QString());
    const QString said = form1->saveRecordFile("/sys/game.kifu");
    EXPECT_EQ(said.toStdString(),
              "棋譜を保存できませんでした。\n/sys/game.kifu: 書き込めません（アクセスが許可されていません）");
    EXPECT_EQ(shownMessage(*form5), said) << "over 対局操作, the window in use";
}

// A record dropped on the window opens as 棋譜読込 opens it; records opened or saved are offered
// again in 対局操作's 最近の棋譜, newest first, and one that no longer reads is offered no more.
TEST_F(MainWindowTest, ADroppedRecordOpensAndRecordsAreOfferedAgain) {
    form1->windowTick();
    const fs::path dropped = folder->path / "対局 1.kifu";
    fs::copy_file(RECORDS + "/81dojo-times.kifu", dropped);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QFile::decodeName(dropped.c_str()))});
    QDragEnterEvent enter({10, 10}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form1.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form1.get(), &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(form1->game().movesPlayed(), 5);
    EXPECT_TRUE(form5->isVisible());

    const fs::path saved = folder->path / "saved.kif";
    ASSERT_EQ(form1->saveRecordFile(saved.string()), QString());
    EXPECT_EQ(folder->read("Config/RecentRecords.INI"), saved.string() + "\r\n" + dropped.string() + "\r\n");
    ASSERT_TRUE(form5->recentRecordsButton->isEnabled());
    const QList<QAction*> offered = form5->recentRecordsButton->menu()->actions();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1]->toolTip(), QFile::decodeName(dropped.c_str()));

    fs::remove(dropped);
    offered[1]->trigger();
    EXPECT_TRUE(shownMessage(*form5).contains(QFile::decodeName(dropped.c_str())));
    EXPECT_EQ(form1->recentRecords(), std::vector<std::string>{saved.string()});
    EXPECT_EQ(folder->read("Config/RecentRecords.INI"), saved.string() + "\r\n");
    EXPECT_EQ(form5->recentRecordsButton->menu()->actions().size(), 1);
}

// An engine entry that no longer names a program: 開始 says which and why, the dialog stays open,
// and the entry can be taken off the list.
TEST(EngineList, StartWithAnEngineThatCannotRunSaysWhy) {
    ProgramFolder folder("window");
    const fs::path config = folder.path / "Config";
    fs::create_directories(config / "engine-folder");
    const std::string gone = (config / "gone-engine").string();
    const std::string folderEngine = (config / "engine-folder").string();
    std::ofstream(config / "Taikyoku.INI") << "0\r\n60\r\n10\r\n60\r\n10\r\n"
                                           << folderEngine << "\r\n"
                                           << gone << "\r\n";
    std::ofstream(config / "Engines.INI") << "a line of no key\r\n";
    GameSettingsDialog settings(ProgramFolders::beside(folder.path));
    QSignalSpy started(&settings, &GameSettingsDialog::startRequested);
    settings.show();
    EXPECT_EQ(settings.engineChooser()->message()->text().toStdString(),
              (config / "Engines.INI").string() + " の 1 行目: key=value の形ではありません")
        << "in the interface's language";
    QPushButton* start = nullptr;
    for (QPushButton* button : settings.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("開始")) start = button;
    ASSERT_TRUE(start);
    const std::pair<int, std::string> cases[] = {{0, folderEngine + " を起動できません（フォルダです）"},
                                                 {1, gone + " を起動できません（ファイルがありません）"}};
    for (const auto& [row, said] : cases) {
        settings.engineList()->setCurrentRow(row);
        start->click();
        EXPECT_EQ(started.count(), 0);
        EXPECT_TRUE(settings.problemText().toStdString().find("エンジン " + said) != std::string::npos)
            << settings.problemText().toStdString();
        EXPECT_TRUE(settings.problemText().contains(QStringLiteral("エンジン削除")));
    }
    settings.removeClicked();
    EXPECT_EQ(settings.texts().engines, std::vector<std::string>{folderEngine});
    settings.registerEngine(QString::fromStdString(folderEngine));
    EXPECT_EQ(settings.problemText(), QStringLiteral("このエンジンは登録できません: フォルダです"));
}

// Stepping through a game in 対局操作 is when the player wants the evaluation and its graph: the
// 思考 window stays usable while the main window waits behind 対局操作.
TEST_F(MainWindowTest, TheThinkingWindowStaysUsableWhileGameControlIsOpen) {
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/81dojo-times.kifu"), QString());
    ASSERT_TRUE(form5->isVisible());
    ASSERT_FALSE(form1->isEnabled());
    form5->activateWindow();
    // A window manager may move the focus once more after the window became active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form5->windowHandle(); }));
    QTest::keyClick(form5->windowHandle(), Qt::Key_T); // the T key in 対局操作 as in the main window
    ASSERT_TRUE(form1->thinkingWindow()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1->thinkingWindow()));
    EXPECT_TRUE(form1->thinkingWindow()->isEnabled());
    for (QPushButton* button : form1->thinkingWindow()->findChildren<QPushButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    form5->backButton->click();
    form1->thinkingWindow()->refresh();
    EXPECT_EQ(form1->thinkingWindow()->marker()->points().front().x(), 4) << "the move shown is marked";
}

// A loaded record shows the clocks as they stood at the move shown: by the time control of 対局設定
// (60 minutes) when the record states none, by its own when it does, with the increment.
TEST_F(MainWindowTest, ALoadedRecordShowsTheClocksAtTheMoveShown) {
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/81dojo-times.kifu"), QString());
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("先手0:59:25")))
        << form1->windowTitle().toStdString();
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("後手0:59:54")))
        << form1->windowTitle().toStdString();
    form5->backButton->click();
    form5->backButton->click();
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("先手0:59:35")))
        << form1->windowTitle().toStdString();
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("後手0:59:55")));
    form5->forwardButton->click(); // gote's 同銀, one second
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("後手0:59:54")));

    const fs::path timed = folder->path / "timed.kifu";
    std::ofstream(timed) << "#KIF version=2.0 encoding=UTF-8\n持ち時間：120+30+5\n"
                            "1 ７六歩(77) (0:50/0:00:50)\n2 ３四歩(33) (2:30/0:02:30)\n"
                            "3 ２六歩(27) (0:10/0:01:00)\n";
    ASSERT_EQ(form1->openRecordFile(timed.string()), QString());
    // Sente: 120 - 50 + 5 - 10 + 5 = 70 s; gote spent all 120 s and more, then got 5.
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("先手0:1:10")))
        << form1->windowTitle().toStdString();
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("後手0:0:5")))
        << form1->windowTitle().toStdString();
    for (int n = 0; n < 3; ++n) form5->backButton->click();
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("先手0:2:0")));
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("後手0:2:0")));
}

TEST(EngineList, PathsAreKeptByteForByteAndLinesThatCannotBePathsAreDropped) {
    ProgramFolder folder("window");
    fs::create_directories(folder.path / "Config");
    const std::string latin1 = "/opt/caf\xE9/engine";
    std::ofstream(folder.path / "Config" / "Taikyoku.INI", std::ios::binary)
        << "0\r\n60\r\n10\r\n60\r\n10\r\n"
        << latin1 << "\r\n/opt/a\rb\r\n"
        << std::string(10'000'000, 'x') << "\r\n/usr/games/gpsusi\r\n";
    GameSettingsDialog form4(ProgramFolders::beside(folder.path));
    EXPECT_EQ(form4.texts().engines, (std::vector<std::string>{latin1, "/usr/games/gpsusi"}));
    EXPECT_TRUE(
        form4.problemText().contains(QStringLiteral("7 行目を読み捨てました（パスに改行が含まれています）")))
        << form4.problemText().toStdString();
    EXPECT_TRUE(form4.problemText().contains(QStringLiteral("8 行目を読み捨てました（パスが長すぎます）")));
    form4.engineList()->setCurrentRow(0);
    EXPECT_EQ(form4.engineFile(), latin1);
    form4.engineField()->setText(QStringLiteral("/usr/games/fairy-stockfish"));
    EXPECT_EQ(form4.engineFile(), "/usr/games/fairy-stockfish") << "what is typed is the engine";

    form4.registerEngine(QStringLiteral("/opt/two\nlines"));
    EXPECT_EQ(form4.engineList()->count(), 2) << "refused";
    EXPECT_TRUE(form4.problemText().contains(
        QStringLiteral("このエンジンは登録できません: パスに改行が含まれています")));
    form4.registerEngine(QStringLiteral("/opt/caf\uFFFD/engine")); // as a dialog gives back a Latin-1 name
    EXPECT_EQ(form4.engineList()->count(), 2) << "refused";
    EXPECT_TRUE(form4.problemText().contains(QStringLiteral("ファイルが見つかりません")));

    ASSERT_EQ(writeTaikyoku(folder.path / "Config" / "Taikyoku.INI", form4.texts()), "");
    EXPECT_EQ(folder.read("Config/Taikyoku.INI"),
              "0\r\n60\r\n10\r\n60\r\n10\r\n" + latin1 + "\r\n/usr/games/gpsusi\r\n最大手数=512\r\n");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

const std::string FAIRY = "/usr/games/fairy-stockfish";

// Every piece where the scene shows it, and its face.
std::vector<std::pair<Vec3, double>> scenePieces(MainWindow& form1) {
    std::vector<std::pair<Vec3, double>> pieces;
    for (int object = 1; object <= PIECE_OBJECT_COUNT; ++object)
        pieces.emplace_back(form1.scene().position(object), form1.scene().pitch(object));
    return pieces;
}

// The moves of the record's main line that carry an analysis line, from the first on.
size_t analysedMoves(Record record) {
    size_t analysed = 0;
    record.showMainLine();
    while (record.goForward()) {
        const std::string& comment = record.current().comment;
        if (!isAnalysisLine(
                comment.substr(comment.rfind('\n') == std::string::npos ? 0 : comment.rfind('\n') + 1)))
            break;
        ++analysed;
    }
    return analysed;
}

// The 棋譜 window's rows as the player reads them: number, move, time.
std::vector<std::string> recordRows(RecordWindow& window) {
    std::vector<std::string> rows;
    const QAbstractItemModel* model = window.moves()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 3; ++column) cells << model->index(row, column).data().toString();
        rows.push_back(cells.join(QLatin1Char('|')).toStdString());
    }
    return rows;
}

std::vector<std::string> variationItems(RecordWindow& window) {
    std::vector<std::string> items;
    for (int row = 0; row < window.variations()->count(); ++row)
        items.push_back(window.variations()->item(row)->text().toStdString());
    return items;
}

// A click on a move of the list, carried out once the event loop runs, as the window does.
void clickMove(RecordWindow& window, int row) {
    QTableView* moves = window.moves();
    moves->scrollTo(moves->model()->index(row, 1));
    QTest::mouseClick(moves->viewport(), Qt::LeftButton, {},
                      moves->visualRect(moves->model()->index(row, 1)).center());
    QCoreApplication::processEvents();
}

void clickVariation(RecordWindow& window, int row) {
    QListWidget* list = window.variations();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCoreApplication::processEvents();
}

// The question of 削除 answered as soon as it is asked; what it asked.
std::shared_ptr<QString> answerNextQuestion(QMessageBox::StandardButton answer) {
    auto asked = std::make_shared<QString>();
    QTimer::singleShot(0, [answer, asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *asked = box->text();
        box->button(answer)->click();
    });
    return asked;
}

// Japanese reaches a text box as an input method's commit, not as keys.
void typeJapanese(QWidget* box, const QString& text) {
    box->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string lastMoveShown(const Game& game) {
    return game.history.empty() ? "" : usiText(game.history.back().positionUndo.move);
}

} // namespace

// 棋譜解析 of a loaded record of 18 moves with fairy-stockfish at 100 ms a move, opened from 検討:
// each move's comment and evaluation go into the game's record as they are judged, the graph of
// 思考 gets each move's evaluation, the summary counts both sides, 棋譜保存 writes the comments, and
// the board stays on the move it showed. The player's own comment stays beside the analysis.
TEST_F(MainWindowTest, WholeGameAnalysisFillsTheRecordAndTheGraph) {
    if (!fs::exists(FAIRY)) GTEST_SKIP() << FAIRY << " is not installed";
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/handicap-bod.kif"), QString());
    const Record loaded = form1->flow().record();
    form4->engineField()->setText(QString::fromStdString(FAIRY));
    form1->analysisWindow()->show();
    form1->analysisWindow()->recordAnalysisButton()->click();
    RecordAnalysisWindow* window = form1->recordAnalysisWindow();
    ASSERT_TRUE(window && window->isVisible());
    window->timePerMove()->setValue(100);
    window->startButton()->click();
    ASSERT_TRUE(window->running()) << window->message()->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->running(); }, 60000));
    EXPECT_EQ(window->progress()->value(), window->progress()->maximum());
    EXPECT_EQ(window->progress()->maximum(), 19);
    EXPECT_EQ(window->judgedList()->count(), 18);
    EXPECT_EQ(window->summary()->text().split('\n').size(), 2);

    const Record analysed = form1->flow().record();
    EXPECT_EQ(analysed.mainLine(), loaded.mainLine());
    EXPECT_EQ(analysedMoves(analysed), 18u);
    Record walk = analysed;
    walk.showMainLine();
    while (walk.goForward()) EXPECT_TRUE(walk.current().evaluation) << walk.ply();
    EXPECT_EQ(form1->flow().thinking().evaluations().size(), 18u);
    form1->thinkingWindow()->refresh();
    EXPECT_EQ(form1->thinkingWindow()->graph()->count(), 18);
    EXPECT_EQ(form1->game().movesPlayed(), 18);
    // A judgement of a move the record no longer holds there is not written.
    const Move other = loaded.mainLine()[1].move;
    EXPECT_FALSE(form1->flow().writeAnalysis(1, other, "最善手 ▲７六歩", std::nullopt));
    EXPECT_EQ(form1->flow().record(), analysed);

    const std::string saved = (folder->path / "analysed.kifu").string();
    ASSERT_EQ(form1->saveRecordFile(saved), QString());
    const RecordReading again = readRecordFile(saved);
    ASSERT_TRUE(again.record) << again.error;
    EXPECT_EQ(analysedMoves(*again.record), 18u);
}

// 中止 after two moves were judged at 200 ms a move: those two keep their comments, the rest have
// none, and the engine is gone.
TEST_F(MainWindowTest, CancellingTheWholeGameAnalysisKeepsWhatWasJudged) {
    if (!fs::exists(FAIRY)) GTEST_SKIP() << FAIRY << " is not installed";
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/handicap-bod.kif"), QString());
    form4->engineField()->setText(QString::fromStdString(FAIRY));
    form1->openRecordAnalysisWindow();
    RecordAnalysisWindow* window = form1->recordAnalysisWindow();
    window->timePerMove()->setValue(200);
    window->startButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->judgedList()->count() >= 2; }, 30000));
    window->startButton()->click(); // 中止
    EXPECT_FALSE(window->running());
    const int judged = window->judgedList()->count();
    EXPECT_LT(judged, 18);
    EXPECT_EQ(analysedMoves(form1->flow().record()), size_t(judged));
    EXPECT_LT(window->progress()->value(), window->progress()->maximum());
    EXPECT_FALSE(window->message()->text().isEmpty());
    EXPECT_TRUE(kesuramo::testing::waitUntil(kesuramo::testing::noChildLeft));
}

// An engine that dies after two positions: the reason is said, the one move judged stays in the
// record, and the window can start again.
TEST_F(MainWindowTest, AnEngineThatDiesDuringTheWholeGameAnalysisLeavesWhatWasJudged) {
    const kesuramo::testing::FakeEngine engine(
        {"expect usi", "say usiok", "expect isready", "say readyok", "expect go",
         "say info depth 1 score cp 40 pv 8c8d", "say bestmove 8c8d", "expect go",
         "say info depth 1 score cp 900 pv 7g7f", "say bestmove 7g7f", "expect go", "exit 3"});
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/handicap-bod.kif"), QString());
    form4->engineField()->setText(QString::fromStdString(engine.enginePath().string()));
    form1->openRecordAnalysisWindow();
    RecordAnalysisWindow* window = form1->recordAnalysisWindow();
    window->startButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->running(); }, 30000));
    EXPECT_EQ(window->judgedList()->count(), 1);
    EXPECT_EQ(analysedMoves(form1->flow().record()), 1u);
    EXPECT_EQ(window->failure(), StudyFailure::EngineEnded);
    EXPECT_FALSE(window->message()->text().isEmpty());
    EXPECT_TRUE(window->startButton()->isEnabled());
}

// A line of 検討 played out on the board and a mate of 詰み探索: the board shows the line's
// positions while the game's position, record and clock stay; 元の局面, or anything done to the
// game (戻る here), puts the game's pieces back exactly as they were.
TEST_F(MainWindowTest, ALinePlayedOutLeavesTheRecordAndTheBoardAsBefore) {
    if (!fs::exists(FAIRY)) GTEST_SKIP() << FAIRY << " is not installed";
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/81dojo-times.kifu"), QString());
    form4->engineField()->setText(QString::fromStdString(FAIRY));
    const Record record = form1->flow().record();
    const Position position = form1->game().position;
    const auto pieces = scenePieces(*form1);
    const QString title = form1->windowTitle(); // with both clocks

    AnalysisWindow* analysis = form1->analysisWindow();
    analysis->show();
    analysis->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return analysis->lineList()->count() > 0; }, 30000));
    analysis->stop();
    ASSERT_TRUE(analysis->playLine(0));
    EXPECT_TRUE(form1->lineBoard().showing());
    EXPECT_NE(scenePieces(*form1), pieces);
    EXPECT_EQ(form1->lineBoard().position().sideToMove(), opponent(position.sideToMove()));
    analysis->lineForward();
    analysis->lineBack();
    analysis->lineBack();
    EXPECT_EQ(form1->lineBoard().position(), position);
    analysis->returnButton()->click();
    EXPECT_FALSE(form1->lineBoard().showing());
    EXPECT_EQ(scenePieces(*form1), pieces);
    EXPECT_EQ(form1->game().position, position);
    EXPECT_EQ(form1->flow().record(), record);
    form1->windowTick();
    EXPECT_EQ(form1->windowTitle(), title);

    // The mate in one of a pasted position, played out and left by 戻る.
    QGuiApplication::clipboard()->setText(QStringLiteral("4k4/9/4P4/9/9/9/9/9/4K4 b G 1"));
    ASSERT_EQ(form1->pasteRecord(), QString());
    const auto matePieces = scenePieces(*form1);
    analysis->searchMate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analysis->searchingMate(); }, 30000));
    ASSERT_TRUE(analysis->mateLineButton()->isEnabled()) << analysis->mateResult()->text().toStdString();
    analysis->mateLineButton()->click();
    EXPECT_TRUE(form1->lineBoard().position().isMate());
    form5->backButton->click(); // 戻る of 対局操作, at the start already
    EXPECT_FALSE(analysis->playingLine());
    EXPECT_EQ(scenePieces(*form1), matePieces);
}

// A loaded record with variations in the 棋譜 window (the R key in 対局操作): the line shown in
// Japanese with its times, "+" where the record has other moves, its ending, the move on the board
// selected, the players' names in the title. A click on a move shows its position and its comment;
// a variation chosen shows its line, which 進む then follows.
TEST_F(MainWindowTest, TheRecordWindowShowsTheLineAndItsVariationsAndFollowsClicks) {
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/variations.kifu"), QString());
    EXPECT_TRUE(form1->windowTitle().contains(QStringLiteral("先手さん")) &&
                form1->windowTitle().contains(QStringLiteral("後手さん")))
        << form1->windowTitle().toStdString();
    form5->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form5->windowHandle(); }));
    QTest::keyClick(form5->windowHandle(), Qt::Key_R);
    RecordWindow& window = *form1->recordWindow();
    ASSERT_TRUE(window.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(recordRows(window),
              (std::vector<std::string>{"0|開始局面|", "1|▲７六歩 +|0:01/0:00:01", "2|△３四歩|0:02/0:00:02",
                                        "3|▲２六歩 +|0:03/0:00:04", "4|△８四歩 +|0:04/0:00:06",
                                        "5|▲２五歩|0:05/0:00:09", "6|投了|"}));
    EXPECT_EQ(window.moves()->currentIndex().row(), 5) << "the last move, shown on the board";
    EXPECT_EQ(window.commentBox()->toPlainText(), QString());

    Game& game = form1->game();
    clickMove(window, 1);
    EXPECT_EQ(game.movesPlayed(), 1);
    EXPECT_EQ(window.moves()->currentIndex().row(), 1);
    EXPECT_EQ(window.commentBox()->toPlainText(), QStringLiteral("初手のコメント"));
    EXPECT_EQ(variationItems(window), (std::vector<std::string>{"▲７六歩", "▲２六歩"}));
    EXPECT_EQ(window.variations()->currentRow(), 0);
    clickMove(window, 0);
    EXPECT_EQ(game.movesPlayed(), 0);
    EXPECT_EQ(window.commentBox()->toPlainText(), QStringLiteral("対局前のコメント\n二行目"));

    clickMove(window, 1);
    clickVariation(window, 1);
    EXPECT_EQ(lastMoveShown(game), "2g2f") << "the variation's move on the board";
    EXPECT_EQ(recordRows(window), (std::vector<std::string>{"0|開始局面|", "1|▲２六歩 +|0:11/0:00:11",
                                                            "2|△８四歩|0:12/0:00:12"}));
    EXPECT_EQ(window.commentBox()->toPlainText(), QStringLiteral("初手の別の手"));
    form5->forwardButton->click(); // 進む follows the line shown
    EXPECT_EQ(lastMoveShown(game), "8c8d");
    EXPECT_EQ(window.moves()->currentIndex().row(), 2);
    EXPECT_TRUE(form1->windowTitle().endsWith(QStringLiteral("2 手目")));
    clickMove(window, 4);
    EXPECT_EQ(game.movesPlayed(), 2) << "the ending row shows the line's last move";
}

// What the player does in the 棋譜 window is in the record saved: a variation made the main line,
// one deleted (after a confirmation), a comment typed and stepped away from. The file is the one
// expected, which tsshogi reads as the same tree.
TEST_F(MainWindowTest, VariationsPromotedAndDeletedAndACommentTypedAreSaved) {
    form1->windowTick();
    ASSERT_EQ(form1->openRecordFile(RECORDS + "/variations.kifu"), QString());
    RecordWindow& window = *form1->recordWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.promoteButton()->isEnabled()) << "the main line is shown";

    clickMove(window, 3);
    clickVariation(window, 1); // ▲６六歩
    ASSERT_TRUE(window.promoteButton()->isEnabled());
    window.promoteButton()->click();
    EXPECT_FALSE(window.promoteButton()->isEnabled());
    EXPECT_EQ(variationItems(window), (std::vector<std::string>{"▲６六歩", "▲２六歩"}));

    clickMove(window, 1);
    clickVariation(window, 1); // ▲２六歩 at the first move
    const std::shared_ptr<QString> asked = answerNextQuestion(QMessageBox::No);
    window.deleteButton()->click();
    EXPECT_EQ(*asked, QStringLiteral("1手目 ▲２六歩 とそれ以降の手を削除しますか？"));
    EXPECT_EQ(form1->game().movesPlayed(), 1) << "not deleted";
    answerNextQuestion(QMessageBox::Yes);
    window.deleteButton()->click();
    EXPECT_EQ(form1->game().movesPlayed(), 0) << "the position before the move deleted";
    EXPECT_EQ(window.moves()->currentIndex().row(), 0);

    clickMove(window, 2);
    typeJapanese(window.commentBox(), QStringLiteral("角道を開ける"));
    clickMove(window, 3); // stepped away
    EXPECT_EQ(window.commentBox()->toPlainText(), QString());
    clickMove(window, 2);
    EXPECT_EQ(window.commentBox()->toPlainText(), QStringLiteral("角道を開ける")) << "kept in the record";

    const fs::path saved = folder->path / "edited.kifu";
    ASSERT_EQ(form1->saveRecordFile(saved.string()), QString());
    EXPECT_EQ(folder->read("edited.kifu"), readFile(RECORDS + "/variations-edited.kifu"));
}

// The 棋譜 window steps through a running game as 戻る does: not while the engine thinks; on the
// human's turn 対局操作 opens and the clock stops first. A comment typed while the game runs is in
// its record.
TEST_F(MainWindowTest, TheRecordWindowStepsARunningGameOnlyOnTheHumansTurn) {
    const kesuramo::testing::FakeEngine engine({"expect usi", "say usiok", "expect isready", "say readyok",
                                                "expect go", "waitfile now", "say bestmove 3c3d", "expect go",
                                                "wait 60000"});
    form1->windowTick();
    form4->engineField()->setText(QString::fromStdString(engine.enginePath().string()));
    form4->startClicked();
    runHandshake(*form1);
    form1->statusPanel()->click();
    RecordWindow& window = *form1->recordWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Game& game = form1->game();
    humanMove(7, 7, 7, 6);
    ASSERT_EQ(recordRows(window).size(), 2u);
    clickMove(window, 0);
    EXPECT_EQ(game.movesPlayed(), 1) << "the engine thinks";
    EXPECT_EQ(window.moves()->currentIndex().row(), 1);
    engine.touch("now");
    // The piece glides on the window's own timer, each tick an event of the game.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form1->flow().phase() == GamePhase::HumanToMove; }, 20000));
    EXPECT_TRUE(form1->timer(Timer::Clock).isActive());
    EXPECT_EQ(window.moves()->currentIndex().row(), 2);
    window.commentBox()->setFocus();
    QTest::keyClicks(window.commentBox(), QStringLiteral("a reply"));
    clickMove(window, 1);
    EXPECT_EQ(game.movesPlayed(), 1);
    EXPECT_TRUE(form5->isVisible()) << "対局操作, as a click beside the board opens it";
    EXPECT_FALSE(form1->timer(Timer::Clock).isActive());
    EXPECT_EQ(form1->flow().record().mainLine().size(), 2u) << "the game's line stays whole";
    EXPECT_EQ(form1->flow().record().nodeOnLine(2).comment, "a reply");
    EXPECT_FALSE(window.deleteButton()->isEnabled()) << "the line the game is played on";
}

// The book 環境設定 names: 検討 and 思考 list its moves for the position on the board as the board
// changes, most played first, and nothing where the book does not know the position.
TEST_F(MainWindowTest, TheBookListsItsMovesInAnalysisAndThinking) {
    const fs::path book = folder->path / "book.db";
    std::ofstream(book, std::ios::binary)
        << "#YANEURAOU-DB2016 1.00\n"
           "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL w - 2\n"
           "3c3d none -30 20 42\n"
           "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1\n"
           "2g2f none 35 20 30\n"
           "7g7f none 30 20 70\n";
    const fs::path record = folder->path / "two.csa";
    std::ofstream(record, std::ios::binary) << "V2.2\nPI\n+\n+7776FU\n-8384FU\n";
    form2->setBookSettings({book.string(), false});
    ASSERT_EQ(form1->openRecordFile(record.string()), QString());
    form1->analysisWindow()->show();
    form1->thinkingWindow()->show();
    const QLabel* analysis = form1->analysisWindow()->bookMoves();
    const QLabel* thinking = form1->thinkingWindow()->bookMoves();
    form5->backButton->click();
    EXPECT_EQ(analysis->text().toStdString(), "定跡\n  △３四歩  42回  +30");
    EXPECT_FALSE(analysis->isHidden());
    form5->backButton->click();
    EXPECT_EQ(thinking->text().toStdString(), "定跡\n  ▲７六歩  70回  +30\n  ▲２六歩  30回  +35");
    EXPECT_EQ(analysis->text(), thinking->text());
    form5->forwardButton->click();
    form5->forwardButton->click();
    EXPECT_TRUE(analysis->isHidden()) << "the book does not know the last position";
    EXPECT_TRUE(thinking->isHidden());
}
