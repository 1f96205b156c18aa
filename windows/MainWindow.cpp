#include "windows/MainWindow.h"

#include "board/MoveArrow.h"
#include "board/StandLayout.h"
#include "game/Declaration.h"
#include "game/Notation.h"
#include "game/Translation.h"
#include "play/RecentRecords.h"
#include "play/RuleDisplays.h"
#include "records/RecordFiles.h"
#include "view/Camera.h"
#include "view/SceneSetup.h"
#include "view/SceneView.h"
#include "windows/CameraMouse.h"
#include "windows/CommandWindow.h"
#include "windows/EngineChooser.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/Language.h"
#include "windows/LineBoard.h"
#include "windows/NetworkGameWindow.h"
#include "windows/PositionEditorWindow.h"
#include "windows/RecordAnalysisWindow.h"
#include "windows/RecordWindow.h"
#include "windows/SeriesBoard.h"
#include "windows/SeriesWindow.h"
#include "windows/ThinkingWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSocketNotifier>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>
#include <random>

namespace kesuramo {
namespace {

// The game's timers, in the order of enum class Timer, and the window tick's.
constexpr int TIMER_INTERVALS[] = {5000, 1000, 1500, 20};
constexpr int WINDOW_TICK_MS = 500;

// EnvironmentDialog..GameControlWindow, in the order Shogi.INI keeps their places.
constexpr GameWindow FORMS[] = {GameWindow::Environment, GameWindow::Commands, GameWindow::Settings,
                                GameWindow::Operation};

std::optional<Vec3> toVec3(std::optional<Vec3d> p) {
    if (!p) return std::nullopt;
    return Vec3{p->x, p->y, p->z};
}

// Keeps panels centred over the view whenever the view changes size.
class CentreOnResize : public QObject {
  public:
    CentreOnResize(QWidget* view, std::vector<QWidget*> panels)
        : QObject(view), view_(view), panels_(std::move(panels)) {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            for (QWidget* panel : panels_) centrePanelOver(*panel, *view_);
        return false;
    }

  private:
    QWidget* view_;
    std::vector<QWidget*> panels_;
};

// A window's place is that of its inside, without the frame a window manager adds: the place the
// program asks for is the place the window takes, so a place saved and restored stays the same.
// (Asked for its frame's place, the window would settle one frame lower at each start.)
void placeInside(QWidget& window, QPoint inside) {
    window.setGeometry(QRect(inside, window.size()));
}

// A window restored onto no screen at all comes back onto the nearest one.
void keepOnScreen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    QScreen* nearest = nullptr;
    int nearestDistance = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (area.intersects(frame)) return;
        const int distance = (area.center() - frame.center()).manhattanLength();
        if (!nearest || distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    if (!nearest) return;
    const QRect area = nearest->availableGeometry();
    const QPoint frameAt(
        std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() - frame.width())),
        std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    placeInside(window, frameAt + (window.geometry().topLeft() - frame.topLeft()));
}

} // namespace

MainWindow::MainWindow(const ProgramFolders& folders)
    : folders_(folders), recentRecords_(readRecentRecords(folders.config / RECENT_RECORDS_FILE)),
      assets_(folders.data), flow_(game_, board_, scene_, *this) {
    setWindowTitle(tr("Kesuramo将棋"));
    setAcceptDrops(true);
    resize(1024, 765);
    sceneView_ = new SceneView(scene_);
    setCentralWidget(sceneView_);
    buildPanels();
    buildTimers();
    buildPictureMenu();
    menuBar()->addAction(tr("連続対局(&R)"), this, &MainWindow::openSeriesWindow);
    menuBar()->addAction(tr("ネットワーク対局(&N)"), this, &MainWindow::openNetworkWindow);
    seriesBoard_ = std::make_unique<SeriesBoard>(scene_, board_, [this] {
        return flow_.phase() == GamePhase::NoGame && !timer(Timer::Sign).isActive() && !editing();
    });
    buildPositionEditor();
    // A window of its own, not a child: the main window is disabled while 対局操作 is open, and a
    // child would be disabled with it just when the player steps through the game and reads it.
    thinkingWindow_ = new ThinkingWindow(flow_.thinking(), game_);
    connect(thinkingWindow_, &ThinkingWindow::hintRequested, this,
            [this] { forward([&] { flow_.Hint(); }); });
    buildAnalysisWindow();
    buildRecordWindow();
    placeStartObjects(scene_);
    sound_ = std::make_unique<SoundManager>(
        folders.data, [this](const std::string& message) { game_.records.receivedLog.push_back(message); });
    sceneView_->hide();
    AssetProblems problems = BanLoad(scene_, assets_);
    const AssetProblems komaProblems = KomaLoad(scene_, assets_);
    problems.insert(problems.end(), komaProblems.begin(), komaProblems.end());
    reportProblems(problems);
    setWindowState(Qt::WindowMaximized);

    // The left button picks at once; the right one is a click only when it neither drags the
    // camera nor starts a double click, which the camera mouse tells.
    connect(sceneView_, &SceneView::mouseDown, this, [this](Qt::MouseButton button, QPointF at) {
        if (button != Qt::LeftButton) return;
        if (editing())
            positionEditor_->leftClick(toVec3(sceneView_->pick(at)));
        else
            forward([&] { flow_.mouseDown(MouseButton::Left, toVec3(sceneView_->pick(at))); });
    });
    connectCameraMouse();
    connect(sceneView_, &SceneView::mouseMove, this, [this](QPointF at) {
        if (flow_.phase() == GamePhase::PieceHeld) flow_.mouseMove(toVec3(sceneView_->pick(at)));
    });
    connect(sceneView_, &SceneView::renderingFailed, this,
            [this](const QString& problem) { QMessageBox::warning(this, windowTitle(), problem); });
}

