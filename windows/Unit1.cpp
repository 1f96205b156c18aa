/*
 * The main window. It holds the 3D board view with the promotion and status panels over it, six
 * timers, and the thinking window. Mouse input, timer ticks, keys and the other windows' signals
 * go to the flow through forward, which afterwards brings the command information window up to
 * date. It saves, opens, copies and pastes records through dialogs and the clipboard. It also
 * keeps the other windows' places in Shogi.INI and gives the flow, which is handed the window
 * itself, its timers, windows, sounds and settings. attachForms must be called after construction:
 * it starts the one-shot timer that lays the windows out and first shows the view.
 */
#include "windows/Unit1.h"

#include "game/Notation.h"
#include "game/Nyuugyoku.h"
#include "game/Translation.h"
#include "play/RuleDisplays.h"
#include "records/RecordFiles.h"
#include "view/Camera.h"
#include "view/SceneSetup.h"
#include "view/SceneView.h"
#include "windows/EngineChooser.h"
#include "windows/Language.h"
#include "windows/ThinkingWindow.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

namespace kesuramo {
namespace {

// Indexed by timer number; index 0 is unused. Timer::Answer is timer 2 and ticks every 900 ms.
// Timer::Animation is timer 5 and ticks every 20 ms. Timer 6 waits 500 ms before its single tick.
constexpr int TIMER_INTERVALS[7] = {0, 5000, 900, 1000, 1500, 20, 500};

// Timer1..Timer5, by what each one times.
int timerNumber(Timer timer) {
    switch (timer) {
    case Timer::Handshake:
        return 1;
    case Timer::Answer:
        return 2;
    case Timer::Clock:
        return 3;
    case Timer::Sign:
        return 4;
    case Timer::Animation:
        // Animation falls through to the number after the switch.
        break;
    }
    return 5;
}

// TForm2..TForm5, in the order Shogi.INI keeps their places.
constexpr GameWindow FORMS[] = {GameWindow::Environment, GameWindow::Commands, GameWindow::Settings,
                                GameWindow::Operation};

MouseButton mouseButtonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return MouseButton::Left;
    if (button == Qt::RightButton) return MouseButton::Right;
    // Any button other than left and right counts as the middle one.
    return MouseButton::Middle;
}

std::optional<Vec3> toVec3(std::optional<Vec3d> p) {
    // A pick that hit nothing stays empty for the flow.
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
        // Returning false lets the view handle its own resize as well.
        return false;
    }

  private:
    QWidget* view_;
    std::vector<QWidget*> panels_;
};

// A window restored onto no screen at all comes back onto the nearest one.
void keepOnScreen(QWidget& window) {
    const QRect frame(window.pos(), window.frameSize());
    QScreen* nearest = nullptr;
    int nearestDistance = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // A window that overlaps any screen's usable area is left exactly where it is.
        if (area.intersects(frame)) return;
        const int distance = (area.center() - frame.center()).manhattanLength();
        if (!nearest || distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    if (!nearest) return;
    const QRect area = nearest->availableGeometry();
    // The std::max keeps the clamp range valid for a window larger than the screen. A window 2000
    // wide on a screen spanning 0 to 1919 gives max(0, -81) = 0, so it moves to x = 0.
    window.move(std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() - frame.width())),
                std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
}

} // namespace

