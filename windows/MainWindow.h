#pragma once
// MainWindow, the main window: the 3-D view with the promotion panel and the status panel over it,
// the timers, the watch on the engine's output, and the window title with the clocks. Its handlers
// pass events on to the game flow and carry out what the flow asks of the windows.

#include "folders/ProgramFolders.h"
#include "play/GameFlow.h"
#include "play/SettingsFiles.h"
#include "records/Record.h"
#include "sound/SoundManager.h"
#include "study/Book.h"
#include "view/Assets.h"
#include "view/Scene.h"
#include "windows/AnalysisWindow.h"
#include "windows/RecordAnalysisWindow.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QPushButton;
class QSocketNotifier;

namespace kesuramo {

class SceneView;
class CameraMouse;
class EnvironmentDialog;
class CommandWindow;
class GameSettingsDialog;
class GameControlWindow;
class LineBoard;
class NetworkGameWindow;
class SeriesBoard;
class SeriesWindow;
class RecordWindow;
class ThinkingWindow;
class PositionEditorWindow;

class MainWindow : public QMainWindow, private FlowHost {
    Q_OBJECT
  public:
    // build: the scene, the sounds and the pieces are loaded.
    explicit MainWindow(const ProgramFolders& folders);
    ~MainWindow() override;

    Scene& scene() { return scene_; }
    const AssetFolder& assets() const { return assets_; }
    Game& game() { return game_; }
    const BoardModel& board() const { return board_; }
    GameFlow& flow() { return flow_; }
    SceneView* view() const { return sceneView_; }
    CameraMouse* cameraMouse() const { return cameraMouse_; }
    QTimer& timer(Timer which);
    QTimer& windowTimer() { return *windowTimer_; }
    QWidget* promotionPanel() const { return promotionPanel_; }
    QPushButton* statusPanel() const { return statusPanel_; }
    // The engine's thinking and the evaluation graph; the T key shows it.
    ThinkingWindow* thinkingWindow() const { return thinkingWindow_; }
    AnalysisWindow* analysisWindow() const { return analysisWindow_; }
    // 検討: the K key, in the main window and in 対局操作.
    void showAnalysisWindow();
    // 棋譜解析, made when 検討's button first opens it.
    void openRecordAnalysisWindow();
    RecordAnalysisWindow* recordAnalysisWindow() const { return recordAnalysisWindow_; }
    // A line of 検討 or 詰み探索 played out on the board in place of the game.
    const LineBoard& lineBoard() const { return *lineBoard_; }
    // The record with its variations and comments; the R key and the menu show it.
    RecordWindow* recordWindow() const { return recordWindow_; }

    // The other four windows, created after this one; the window tick starts here.
    void attachWindows(EnvironmentDialog* environment, CommandWindow* commands, GameSettingsDialog* settings,
                       GameControlWindow* control);

    // One tick of the window timer (500 ms): window positions, ambience, looks, and the view shown.
    void windowTick();
    // A warning shown once the event loop runs, without waiting for it to be closed.
    // `over` the window it belongs to, the main window when none is given.
    void warnLater(const QString& problem, QWidget* over = nullptr);
    // closeDown: the three settings files, and the engine ended.
    void closeDown();

    // 棋譜読込 of a file (path as the file system's bytes): the game shows it, or a message box
    // names the file, the line and the reason and the game stays as it was. Returns that message,
    // empty on success.
    QString openRecordFile(const std::string& path);
    // The same once the event loop runs: for a file named on the command line.
    void openRecordLater(const std::string& path);
    // 棋譜保存 into a file, the format by its extension; returns the message shown, empty on success.
    QString saveRecordFile(const std::string& path);
    // Ctrl+C and Ctrl+Shift+C: the record as KIF text and the position shown as SFEN, to the
    // clipboard; Ctrl+V reads a record of any format from it.
    void copyRecord();
    void copyPosition();
    QString pasteRecord();
    // 画像: the view as a PNG file, `scale` times the view's pixels; the message shown, empty on
    // success. Ctrl+Shift+P asks for the size and the file; the view copies to the clipboard at
    // its own size.
    QString savePicture(const QString& path, int scale);
    void copyPicture();

    // 連続対局: the window of a series between two engines, made when first opened, and the
    // series' games on the board while the player has none there.
    void openSeriesWindow();
    SeriesWindow* seriesWindow() const { return seriesWindow_.get(); }
    const SeriesBoard& seriesBoard() const { return *seriesBoard_; }

    // ネットワーク対局: the login on a CSA server, made when first opened.
    void openNetworkWindow();
    NetworkGameWindow* networkWindow() const { return networkWindow_.get(); }
    // 局面編集: not while a game or a series runs on the board. The board shows every edit; 完了
    // loads the position as a pasted SFEN is loaded, 取消 shows the board as it was.
    void openPositionEditor();
    PositionEditorWindow* positionEditor() const { return positionEditor_; }