void MainWindow::connectCameraMouse() {
    cameraMouse_ = new CameraMouse(*sceneView_, scene_);
    connect(cameraMouse_, &CameraMouse::rightClicked, this, [this](QPointF at) {
        // While a position is edited a right click turns a piece over instead of opening 環境設定.
        if (editing())
            positionEditor_->rightClick(toVec3(sceneView_->pick(at)));
        else
            forward([&] { flow_.mouseDown(MouseButton::Right, toVec3(sceneView_->pick(at))); });
    });
    // Back to the preset of the side the camera looks from.
    connect(cameraMouse_, &CameraMouse::presetAsked, this, [this] {
        if (!environment_) return;
        const int side = std::abs(scene_.pivot().turnAngle()) <= 90 ? SENTE : GOTE;
        environment_->loadPreset(environment_->startPreset(side));
    });
    connect(cameraMouse_, &CameraMouse::cameraMoved, this, [this] {
        if (environment_) environment_->stopGlide();
    });
}

MainWindow::~MainWindow() {
    flow_.shutDown();
    networkWindow_.reset();
    delete thinkingWindow_; // it reads the game and the thinking, which go before the window's children
    delete analysisWindow_; // it asks for the position on the board
    delete recordAnalysisWindow_;
    delete recordWindow_; // it reads the game's record
    // The view draws the scene: it goes before the scene does, not with the window's children.
    delete sceneView_;
}

void MainWindow::buildPanels() {
    promotionPanel_ = new QWidget(sceneView_);
    promotionPanel_->setFixedSize(169, 41);
    promotionPanel_->setAutoFillBackground(true);
    auto* promote = new QPushButton(tr("成る"), promotionPanel_);
    auto* stay = new QPushButton(tr("成らず"), promotionPanel_);
    auto* row = new QHBoxLayout(promotionPanel_);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(promote);
    row->addWidget(stay);
    connect(promote, &QPushButton::clicked, this, [this] { forward([&] { flow_.promotionAnswer(true); }); });
    connect(stay, &QPushButton::clicked, this, [this] { forward([&] { flow_.promotionAnswer(false); }); });

    statusPanel_ = new QPushButton(sceneView_);
    statusPanel_->setFixedSize(169, 41);
    connect(statusPanel_, &QPushButton::clicked, this,
            [this] { forward([&] { flow_.statusPanelClicked(); }); });

    layoutPanel_ = new QWidget(this);
    layoutPanel_->setGeometry(825, 0, 190, 285);

    for (QWidget* panel : {promotionPanel_, static_cast<QWidget*>(statusPanel_), layoutPanel_}) panel->hide();
    sceneView_->resize(1015, 736);
    centrePanelOver(*promotionPanel_, *sceneView_);
    centrePanelOver(*statusPanel_, *sceneView_);
    new CentreOnResize(sceneView_, {promotionPanel_, statusPanel_});
}

void MainWindow::buildTimers() {
    for (size_t n = 0; n < timers_.size(); ++n) {
        timers_[n] = new QTimer(this);
        timers_[n]->setInterval(TIMER_INTERVALS[n]);
    }
    const auto tick = [this](Timer which, void (GameFlow::*handler)()) {
        connect(&timer(which), &QTimer::timeout, this,
                [this, handler] { forward([&] { (flow_.*handler)(); }); });
    };
    tick(Timer::Handshake, &GameFlow::handshakeTick);
    tick(Timer::Clock, &GameFlow::clockTick);
    tick(Timer::Sign, &GameFlow::signTick);
    tick(Timer::Animation, &GameFlow::animationTick);
    // The clock's seconds count from its start: a tick must not come early (a coarse timer may).
    timer(Timer::Clock).setTimerType(Qt::PreciseTimer);
    windowTimer_ = new QTimer(this);
    windowTimer_->setInterval(WINDOW_TICK_MS);
    connect(windowTimer_, &QTimer::timeout, this, &MainWindow::windowTick);
}

bool MainWindow::legalSquaresMarked() const {
    return environment_ && environment_->legalSquaresMarked();
}

AnimationSpeed MainWindow::animationSpeed() const {
    return environment_ ? environment_->animationSpeed() : AnimationSpeed::Normal;
}

void MainWindow::attachWindows(EnvironmentDialog* environment, CommandWindow* commands,
                               GameSettingsDialog* settings, GameControlWindow* control) {
    environment_ = environment;
    commandWindow_ = commands;
    settingsDialog_ = settings;
    controlWindow_ = control;
    commandWindow_->showRecords(game_.records);
    connectWindows();
    // Above the main window for the window manager, also while the main window is disabled.
    winId();
    for (GameWindow formWindow : FORMS) keepAbove(form(formWindow));
    keepAbove(thinkingWindow_);
    keepAbove(recordWindow_);
    // Its first tick reaches into every window: it starts once they all exist.
    windowTimer_->start();
}

void MainWindow::keepAbove(QWidget* window) {
    window->winId();
    window->windowHandle()->setTransientParent(windowHandle());
}