TForm1::TForm1(const ProgramFolders& folders)
    : folders_(folders), assets_(folders.data), flow_(game_, scene_, *this) {
    setWindowTitle(tr("Kesuramo将棋"));
    resize(1024, 765);
    // Made before buildPanels, because the panels are children of the view.
    GLSceneViewer1 = new SceneView(scene_);
    setCentralWidget(GLSceneViewer1);
    buildPanels();
    buildTimers();
    thinkingWindow_ = new ThinkingWindow(flow_.thinking(), game_, this);
    connect(thinkingWindow_, &ThinkingWindow::hintRequested, this,
            [this] { forward([&] { flow_.Hint(); }); });
    placeStartObjects(scene_);
    sound_ = std::make_unique<SoundManager>(
        folders.data, [this](const std::string& message) { game_.records.receivedLog.push_back(message); });
    // Kept hidden until Timer6Timer has restored the layout and materials.
    GLSceneViewer1->hide();
    AssetProblems problems = BanLoad(scene_, assets_);
    const AssetProblems komaProblems = KomaLoad(scene_, game_, assets_);
    problems.insert(problems.end(), komaProblems.begin(), komaProblems.end());
    // Board and piece load problems are reported together in one deferred warning.
    reportProblems(problems);
    setWindowState(Qt::WindowMaximized);

    connect(GLSceneViewer1, &SceneView::mouseDown, this, [this](Qt::MouseButton button, QPointF at) {
        forward([&] { flow_.mouseDown(mouseButtonOf(button), toVec3(GLSceneViewer1->pick(at))); });
    });
    connect(GLSceneViewer1, &SceneView::mouseMove, this, [this](QPointF at) {
        // Only while a piece is held, and without forward: the records window is not refreshed on
        // every mouse movement.
        if (game_.TaikyokuJoutai == JOUTAI_PIECE_HELD) flow_.mouseMove(toVec3(GLSceneViewer1->pick(at)));
    });
    connect(GLSceneViewer1, &SceneView::renderingFailed, this,
            [this](const QString& problem) { QMessageBox::warning(this, windowTitle(), problem); });
}

TForm1::~TForm1() {
    // The flow is shut down first, while the window and everything it reaches still exist.
    flow_.shutDown();
    delete thinkingWindow_; // it reads the game and the thinking, which go before the window's children
    // The view draws the scene: it goes before the scene does, not with the window's children.
    delete GLSceneViewer1;
}

void TForm1::buildPanels() {
    Panel1 = new QWidget(GLSceneViewer1);
    Panel1->setFixedSize(169, 41);
    Panel1->setAutoFillBackground(true);
    auto* promote = new QPushButton(tr("成る"), Panel1);
    auto* stay = new QPushButton(tr("成らず"), Panel1);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(promote);
    row->addWidget(stay);
    connect(promote, &QPushButton::clicked, this, [this] { forward([&] { flow_.promotionAnswer(true); }); });
    connect(stay, &QPushButton::clicked, this, [this] { forward([&] { flow_.promotionAnswer(false); }); });

    Panel2 = new QPushButton(GLSceneViewer1);
    Panel2->setFixedSize(169, 41);
    connect(Panel2, &QPushButton::clicked, this, [this] { forward([&] { flow_.Panel2Click(); }); });

    // Parented to the main window rather than the view, at a fixed place that applyLayout later
    // moves.
    Panel3 = new QWidget(this);
    Panel3->setGeometry(825, 0, 190, 285);

    for (QWidget* panel : {Panel1, static_cast<QWidget*>(Panel2), Panel3}) panel->hide();
    // The view is given its design size so the first centring has a size to work from;
    // CentreOnResize handles every later resize.
    GLSceneViewer1->resize(1015, 736);
    centrePanelOver(*Panel1, *GLSceneViewer1);
    centrePanelOver(*Panel2, *GLSceneViewer1);
    new CentreOnResize(GLSceneViewer1, {Panel1, Panel2});
}

void TForm1::buildTimers() {
    for (int n = 1; n <= 6; ++n) {
        // Stored at indices 1 to 6, matching Timer1 to Timer6; index 0 is never filled.
        timers_[n] = new QTimer(this);
        timers_[n]->setInterval(TIMER_INTERVALS[n]);
    }
    connect(timers_[1], &QTimer::timeout, this, [this] { forward([&] { flow_.Timer1Timer(); }); });
    connect(timers_[2], &QTimer::timeout, this, [this] { forward([&] { flow_.Timer2Timer(); }); });
    connect(timers_[3], &QTimer::timeout, this, [this] { forward([&] { flow_.Timer3Timer(); }); });
    connect(timers_[4], &QTimer::timeout, this, [this] { forward([&] { flow_.Timer4Timer(); }); });
    connect(timers_[5], &QTimer::timeout, this, [this] { forward([&] { flow_.Timer5Timer(); }); });
    // Timer 6 is handled by the window itself, not by the flow.
    connect(timers_[6], &QTimer::timeout, this, &TForm1::Timer6Timer);
}

bool TForm1::legalSquaresMarked() const {
    // False until attachForms has supplied the environment window.
    return form2_ && form2_->legalSquaresMarked();
}

AnimationSpeed TForm1::animationSpeed() const {
    return form2_ ? form2_->animationSpeed() : AnimationSpeed::Normal;
}

