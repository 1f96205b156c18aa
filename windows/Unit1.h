#pragma once
// TForm1, the main window: the 3-D view with the promotion panel and the status panel over it,
// the six timers, and the window title with the clocks. Its handlers pass events on to the game
// flow and carry out what the flow asks of the windows.

#include "folders/ProgramFolders.h"
#include "play/GameFlow.h"
#include "play/SettingsFiles.h"
#include "records/Record.h"
#include "sound/SoundManager.h"
#include "view/Assets.h"
#include "view/Scene.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <filesystem>
#include <memory>

class QPushButton;

namespace kesuramo {

class SceneView;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class ThinkingWindow;

class TForm1 : public QMainWindow, private FlowHost {
    Q_OBJECT
  public:
    // FormCreate: the scene, the sounds and the pieces are loaded.
    explicit TForm1(const ProgramFolders& folders);
    ~TForm1() override;

    Scene& scene() { return scene_; }
    const AssetFolder& assets() const { return assets_; }
    Game& game() { return game_; }
    GameFlow& flow() { return flow_; }
    SceneView* view() const { return GLSceneViewer1; }
    QTimer& timer(int number) { return *timers_[number]; }
    QTimer& timer(Timer which);
    QWidget* panel1() const { return Panel1; }
    QPushButton* panel2() const { return Panel2; }
    // The engine's thinking and the evaluation graph; the T key shows it.
    ThinkingWindow* thinkingWindow() const { return thinkingWindow_; }

    // The other four windows, created after this one; Timer6 starts here.
    void attachForms(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5);

    // One tick of Timer6: window positions, ambience, looks, and the view shown.
    void Timer6Timer();
    // A warning shown once the event loop runs, without waiting for it to be closed.
    // `over` the window it belongs to, the main window when none is given.
    void warnLater(const QString& problem, QWidget* over = nullptr);
    // FormClose: the three settings files, and the engine ended.
    void FormClose();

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

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    // FlowHost
    void setTimerEnabled(Timer which, bool enabled) override;
    void setSignTimerInterval(int ms) override { timer(Timer::Sign).setInterval(ms); }
    void setMainWindowEnabled(bool enabled) override;
    void showWindow(GameWindow window) override;
    void hideWindow(GameWindow window) override;
    void setContinueEnabled(bool enabled) override;
    void askPromotion() override;
    void withdrawPromotionQuestion() override { Panel1->hide(); }
    void showStatus(const std::string& utf8) override;
    void setStatusVisible(bool visible) override;
    void setTitle(const std::string& utf8) override;
    void playEffect(const std::string& wav) override;
    void playCountdown(const std::string& wav) override;
    void showSign(const std::string& picture, double width, double height) override;
    void hideSign() override;
    void loadStartPreset(int humanSide) override;
    void kankyouStep() override;
    GameSettings settings() const override;
    void engineIdentified(const std::string& enginePath, const EngineIdentity& identity) override;
    std::filesystem::path recordsFolder() const override { return folders_.records(); }
    void showHint(Vec3 from, Vec3 to) override { scene_.showHint(from, to); }
    void hideHint() override { scene_.hideHint(); }
    bool legalSquaresMarked() const override;
    AnimationSpeed animationSpeed() const override;
    void showLegalSquares(const std::vector<Vec3>& centres) override { scene_.showLegalMarks(centres); }
    void hideLegalSquares() override { scene_.hideLegalMarks(); }

    QWidget* form(GameWindow window) const;
    void buildPanels();
    void buildTimers();
    void connectForms();
    void addRecordShortcuts(QWidget* window);
    QWidget* windowInUse();
    bool gameOnBoard() const;
    void makeRecordsFolder() const;
    void askSaveRecord();
    void askOpenRecord();
    QString loadRecordReading(const RecordReading& reading);
    void forward(auto&& event);
    void reportProblems(const AssetProblems& problems);
    void followCamera();
    void applyLayout(const WindowLayout& layout);
    WindowLayout currentLayout() const;

    ProgramFolders folders_;
    Game game_;
    Scene scene_;
    AssetFolder assets_;
    std::unique_ptr<SoundManager> sound_;
    GameFlow flow_;
    SceneView* GLSceneViewer1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    std::array<QTimer*, 7> timers_{};
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
    TForm5* form5_ = nullptr;
    ThinkingWindow* thinkingWindow_ = nullptr;
    // The settings window as last read with whole numbers in every time field.
    mutable GameSettings lastSettings_;
    bool closing_ = false;
};

} // namespace kesuramo