void MainWindow::connectWindows() {
    connect(environment_, &EnvironmentDialog::closedWithOk, this, [this] {
        sound_->ambience().restart(environment_->ambienceVolume(), environment_->ambienceInterval());
        forward([&] { flow_.environmentClosed(); });
        activateWindow();
    });
    connect(commandWindow_, &CommandWindow::showEffectsClicked, this,
            [this] { forward([&] { game_.records.receivedLog = attackDiagram(game_); }); });
    connect(commandWindow_, &CommandWindow::showHandsClicked, this,
            [this] { forward([&] { game_.records.receivedLog = ownerDiagram(game_); }); });
    connect(commandWindow_, &CommandWindow::showPieceNumbersClicked, this,
            [this] { forward([&] { game_.records.receivedLog = objectNumberDiagram(board_); }); });
    connect(commandWindow_, &CommandWindow::pieceTestClicked, this, [this] {
        forward([&] { flow_.startPieceTest(); });
        activateWindow();
    });
    connect(commandWindow_, &CommandWindow::endEngineClicked, this,
            [this] { forward([&] { flow_.endEngine(); }); });
    connect(settingsDialog_, &GameSettingsDialog::startRequested, this,
            [this] { forward([&] { flow_.startGame(); }); });
    connect(settingsDialog_, &GameSettingsDialog::closed, this, [this] {
        forward([&] { flow_.settingsClosed(); });
        activateWindow();
    });
    connect(controlWindow_, &GameControlWindow::backClicked, this,
            [this] { forward([&] { flow_.stepBack(); }); });
    connect(controlWindow_, &GameControlWindow::forwardClicked, this,
            [this] { forward([&] { flow_.stepForward(); }); });
    connect(controlWindow_, &GameControlWindow::continueClicked, this, [this] {
        // A loaded record plays on against the engine of 対局設定, which the player cannot reach
        // from here: the first one listed when none was chosen.
        if (!game_.engineRunning) settingsDialog_->chooseEngineIfNone();
        forward([&] { flow_.playOn(); });
        activateWindow();
    });
    connect(controlWindow_, &GameControlWindow::resignClicked, this,
            [this] { forward([&] { flow_.resign(); }); });
    connect(controlWindow_, &GameControlWindow::declareClicked, this,
            [this] { forward([&] { flow_.declareWin(); }); });
    connect(controlWindow_, &GameControlWindow::saveRecordClicked, this, &MainWindow::askSaveRecord);
    connect(controlWindow_, &GameControlWindow::openRecordClicked, this, &MainWindow::askOpenRecord);
    connect(controlWindow_, &GameControlWindow::recentRecordChosen, this, &MainWindow::openRecordFile);
    controlWindow_->showRecentRecords(recentRecords_);
    addRecordShortcuts(this);
    addRecordShortcuts(controlWindow_);
    // 局面編集 from the record 対局操作 steps through, while the main window waits behind it.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), controlWindow_), &QShortcut::activated, this,
            &MainWindow::openPositionEditor);
    // Stepping through a game in 対局操作 is when the player wants the 思考 window, and 検討.
    connect(new QShortcut(QKeySequence(Qt::Key_T), controlWindow_), &QShortcut::activated, this,
            &MainWindow::showThinkingWindow);
    connect(new QShortcut(QKeySequence(Qt::Key_K), controlWindow_), &QShortcut::activated, this,
            &MainWindow::showAnalysisWindow);
    connect(new QShortcut(QKeySequence(Qt::Key_R), controlWindow_), &QShortcut::activated, this,
            &MainWindow::showRecordWindow);
}

// The record keys work in the main window and in 対局操作, which is the only one enabled while a
// game waits there.
void MainWindow::addRecordShortcuts(QWidget* window) {
    const auto key = [&](QKeySequence sequence, auto act) {
        connect(new QShortcut(sequence, window), &QShortcut::activated, this, act);
    };
    key(QKeySequence::Save, &MainWindow::askSaveRecord);
    key(QKeySequence::Open, &MainWindow::askOpenRecord);
    key(QKeySequence::Copy, &MainWindow::copyRecord);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &MainWindow::copyPosition);
    key(QKeySequence::Paste, &MainWindow::pasteRecord);
}