void TForm1::attachForms(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5) {
    form2_ = form2;
    form3_ = form3;
    form4_ = form4;
    form5_ = form5;
    // The records window shows the current records from the moment it is attached.
    form3_->showRecords(game_.records);
    connectForms();
    // Above the main window for the window manager, also while the main window is disabled.
    winId();
    for (GameWindow formWindow : FORMS) {
        QWidget* window = form(formWindow);
        // winId makes each window native, so windowHandle is not null when the transient parent is
        // set.
        window->winId();
        window->windowHandle()->setTransientParent(windowHandle());
    }
    // Its first tick reaches into every window: it starts once they all exist.
    timers_[6]->start();
}

void TForm1::connectForms() {
    connect(form2_, &TForm2::Button20Clicked, this, [this] {
        // The sound levels follow the environment window's track bars before the flow hears that
        // the window closed; focus then returns to the board.
        sound_->kankyou().okClicked(form2_->trackBar1Position(), form2_->trackBar2Position());
        forward([&] { flow_.environmentClosed(); });
        activateWindow();
    });
    connect(form3_, &TForm3::Button1Click, this,
            [this] { forward([&] { game_.records.receivedLog = KoukaHyouji(game_); }); });
    connect(form3_, &TForm3::Button4Click, this,
            [this] { forward([&] { game_.records.receivedLog = TegomaHyouji(game_); }); });
    connect(form3_, &TForm3::Button5Click, this,
            [this] { forward([&] { game_.records.receivedLog = KomabanHyouji(game_); }); });
    connect(form3_, &TForm3::Button2Click, this, [this] {
        forward([&] { flow_.KomaTest(); });
        activateWindow();
    });
    connect(form3_, &TForm3::Button3Click, this, [this] { forward([&] { flow_.EngineEnd(); }); });
    connect(form4_, &TForm4::startRequested, this, [this] { forward([&] { flow_.Kaishi(); }); });
    connect(form4_, &TForm4::closed, this, [this] {
        forward([&] { flow_.settingsClosed(); });
        activateWindow();
    });
    connect(form5_, &TForm5::Button1Click, this, [this] { forward([&] { flow_.Modoru(); }); });
    connect(form5_, &TForm5::Button2Click, this, [this] { forward([&] { flow_.Susumu(); }); });
    connect(form5_, &TForm5::Button3Click, this, [this] {
        // A loaded record plays on against the engine of 対局設定, which the player cannot reach
        // from here: the first one listed when none was chosen.
        if (!game_.EngineKidou) form4_->chooseEngineIfNone();
        forward([&] { flow_.Zokkou(); });
        activateWindow();
    });
    connect(form5_, &TForm5::Button4Click, this, [this] { forward([&] { flow_.Touryou(); }); });
    connect(form5_, &TForm5::Button5Click, this, [this] { forward([&] { flow_.Sengen(); }); });
    connect(form5_, &TForm5::Button6Click, this, &TForm1::askSaveRecord);
    connect(form5_, &TForm5::Button7Click, this, &TForm1::askOpenRecord);
    addRecordShortcuts(this);
    addRecordShortcuts(form5_);
}

// The record keys work in the main window and in 対局操作, which is the only one enabled while a
// game waits there.
void TForm1::addRecordShortcuts(QWidget* window) {
    const auto key = [&](QKeySequence sequence, auto act) {
        // Each shortcut is owned by the given window and fires only while that window is active.
        connect(new QShortcut(sequence, window), &QShortcut::activated, this, act);
    };
    key(QKeySequence::Save, &TForm1::askSaveRecord);
    key(QKeySequence::Open, &TForm1::askOpenRecord);
    key(QKeySequence::Copy, &TForm1::copyRecord);
    // Copies the current position as SFEN.
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TForm1::copyPosition);
    key(QKeySequence::Paste, &TForm1::pasteRecord);
}