    // The records 最近の棋譜 offers, newest first.
    const std::vector<std::string>& recentRecords() const { return recentRecords_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A record file dropped on the window opens as 棋譜読込 opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // FlowHost
    void setTimerEnabled(Timer which, bool enabled) override;
    void setSignTimerInterval(int ms) override { timer(Timer::Sign).setInterval(ms); }
    void setMainWindowEnabled(bool enabled) override;
    void showWindow(GameWindow window) override;
    void hideWindow(GameWindow window) override;
    void setContinueEnabled(bool enabled) override;
    void askPromotion() override;
    void withdrawPromotionQuestion() override { promotionPanel_->hide(); }
    void showStatus(const std::string& utf8) override;
    void setStatusVisible(bool visible) override;
    void setTitle(const std::string& utf8) override;
    void playEffect(const std::string& wav) override;
    void playCountdown(const std::string& wav) override;
    void showSign(const std::string& picture, double width, double height) override;
    void hideSign() override;
    void loadStartPreset(int humanSide) override;
    void ambienceStep() override;
    GameSettings settings() const override;
    void engineIdentified(const std::string& enginePath, const EngineIdentity& identity) override;
    std::filesystem::path recordsFolder() const override { return folders_.records(); }
    OpeningMoves openingMoves() override;
    const Book* chosenBook();
    void showBookMoves();
    void showHint(Vec3 from, Vec3 to) override;
    void hideHint() override;
    bool legalSquaresMarked() const override;
    AnimationSpeed animationSpeed() const override;
    void showLegalSquares(const std::vector<Vec3>& centres) override { scene_.showLegalMarks(centres); }
    void hideLegalSquares() override { scene_.hideLegalMarks(); }
    void remoteGameEnded(const std::string& words) override;

    QWidget* form(GameWindow window) const;
    void buildPanels();
    void buildTimers();
    void connectWindows();
    void keepAbove(QWidget* window);
    void showThinkingWindow();
    void buildRecordWindow();
    void showRecordWindow();
    std::array<QWidget*, 5> placedWindows() const;
    void addRecordShortcuts(QWidget* window);
    QWidget* windowInUse();
    bool gameOnBoard() const;
    void makeRecordsFolder() const;
    void askSaveRecord();
    void askOpenRecord();
    void buildPictureMenu();
    void askSavePicture();
    QString loadRecordReading(const RecordReading& reading);
    void rememberRecord(const std::string& path, bool readable);
    void forward(auto&& event);
    void watchEngineOutput(int outputFd, int errorFd) override;
    void watch(QSocketNotifier*& notifier, int fd);
    void reportProblems(const AssetProblems& problems);
    void buildAnalysisWindow();
    ShownPosition shownPosition() const;
    void showAnalysisArrows(const std::vector<AnalysisLine>& lines, const Position& position);
    std::optional<Record> recordToAnalyse() const;
    void writeAnalysis(const MoveJudgement& judgement);
    void followCamera();
    void connectCameraMouse();
    void applyLayout(const WindowLayout& layout);
    void buildPositionEditor();
    bool editing() const;
    void placeBesideBoard(QWidget& window) const;
    void showEditedPosition();
    void endEditing();
    WindowLayout currentLayout() const;

    ProgramFolders folders_;
    std::vector<std::string> recentRecords_;
    Game game_;
    BoardModel board_;
    Scene scene_;
    AssetFolder assets_;
    std::unique_ptr<SoundManager> sound_;
    GameFlow flow_;
    SceneView* sceneView_ = nullptr;
    CameraMouse* cameraMouse_ = nullptr;
    QWidget* promotionPanel_ = nullptr;
    QPushButton* statusPanel_ = nullptr;
    QWidget* layoutPanel_ = nullptr;
    std::array<QTimer*, 4> timers_{}; // by enum class Timer
    // The engine's standard output and error while the game waits for something from it.
    QSocketNotifier* outputNotifier_ = nullptr;
    QSocketNotifier* errorNotifier_ = nullptr;
    QTimer* windowTimer_ = nullptr;
    EnvironmentDialog* environment_ = nullptr;
    CommandWindow* commandWindow_ = nullptr;
    GameSettingsDialog* settingsDialog_ = nullptr;
    GameControlWindow* controlWindow_ = nullptr;
    ThinkingWindow* thinkingWindow_ = nullptr;
    AnalysisWindow* analysisWindow_ = nullptr;
    RecordAnalysisWindow* recordAnalysisWindow_ = nullptr;
    std::unique_ptr<LineBoard> lineBoard_;
    PositionEditorWindow* positionEditor_ = nullptr;
    BoardModel boardBeforeEdit_; // what 取消 of 局面編集 shows again
    bool enabledBeforeEdit_ = true;
    // The opening book 環境設定 chose, opened when a game first wants it, and the state of the
    // generator that picks its moves.
    Book book_;
    std::string bookFile_;
    uint64_t bookPicks_ = 0;
    // The book and the position whose book moves 検討 and 思考 show.
    std::pair<std::string, uint64_t> bookMovesShownFor_;
    RecordWindow* recordWindow_ = nullptr;
    // The settings window as last read with whole numbers in every time field.
    mutable GameSettings lastSettings_;
    bool closing_ = false;
    std::unique_ptr<SeriesBoard> seriesBoard_;
    // Its session is the network game's: the game on the board ends before it goes.
    std::unique_ptr<NetworkGameWindow> networkWindow_;
    // Last, so that it goes first: its series is broken off before the scene goes.
    std::unique_ptr<SeriesWindow> seriesWindow_;
};

} // namespace kesuramo