namespace {

QString recordFilter() {
    return MainWindow::tr("棋譜 (*.kifu *.kif *.ki2 *.ki2u *.jkf *.csa *.sfen *.usi)");
}

std::string pathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Before the first game no position is set out: there is nothing to save or copy.
bool MainWindow::gameOnBoard() const {
    return !game_.records.moveRecord.empty();
}

// Messages and dialogs go over the window the player is using: the main window, or 対局操作 while
// the main window waits behind it.
QWidget* MainWindow::windowInUse() {
    return isEnabled() || !controlWindow_ ? static_cast<QWidget*>(this) : controlWindow_;
}

void MainWindow::buildPictureMenu() {
    QMenu* menu = menuBar()->addMenu(tr("画像(&P)"));
    QAction* save = menu->addAction(tr("画像を保存(&S)..."), this, &MainWindow::askSavePicture);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    menu->addAction(tr("画像をコピー(&C)"), this, &MainWindow::copyPicture);
}

// The size first (the view's own, or two or three times its pixels for print), then the file.
void MainWindow::askSavePicture() {
    const QSize own = sceneView_->framePixelSize();
    QStringList sizes;
    for (int scale = 1; scale <= 3; ++scale)
        sizes << tr("%1 × %2 ピクセル").arg(own.width() * scale).arg(own.height() * scale);
    bool chosen = false;
    const QString size =
        QInputDialog::getItem(this, tr("画像を保存"), tr("大きさ"), sizes, 0, false, &chosen);
    if (!chosen) return;
    const QString path =
        QFileDialog::getSaveFileName(this, tr("画像を保存"), QString(), tr("PNG 画像 (*.png)"));
    if (!path.isEmpty())
        savePicture(path.endsWith(".png", Qt::CaseInsensitive) ? path : path + ".png",
                    int(sizes.indexOf(size)) + 1);
}

QString MainWindow::savePicture(const QString& path, int scale) {
    const QImage image = sceneView_->picture(scale);
    if (!image.isNull() && image.save(path, "PNG")) return {};
    const QString message = tr("画像を保存できませんでした。\n%1").arg(path);
    warnLater(message);
    return message;
}

void MainWindow::copyPicture() {
    const QImage image = sceneView_->picture(1);
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

void MainWindow::askSaveRecord() {
    if (!gameOnBoard()) return;
    const Record record = flow_.record();
    const std::string opponent = game_.engineSide == SENTE ? record.senteName : record.goteName;
    const std::string name =
        autosaveName(record.startTime.empty() ? recordTime(std::time(nullptr)) : record.startTime, opponent);
    makeRecordsFolder();
    const QString path =
        QFileDialog::getSaveFileName(windowInUse(), tr("棋譜保存"),
                                     QFile::decodeName((folders_.records() / name).c_str()), recordFilter());
    if (!path.isEmpty()) saveRecordFile(pathBytes(path));
}

// The dialogs open in the records folder, also before the first game was saved there.
void MainWindow::makeRecordsFolder() const {
    std::error_code ignored;
    std::filesystem::create_directories(folders_.records(), ignored);
}

void MainWindow::askOpenRecord() {
    makeRecordsFolder();
    const QString path = QFileDialog::getOpenFileName(
        windowInUse(), tr("棋譜読込"), QFile::decodeName(folders_.records().c_str()), recordFilter());
    if (!path.isEmpty()) openRecordFile(pathBytes(path));
}

QString MainWindow::saveRecordFile(const std::string& path) {
    recordWindow_->keepComment();
    const std::string problem = writeRecordFile(path, flow_.record());
    if (problem.empty()) {
        rememberRecord(path, true);
        return {};
    }
    const QString message = tr("棋譜を保存できませんでした。\n%1").arg(QFile::decodeName(problem.c_str()));
    warnLater(message, windowInUse());
    return message;
}

QString MainWindow::openRecordFile(const std::string& path) {
    const RecordReading reading = readRecordFile(path);
    rememberRecord(path, reading.record.has_value());
    return loadRecordReading(reading);
}

// A record that reads is offered first in 最近の棋譜; one that no longer reads is offered no more.
void MainWindow::rememberRecord(const std::string& path, bool readable) {
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) return;
    recentRecords_ =
        readable ? withRecentRecord(recentRecords_, absolute) : withoutRecentRecord(recentRecords_, absolute);
    // A list that cannot be written is only the convenience lost, not worth a message.
    writeRecentRecords(folders_.config / RECENT_RECORDS_FILE, recentRecords_);
    if (controlWindow_) controlWindow_->showRecentRecords(recentRecords_);
}

namespace {

// One local file is a record to open; anything else dropped is not for this window.
std::optional<QString> droppedFile(const QMimeData& dropped) {
    const QList<QUrl> urls = dropped.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    return urls.front().toLocalFile();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(*event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = droppedFile(*event->mimeData());
    if (!file) return;
    event->acceptProposedAction();
    // The message box of a record that does not read must not hold up the program that dropped it.
    openRecordLater(pathBytes(*file));
}

void MainWindow::openRecordLater(const std::string& path) {
    QTimer::singleShot(0, this, [this, path] { openRecordFile(path); });
}

QString MainWindow::loadRecordReading(const RecordReading& reading) {
    // A record opened or pasted while a position is edited ends the editing as 取消 does.
    if (editing()) positionEditor_->close();
    std::string problem = reading.error;
    if (reading.record) forward([&] { problem = flow_.loadRecord(*reading.record); });
    if (problem.empty()) return {};
    const QString message = tr("棋譜を読み込めませんでした。\n%1").arg(fromBytes(problem));
    warnLater(message, windowInUse());
    return message;
}

void MainWindow::copyRecord() {
    if (!gameOnBoard()) return;
    recordWindow_->keepComment();
    std::string ignored;
    QGuiApplication::clipboard()->setText(
        fromBytes(recordBytes(flow_.record(), RecordFormat::KIFU, ignored)));
}

void MainWindow::copyPosition() {
    if (!gameOnBoard()) return;
    QGuiApplication::clipboard()->setText(fromBytes(fullSfen(game_)));
}

QString MainWindow::pasteRecord() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    return loadRecordReading(readRecordText({text.constData(), static_cast<size_t>(text.size())},
                                            tr("クリップボード").toStdString()));
}

// Every event ends with the command information window and the 棋譜 window brought up to date.
// The player's own pieces are back on the board, and the comment typed is in the record, before the
// game acts.
void MainWindow::forward(auto&& event) {
    if (analysisWindow_) analysisWindow_->returnFromLine();
    seriesBoard_->giveBack();
    recordWindow_->keepComment();
    event();
    if (commandWindow_) commandWindow_->showRecords(game_.records);
    showBookMoves();
    recordWindow_->refresh();
}

// While the game waits for the engine, its lines are read the moment they arrive.
void MainWindow::watchEngineOutput(int outputFd, int errorFd) {
    watch(outputNotifier_, outputFd);
    watch(errorNotifier_, errorFd);
}

// A notifier may be the one whose signal runs now: it is switched off at once and deleted later.
void MainWindow::watch(QSocketNotifier*& notifier, int fd) {
    if (notifier && notifier->socket() == fd) return;
    if (notifier) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    if (fd < 0) return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this,
            [this] { forward([&] { flow_.engineOutputArrived(); }); });
}

void MainWindow::windowTick() {
    // Without the file every window takes its design place, so none is saved at 0/0.
    applyLayout(readLayout(folders_.config / "Shogi.INI"));
    sound_->ambience().applySettings(environment_->ambienceVolume(), environment_->ambienceInterval());
    for (int group = 1; group <= 4; ++group) {
        environment_->applyLook(group);
    }
    // The view opens on the viewpoint a game of the chosen side starts from, at once.
    environment_->loadPreset(environment_->startPreset(settingsDialog_->humanSide() + SENTE));
    environment_->glideTick(CameraGlide::DURATION_MS);
    sceneView_->show();
    windowTimer_->stop();
}

QWidget* MainWindow::form(GameWindow window) const {
    switch (window) {
    case GameWindow::Environment:
        return environment_;
    case GameWindow::Commands:
        return commandWindow_;
    case GameWindow::Settings:
        return settingsDialog_;
    case GameWindow::Operation:
        break;
    }
    return controlWindow_;
}

// The windows whose places Shogi.INI keeps, in its order.
std::array<QWidget*, 5> MainWindow::placedWindows() const {
    return {form(FORMS[0]), form(FORMS[1]), form(FORMS[2]), form(FORMS[3]), recordWindow_};
}

void MainWindow::applyLayout(const WindowLayout& layout) {
    layoutPanel_->move(layout[1], layout[0]);
    const std::array<QWidget*, 5> windows = placedWindows();
    for (size_t n = 0; n < windows.size(); ++n) {
        const size_t top = 2 * (n + 1);
        placeInside(*windows[n], QPoint(layout[top + 1], layout[top]));
        keepOnScreen(*windows[n]);
    }
}

WindowLayout MainWindow::currentLayout() const {
    WindowLayout layout{};
    layout[0] = layoutPanel_->y();
    layout[1] = layoutPanel_->x();
    const std::array<QWidget*, 5> windows = placedWindows();
    for (size_t n = 0; n < windows.size(); ++n) {
        const size_t top = 2 * (n + 1);
        const QPoint inside = windows[n]->geometry().topLeft();
        layout[top] = inside.y();
        layout[top + 1] = inside.x();
    }
    return layout;
}

void MainWindow::closeDown() {
    const std::filesystem::path& config = folders_.config;
    QStringList problems;
    for (const std::string& problem :
         {writeLayout(config / "Shogi.INI", currentLayout()),
          writeTaikyoku(config / "Taikyoku.INI", settingsDialog_->texts()),
          writeEnvironmentSettings(config / "kankyou.INI", environment_->kankyouSettings())})
        if (!problem.empty()) problems << QString::fromStdString(problem);
    flow_.shutDown();
    if (!problems.isEmpty())
        QMessageBox::warning(this, tr("Kesuramo将棋"),
                             tr("設定を保存できませんでした。\n%1").arg(problems.join(QLatin1Char('\n'))));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        closeDown();
        for (GameWindow window : FORMS) form(window)->hide();
        thinkingWindow_->hide();
        recordWindow_->hide();
    }
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (!cameraMouse_->key(event->key())) QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_S) showWindow(GameWindow::Commands);
    if (event->key() == Qt::Key_H) forward([&] { flow_.Hint(); });
    if (event->key() == Qt::Key_T) showThinkingWindow();
    if (event->key() == Qt::Key_K) showAnalysisWindow();
    if (event->key() == Qt::Key_R) showRecordWindow();
    QMainWindow::keyReleaseEvent(event);
}