namespace {

QString recordFilter() {
    return TForm1::tr("棋譜 (*.kifu *.kif *.csa *.sfen *.usi)");
}

std::string pathBytes(const QString& path) {
    // Uses the local file-name encoding, the inverse of the QFile::decodeName the dialogs start
    // from.
    return QFile::encodeName(path).toStdString();
}

QString fromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Before the first game no position is set out: there is nothing to save or copy.
bool TForm1::gameOnBoard() const {
    return !game_.records.moveRecord.empty();
}

// Messages and dialogs go over the window the player is using: the main window, or 対局操作 while
// the main window waits behind it.
QWidget* TForm1::windowInUse() {
    // Before attachForms there is no operation window, so the main window is used.
    return isEnabled() || !form5_ ? static_cast<QWidget*>(this) : form5_;
}

void TForm1::askSaveRecord() {
    if (!gameOnBoard()) return;
    const Record record = flow_.record();
    // The suggested name carries the engine's name: the side the CPU plays, sente or gote. It uses
    // the game's start time, or the present time when none is recorded.
    const std::string opponent = game_.CpuTeban == SENTE ? record.senteName : record.goteName;
    const std::string name =
        autosaveName(record.startTime.empty() ? recordTime(std::time(nullptr)) : record.startTime, opponent);
    makeRecordsFolder();
    const QString path =
        QFileDialog::getSaveFileName(windowInUse(), tr("棋譜保存"),
                                     QFile::decodeName((folders_.records() / name).c_str()), recordFilter());
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) saveRecordFile(pathBytes(path));
}

// The dialogs open in the records folder, also before the first game was saved there.
void TForm1::makeRecordsFolder() const {
    // Errors are ignored; the dialog then opens wherever it falls back to.
    std::error_code ignored;
    std::filesystem::create_directories(folders_.records(), ignored);
}

void TForm1::askOpenRecord() {
    makeRecordsFolder();
    const QString path = QFileDialog::getOpenFileName(
        windowInUse(), tr("棋譜読込"), QFile::decodeName(folders_.records().c_str()), recordFilter());
    if (!path.isEmpty()) openRecordFile(pathBytes(path));
}

QString TForm1::saveRecordFile(const std::string& path) {
    const std::string problem = writeRecordFile(path, flow_.record());
    // Success returns an empty message. A failure shows a deferred warning and also returns the
    // text to the caller.
    if (problem.empty()) return {};
    const QString message = tr("棋譜を保存できませんでした。\n%1").arg(QFile::decodeName(problem.c_str()));
    warnLater(message, windowInUse());
    return message;
}

QString TForm1::openRecordFile(const std::string& path) {
    return loadRecordReading(readRecordFile(path));
}

void TForm1::openRecordLater(const std::string& path) {
    // Deferred to the event loop; the path is copied into the lambda, so the caller's string may
    // go.
    QTimer::singleShot(0, this, [this, path] { openRecordFile(path); });
}

QString TForm1::loadRecordReading(const RecordReading& reading) {
    std::string problem = reading.error;
    // When the reading produced a record, the flow's load result replaces the reading's own error.
    // A reading with no record keeps its error.
    if (reading.record) forward([&] { problem = flow_.loadRecord(*reading.record); });
    if (problem.empty()) return {};
    const QString message = tr("棋譜を読み込めませんでした。\n%1").arg(fromBytes(problem));
    warnLater(message, windowInUse());
    return message;
}

void TForm1::copyRecord() {
    if (!gameOnBoard()) return;
    // A formatting problem is dropped; the clipboard gets whatever bytes were produced.
    std::string ignored;
    QGuiApplication::clipboard()->setText(
        fromBytes(recordBytes(flow_.record(), RecordFormat::KIFU, ignored)));
}

void TForm1::copyPosition() {
    if (!gameOnBoard()) return;
    QGuiApplication::clipboard()->setText(fromBytes(fullSfen(game_)));
}

QString TForm1::pasteRecord() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    // The clipboard text is read as UTF-8 and named "クリップボード" in any problem message.
    return loadRecordReading(readRecordText({text.constData(), static_cast<size_t>(text.size())},
                                            tr("クリップボード").toStdString()));
}

// Every event ends with the command information window brought up to date.
void TForm1::forward(auto&& event) {
    event();
    // Before attachForms there is no records window, and only the event runs.
    if (form3_) form3_->showRecords(game_.records);
}