void MainWindow::buildPositionEditor() {
    menuBar()
        ->addAction(tr("局面編集(&E)"), this, &MainWindow::openPositionEditor)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    positionEditor_ = new PositionEditorWindow(this);
    connect(positionEditor_, &PositionEditorWindow::changed, this, &MainWindow::showEditedPosition);
    connect(positionEditor_, &PositionEditorWindow::cancelled, this, [this] {
        endEditing();
        setEnabled(enabledBeforeEdit_);
        board_ = boardBeforeEdit_;
        board_.pose(scene_);
    });
    connect(positionEditor_, &PositionEditorWindow::finished, this, [this](const QString& sfen) {
        endEditing();
        const QByteArray text = sfen.toUtf8();
        loadRecordReading(readRecordText({text.constData(), static_cast<size_t>(text.size())},
                                         tr("局面編集").toStdString()));
    });
}

bool MainWindow::editing() const {
    return positionEditor_ && positionEditor_->editing();
}

// A game that runs, or a series shown on the board, keeps the board to itself.
void MainWindow::openPositionEditor() {
    if (editing()) return;
    const GamePhase phase = flow_.phase();
    if ((phase != GamePhase::NoGame && phase != GamePhase::GameOver) || seriesBoard_->showing()) {
        warnLater(tr("対局中は局面編集できません。"));
        return;
    }
    boardBeforeEdit_ = board_;
    // The board takes the clicks while 対局操作 waits: it would step the record under the edited
    // position.
    enabledBeforeEdit_ = isEnabled();
    setEnabled(true);
    if (controlWindow_) controlWindow_->setEnabled(false);
    placeBesideBoard(*positionEditor_);
    positionEditor_->begin(gameOnBoard() ? game_.position : Position::evenStart());
}

// Right of the main window where the screen has room, over its right edge where it has none.
void MainWindow::placeBesideBoard(QWidget& window) const {
    const QRect area = screen()->availableGeometry();
    const int width = window.sizeHint().width();
    window.move(std::min(frameGeometry().right() + 8, area.right() - width), frameGeometry().top() + 80);
}

// The held piece stays where it was taken from, lifted and marked, until it is put down.
void MainWindow::showEditedPosition() {
    const PositionEditor& editor = positionEditor_->editor();
    Position shown = editor.position();
    std::vector<Vec3> marks;
    if (const auto& held = editor.held()) {
        const EditSpot& from = held->from;
        if (from.area == EditSpot::Area::Board) {
            shown.put(from.square, held->piece);
            marks.push_back(squareCentre(from.square));
        } else if (from.area == EditSpot::Area::Stand) {
            const PieceKind kind = held->piece.kind();
            const int count = shown.hand(from.side).count(kind) + 1;
            shown.setHandCount(from.side, kind, count);
            marks.push_back(standSlotPosition(tebanOf(from.side), kind, count));
        }
    }
    board_.setOut(shown, scene_);
    scene_.showLegalMarks(marks);
    if (!editor.held()) return;
    const EditSpot& from = editor.held()->from;
    const PieceKind kind = editor.held()->piece.kind();
    if (from.area == EditSpot::Area::Board) liftPiece(scene_, board_.objectAt(from.square));
    if (from.area == EditSpot::Area::Stand)
        liftPiece(scene_, board_.standSlot(tebanOf(from.side), kind, shown.hand(from.side).count(kind)));
}

void MainWindow::endEditing() {
    scene_.hideLegalMarks();
    if (controlWindow_) controlWindow_->setEnabled(true);
}

// 検討 is a window of its own, as 思考 is, and analyses with the engine 対局設定 chooses.
void MainWindow::buildAnalysisWindow() {
    analysisWindow_ =
        new AnalysisWindow([this] { return shownPosition(); }, [this] { return engineSetupOf(settings()); });
    connect(analysisWindow_, &AnalysisWindow::linesChanged, this, &MainWindow::showAnalysisArrows);
    lineBoard_ = std::make_unique<LineBoard>(scene_, board_, game_);
    connect(analysisWindow_, &AnalysisWindow::linePlayed, this,
            [this](const Position& start, const std::vector<Move>& moves) {
                scene_.setArrows({});
                lineBoard_->show(start, moves);
            });
    connect(analysisWindow_, &AnalysisWindow::lineReturned, this, [this] { lineBoard_->giveBack(); });
    connect(analysisWindow_, &AnalysisWindow::recordAnalysisWanted, this,
            &MainWindow::openRecordAnalysisWindow);
}

void MainWindow::showAnalysisWindow() {
    analysisWindow_->show();
    analysisWindow_->raise();
    showBookMoves();
}

void MainWindow::openRecordAnalysisWindow() {
    if (!recordAnalysisWindow_) {
        recordAnalysisWindow_ = new RecordAnalysisWindow([this] { return recordToAnalyse(); },
                                                         [this] { return engineSetupOf(settings()); });
        // One engine at a time searches for the player.
        connect(recordAnalysisWindow_, &RecordAnalysisWindow::started, analysisWindow_,
                &AnalysisWindow::stop);
        connect(recordAnalysisWindow_, &RecordAnalysisWindow::moveJudged, this, &MainWindow::writeAnalysis);
    }
    recordAnalysisWindow_->show();
    recordAnalysisWindow_->raise();
}

// A game decided or a record loaded, never one that goes on: its moves would change under the
// analysis.
std::optional<Record> MainWindow::recordToAnalyse() const {
    if (flow_.phase() != GamePhase::GameOver) return std::nullopt;
    return flow_.record();
}

void MainWindow::writeAnalysis(const MoveJudgement& judgement) {
    flow_.writeAnalysis(static_cast<size_t>(judgement.ply), judgement.played, judgement.comment,
                        judgement.evaluation);
}

ShownPosition MainWindow::shownPosition() const {
    ShownPosition shown{game_.startSfen, {}, !flow_.engineToMove()};
    for (const MoveUndo& undo : game_.history) shown.moves.push_back(undo.positionUndo.move);
    return shown;
}

// Each line's first move as an arrow, the best line's the boldest, while the board shows the
// position they were found in.
void MainWindow::showAnalysisArrows(const std::vector<AnalysisLine>& lines, const Position& position) {
    std::vector<Arrow> arrows;
    for (const AnalysisLine& line : lines) {
        if (line.moves.empty() || !(position == game_.position) || lineBoard_->showing()) continue;
        const auto ends = moveArrowEnds(board_, scene_, line.moves.front(), tebanOf(position.sideToMove()));
        if (!ends) continue;
        Arrow arrow{ends->first, ends->second};
        const bool best = line.multipv == 1;
        arrow.thickness = best ? 0.1f : 0.05f;
        arrow.opacity = best ? 0.8f : 0.5f;
        arrow.colour = best ? rgba255(200, 40, 40) : rgba255(0, 90, 200);
        arrows.push_back(arrow);
    }
    scene_.setArrows(arrows);
}