void TForm1::Timer6Timer() {
    // Without the file every window takes its design place, so none is saved at 0/0.
    applyLayout(readLayout(folders_.config / "Shogi.INI"));
    // The sound takes the track-bar positions just restored, before anything plays.
    sound_->kankyou().applyTrackBars(form2_->trackBar1Position(), form2_->trackBar2Position());
    // Applies each of the four material groups in turn through the environment window.
    for (int group = 1; group <= 4; ++group) {
        form2_->MaterialNo = group;
        form2_->MaterialSet();
    }
    GLSceneViewer1->show();
    // Stopped on its first tick, so this runs once per attachForms.
    timers_[6]->stop();
}

QWidget* TForm1::form(GameWindow window) const {
    switch (window) {
    case GameWindow::Environment:
        return form2_;
    case GameWindow::Commands:
        return form3_;
    case GameWindow::Settings:
        return form4_;
    case GameWindow::Operation:
        break;
    }
    return form5_;
}

void TForm1::applyLayout(const WindowLayout& layout) {
    // The layout holds y before x: entries 0 and 1 are Panel3. Each window in FORMS then takes the
    // next pair, so Commands (n = 1) reads y from entry 4 and x from entry 5.
    Panel3->move(layout[1], layout[0]);
    for (size_t n = 0; n < std::size(FORMS); ++n) {
        QWidget* window = form(FORMS[n]);
        const size_t top = 2 * (n + 1);
        window->move(layout[top + 1], layout[top]);
        keepOnScreen(*window);
    }
}

WindowLayout TForm1::currentLayout() const {
    // The same order applyLayout reads. keepOnScreen is not applied here, so the positions are
    // saved as they stand.
    WindowLayout layout{};
    layout[0] = Panel3->y();
    layout[1] = Panel3->x();
    for (size_t n = 0; n < std::size(FORMS); ++n) {
        const size_t top = 2 * (n + 1);
        layout[top] = form(FORMS[n])->y();
        layout[top + 1] = form(FORMS[n])->x();
    }
    return layout;
}

void TForm1::FormClose() {
    const std::filesystem::path& config = folders_.config;
    QStringList problems;
    // All three files are attempted even if an earlier one fails, and the problems are collected.
    for (const std::string& problem : {writeLayout(config / "Shogi.INI", currentLayout()),
                                       writeTaikyoku(config / "Taikyoku.INI", form4_->texts()),
                                       writeKankyou(config / "kankyou.INI", form2_->kankyouSettings())})
        if (!problem.empty()) problems << QString::fromStdString(problem);
    flow_.shutDown();
    // The warning comes after the flow has shut down and lists every file that could not be
    // written.
    if (!problems.isEmpty())
        QMessageBox::warning(this, tr("Kesuramo将棋"),
                             tr("設定を保存できませんでした。\n%1").arg(problems.join(QLatin1Char('\n'))));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A close may arrive more than once; settings are saved and windows hidden only the first
    // time, but each close is accepted.
    if (!closing_) {
        closing_ = true;
        FormClose();
        for (GameWindow window : FORMS) form(window)->hide();
        thinkingWindow_->hide();
    }
    event->accept();
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
    // Keys are handled on release: S shows the command information window, H asks for a hint and T
    // brings up the thinking window.
    if (event->key() == Qt::Key_S) showWindow(GameWindow::Commands);
    if (event->key() == Qt::Key_H) forward([&] { flow_.Hint(); });
    if (event->key() == Qt::Key_T) {
        thinkingWindow_->show();
        thinkingWindow_->raise();
    }
    QMainWindow::keyReleaseEvent(event);
}

QTimer& TForm1::timer(Timer which) {
    return *timers_[timerNumber(which)];
}

void TForm1::setTimerEnabled(Timer which, bool enabled) {
    QTimer& qtimer = timer(which);
    // Enabling a running timer leaves it alone: QTimer::start would restart its interval from
    // zero.
    if (!enabled)
        qtimer.stop();
    else if (!qtimer.isActive())
        qtimer.start();
}

void TForm1::setMainWindowEnabled(bool enabled) {
    setEnabled(enabled);
    // When re-enabled, the main window comes back to the front and takes the focus.
    if (enabled) {
        raise();
        activateWindow();
    }
}

void TForm1::showWindow(GameWindow which) {
    QWidget* window = form(which);
    // The command and operation windows get their content refreshed before they appear.
    if (which == GameWindow::Commands) form3_->showRecords(game_.records);
    if (which == GameWindow::Operation)
        form5_->showPoints(sengenPoints(game_, SENTE), sengenPoints(game_, GOTE));
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::hideWindow(GameWindow window) {
    form(window)->hide();
}

void TForm1::setContinueEnabled(bool enabled) {
    form5_->Button3->setEnabled(enabled);
}

void TForm1::askPromotion() {
    Panel1->show();
    Panel1->raise();
}

void TForm1::showStatus(const std::string& utf8) {
    Panel2->setText(QString::fromStdString(utf8));
}

void TForm1::setStatusVisible(bool visible) {
    Panel2->setVisible(visible);
    if (visible) Panel2->raise();
}

void TForm1::setTitle(const std::string& utf8) {
    setWindowTitle(QString::fromStdString(utf8));
}

void TForm1::followCamera() {
    const CameraView camera = cameraView(scene_, GLSceneViewer1->width(), GLSceneViewer1->height());
    const auto vec = [](Vec3d v) { return SoundVec3{float(v.x), float(v.y), float(v.z)}; };
    sound_->moveListener(vec(camera.eye), vec({-camera.back.x, -camera.back.y, -camera.back.z}),
                         vec(camera.up));
}

void TForm1::playEffect(const std::string& wav) {
    followCamera();
    sound_->playEffect(wav);
}

void TForm1::playCountdown(const std::string& wav) {
    if (!form2_->countdownOn()) return;
    followCamera();
    sound_->playCountdown(wav, float(form2_->countdownVolume()) / 10.0f);
}

void TForm1::kankyouStep() {
    followCamera();
    sound_->kankyou().step(form2_->trackBar1Position());
}

void TForm1::showSign(const std::string& picture, double width, double height) {
    for (const AssetProblem& problem :
         showSignPicture(scene_, assets_, signPictureFor(picture), float(width), float(height)))
        game_.records.receivedLog.push_back(problem.message());
}

void TForm1::hideSign() {
    scene_.hideSign();
}

void TForm1::loadStartPreset(int humanSide) {
    form2_->loadPreset(form2_->startPreset(humanSide));
}

GameSettings TForm1::settings() const {
    // Without the settings window, the last settings read are returned unchanged.
    if (!form4_) return lastSettings_;
    // Only a valid time control updates the engine, side, time, options, strength and handicap
    // together. An invalid time control keeps all of them as before, while the move limit below is
    // still taken.
    if (const std::optional<TimeControl> time = form4_->timeControl()) {
        lastSettings_.enginePath = form4_->engineFile();
        lastSettings_.timeFieldOrder = form4_->timeFieldOrder();
        // The window's side index is 0-based while the stored side is 1-based: index 0 becomes 1.
        lastSettings_.humanSide = static_cast<uint8_t>(form4_->humanSide() + 1);
        lastSettings_.humanMinutes = time->humanMinutes;
        lastSettings_.humanByoyomiSeconds = time->humanSeconds;
        lastSettings_.cpuMinutes = time->cpuMinutes;
        lastSettings_.cpuByoyomiSeconds = time->cpuSeconds;
        lastSettings_.engineOptions = form4_->engineChooser()->chosenOptions(lastSettings_.enginePath);
        lastSettings_.strength = form4_->engineChooser()->strength(lastSettings_.enginePath);
        lastSettings_.handicap = form4_->handicap();
    }
    if (const std::optional<int> maxMoves = form4_->maxMoves()) lastSettings_.maxMoves = *maxMoves;
    return lastSettings_;
}

void TForm1::engineIdentified(const std::string& enginePath, const EngineIdentity& identity) {
    if (form4_) form4_->engineChooser()->engineIdentified(enginePath, identity);
}

void TForm1::reportProblems(const AssetProblems& problems) {
    if (problems.empty()) return;
    QStringList lines;
    for (const AssetProblem& problem : problems) lines << QString::fromStdString(problem.message());
    warnLater(lines.join(QLatin1Char('\n')));
}

// No nested event loop: a warning raised while the windows are being made would otherwise let
// timers run into windows that do not exist yet.
void TForm1::warnLater(const QString& problem, QWidget* over) {
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Kesuramo将棋"), problem, QMessageBox::Ok,
                                over ? over : this);
    // The box deletes itself when closed, and open() shows it without a nested event loop. Using
    // the box as the timer's context means the call is dropped if the box is gone before the event
    // loop runs.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, box, [box] { box->open(); });
}

} // namespace kesuramo