// A window of its own, as 思考 is: the player studies the record while 対局操作 holds the main
// window. What it chooses goes to the game as every other event does; a comment only into the record.
void MainWindow::buildRecordWindow() {
    recordWindow_ = new RecordWindow(flow_);
    connect(recordWindow_, &RecordWindow::moveChosen, this,
            [this](size_t ply) { forward([&] { flow_.showRecordMove(ply); }); });
    connect(recordWindow_, &RecordWindow::variationChosen, this,
            [this](size_t index) { forward([&] { flow_.showVariation(index); }); });
    connect(recordWindow_, &RecordWindow::deleteRequested, this,
            [this] { forward([&] { flow_.deleteShownMove(); }); });
    connect(recordWindow_, &RecordWindow::promoteRequested, this,
            [this] { forward([&] { flow_.promoteShownLine(); }); });
    connect(recordWindow_, &RecordWindow::commentWritten, this,
            [this](const std::vector<Move>& moves, const std::string& comment) {
                flow_.setRecordComment(moves, comment);
            });
    menuBar()->addAction(tr("棋譜(&K)"), this, &MainWindow::showRecordWindow);
}

void MainWindow::showRecordWindow() {
    recordWindow_->show();
    recordWindow_->raise();
}

void MainWindow::showThinkingWindow() {
    thinkingWindow_->show();
    thinkingWindow_->raise();
    showBookMoves();
}

void MainWindow::openSeriesWindow() {
    if (!seriesWindow_) {
        seriesWindow_ = std::make_unique<SeriesWindow>(folders_, settingsDialog_);
        connect(seriesWindow_.get(), &SeriesWindow::gameChanged, this,
                [this](const SeriesGameState& game) { seriesBoard_->gameChanged(game); });
        keepAbove(seriesWindow_.get());
    }
    seriesWindow_->show();
    seriesWindow_->raise();
    seriesWindow_->activateWindow();
}

void MainWindow::openNetworkWindow() {
    if (!networkWindow_) {
        NetworkGameHost host;
        host.startGame = [this](RemoteGame game) {
            bool started = false;
            forward([&] { started = flow_.startRemoteGame(std::move(game)); });
            return started;
        };
        host.gameReads = [this] {
            bool read = false;
            forward([&] { read = flow_.remoteOutputArrived(); });
            return read;
        };
        host.logTraffic = [this](const QString& line) {
            if (commandWindow_) commandWindow_->appendTraffic(line);
        };
        networkWindow_ =
            std::make_unique<NetworkGameWindow>(folders_.config, settingsDialog_, std::move(host));
        keepAbove(networkWindow_.get());
    }
    networkWindow_->show();
    networkWindow_->raise();
    networkWindow_->activateWindow();
}

void MainWindow::remoteGameEnded(const std::string& words) {
    if (!networkWindow_) return;
    networkWindow_->gameOver(QString::fromStdString(words));
    networkWindow_->show();
    networkWindow_->raise();
}

QTimer& MainWindow::timer(Timer which) {
    return *timers_[static_cast<size_t>(which)];
}

// The book 環境設定 names, opened again only when it names another: one that cannot be opened is
// named with the reason once, and there is no book until another is chosen.
const Book* MainWindow::chosenBook() {
    const std::string file = environment_ ? environment_->bookSettings().file : std::string();
    if (file != bookFile_) {
        bookFile_ = file;
        book_ = Book();
        if (file.empty()) return nullptr;
        if (const BookError error = book_.open(file); error != BookError::None)
            warnLater(QStringLiteral("%1: %2").arg(QFile::decodeName(file.c_str()),
                                                   QString::fromStdString(bookErrorText(error))));
        bookPicks_ = std::random_device()();
    }
    return book_.isOpen() ? &book_ : nullptr;
}

OpeningMoves MainWindow::openingMoves() {
    if (!environment_->bookSettings().engineOpens || !chosenBook()) return {};
    return [this](const Position& position) -> std::optional<Move> {
        const std::optional<BookMove> picked = pickBookMove(book_.movesFor(position), bookPicks_);
        if (!picked) return std::nullopt;
        return picked->move;
    };
}

// 検討 and 思考 list the book's moves for the position on the board while they are open.
void MainWindow::showBookMoves() {
    const bool wanted = (analysisWindow_ && analysisWindow_->isVisible()) ||
                        (thinkingWindow_ && thinkingWindow_->isVisible());
    const Book* book = wanted ? chosenBook() : nullptr;
    const std::pair<std::string, uint64_t> shown{bookFile_, book ? game_.position.key() : 0};
    if (shown == bookMovesShownFor_) return;
    bookMovesShownFor_ = shown;
    std::vector<std::string> moves;
    if (book) {
        const std::optional<Move> previous =
            game_.history.empty() ? std::nullopt : std::optional(game_.history.back().positionUndo.move);
        moves = bookMoveTexts(book->movesFor(game_.position), game_.position, previous);
    }
    if (analysisWindow_) analysisWindow_->showBookMoves(moves);
    if (thinkingWindow_) thinkingWindow_->showBookMoves(moves);
}

void MainWindow::setTimerEnabled(Timer which, bool enabled) {
    QTimer& qtimer = timer(which);
    if (!enabled)
        qtimer.stop();
    else if (!qtimer.isActive())
        qtimer.start();
}

void MainWindow::setMainWindowEnabled(bool enabled) {
    setEnabled(enabled);
    if (enabled) {
        raise();
        activateWindow();
    }
}

void MainWindow::showWindow(GameWindow which) {
    QWidget* window = form(which);
    if (which == GameWindow::Commands) commandWindow_->showRecords(game_.records);
    if (which == GameWindow::Operation)
        controlWindow_->showPoints(declarationPoints(game_.position, Side::Sente),
                                   declarationPoints(game_.position, Side::Gote));
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::hideWindow(GameWindow window) {
    form(window)->hide();
}

void MainWindow::setContinueEnabled(bool enabled) {
    controlWindow_->continueButton->setEnabled(enabled);
}

void MainWindow::askPromotion() {
    promotionPanel_->show();
    promotionPanel_->raise();
}

void MainWindow::showStatus(const std::string& utf8) {
    statusPanel_->setText(QString::fromStdString(utf8));
}

void MainWindow::setStatusVisible(bool visible) {
    statusPanel_->setVisible(visible);
    if (visible) statusPanel_->raise();
}

void MainWindow::setTitle(const std::string& utf8) {
    setWindowTitle(QString::fromStdString(utf8));
}

void MainWindow::followCamera() {
    const CameraView camera = cameraView(scene_, sceneView_->width(), sceneView_->height());
    const auto vec = [](Vec3d v) { return SoundVec3{float(v.x), float(v.y), float(v.z)}; };
    sound_->moveListener(vec(camera.eye), vec({-camera.back.x, -camera.back.y, -camera.back.z}),
                         vec(camera.up));
}

void MainWindow::playEffect(const std::string& wav) {
    followCamera();
    sound_->playEffect(wav);
}

void MainWindow::playCountdown(const std::string& wav) {
    if (!environment_->countdownOn()) return;
    followCamera();
    sound_->playCountdown(wav, float(environment_->countdownVolume()) / 10.0f);
}

void MainWindow::ambienceStep() {
    followCamera();
    sound_->ambience().step(environment_->ambienceVolume());
}

void MainWindow::showSign(const std::string& picture, double width, double height) {
    for (const AssetProblem& problem :
         showSignPicture(scene_, assets_, signPictureFor(picture), float(width), float(height)))
        game_.records.receivedLog.push_back(problem.message());
}

// ヒント: the squares marked and an arrow between them.
void MainWindow::showHint(Vec3 from, Vec3 to) {
    scene_.showHint(from, to);
    scene_.setArrows({Arrow{from, to}});
}

void MainWindow::hideHint() {
    scene_.hideHint();
    scene_.setArrows({});
}

void MainWindow::hideSign() {
    scene_.hideSign();
}

void MainWindow::loadStartPreset(int humanSide) {
    environment_->loadPreset(environment_->startPreset(humanSide));
}

GameSettings MainWindow::settings() const {
    if (!settingsDialog_) return lastSettings_;
    if (const std::optional<TimeControl> time = settingsDialog_->timeControl()) {
        lastSettings_.enginePath = settingsDialog_->engineFile();
        lastSettings_.timeFieldOrder = settingsDialog_->timeFieldOrder();
        lastSettings_.humanSide = static_cast<uint8_t>(settingsDialog_->humanSide() + 1);
        lastSettings_.humanMinutes = time->humanMinutes;
        lastSettings_.humanByoyomiSeconds = time->humanSeconds;
        lastSettings_.humanIncrementSeconds = time->humanIncrementSeconds;
        lastSettings_.cpuMinutes = time->cpuMinutes;
        lastSettings_.cpuByoyomiSeconds = time->cpuSeconds;
        lastSettings_.cpuIncrementSeconds = time->cpuIncrementSeconds;
        lastSettings_.engineOptions =
            settingsDialog_->engineChooser()->chosenOptions(lastSettings_.enginePath);
        lastSettings_.strength = settingsDialog_->engineChooser()->strength(lastSettings_.enginePath);
        lastSettings_.handicap = settingsDialog_->handicap();
        lastSettings_.opponents = settingsDialog_->opponents();
        lastSettings_.playerName = settingsDialog_->playerName();
        const std::string second = settingsDialog_->secondEngineFile();
        lastSettings_.secondEngine = {second, settingsDialog_->engineChooser()->chosenOptions(second),
                                      settingsDialog_->engineChooser()->strength(second),
                                      settingsDialog_->timeFieldOrderOf(second)};
    }
    if (const std::optional<int> maxMoves = settingsDialog_->maxMoves()) lastSettings_.maxMoves = *maxMoves;
    return lastSettings_;
}

void MainWindow::engineIdentified(const std::string& enginePath, const EngineIdentity& identity) {
    if (settingsDialog_) settingsDialog_->engineChooser()->engineIdentified(enginePath, identity);
}

void MainWindow::reportProblems(const AssetProblems& problems) {
    if (problems.empty()) return;
    QStringList lines;
    for (const AssetProblem& problem : problems) lines << QString::fromStdString(problem.message());
    warnLater(lines.join(QLatin1Char('\n')));
}

// No nested event loop: a warning raised while the windows are being made would otherwise let
// timers run into windows that do not exist yet.
void MainWindow::warnLater(const QString& problem, QWidget* over) {
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Kesuramo将棋"), problem, QMessageBox::Ok,
                                over ? over : this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, box, [box] { box->open(); });
}

} // namespace kesuramo
