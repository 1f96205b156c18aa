#pragma once
// EnvironmentDialog "環境設定": the camera pad, distance and tilt columns, the four stored viewpoints and the
// choice of viewpoint for a game start, the looks of board, stands, pieces and floor, and the
// ambience volume and interval, the byoyomi countdown's switch and volume, the opening book. The camera and
// the looks act on the scene at once; the ambience settings take effect when OK is pressed, through the main
// window.

#include "play/GameFlow.h"
#include "play/SettingsFiles.h"
#include "view/Assets.h"
#include "view/CameraPresets.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kesuramo {

class EnvironmentDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows a problem to the user: an asset or settings file that could not be read or written.
    using ErrorReport = std::function<void(const QString& problem)>;

    // Creation reads kankyou.INI in configFolder and applies the saved looks at once, so the scene
    // must be built by then. Problems go to report, by default a message box.
    EnvironmentDialog(Scene& scene, const AssetFolder& assets, std::filesystem::path configFolder,
                      ErrorReport report = {}, QWidget* parent = nullptr);

    // The looks: applies the look chosen in a group (1 board, 2 stands, 3 pieces,
    // 4 floor) from that group's selected item. Start-up applies all four this way.
    void applyLook(int group);

    // The item chosen in a look group 1..4, -1 for none. Setting another index runs the group's click
    // handler, which applies the look; an index out of range selects the last item, or none below 0.
    int lookIndex(int group) const { return itemIndex_[group]; }
    void setLookIndex(int group, int index);

    // The viewpoint for a game start: sente's first or second, gote's first or second.
    bool sentePreset1() const;
    bool gotePreset1() const;
    void setSentePreset1(bool first);
    void setGotePreset1(bool first);
    // The preset a game start loads for the human's side.
    CameraPreset startPreset(int humanSide) const;
    // The camera glides to the preset, or jumps there when the pieces are not to move
    // (相手の駒の動き 動かさない) or it is there already.
    void loadPreset(CameraPreset preset);
    // One step of the glide, `elapsedMs` after it began; its timer calls it.
    void glideTick(double elapsedMs);
    bool gliding() const { return glide_.running(); }
    // The glide stops where it is: the mouse has taken the camera.
    void stopGlide();

    // ambienceVolumeSlider (ambience volume) and ambienceIntervalSlider (ambience interval), 0..10 each.
    int ambienceVolume() const;
    int ambienceInterval() const;
    void setAmbienceVolume(int position);
    void setAmbienceInterval(int position);

    // The board aids: the squares the held piece may go to marked (off by default), and how the
    // engine's piece moves (the glide by default).
    bool legalSquaresMarked() const;
    AnimationSpeed animationSpeed() const;
    void setLegalSquaresMarked(bool marked);
    void setAnimationSpeed(AnimationSpeed speed);
    // The byoyomi countdown: heard or not (countdownBox), and its volume (countdownVolumeSlider, 0..10).
    bool countdownOn() const;
    int countdownVolume() const;

    // The opening book (Config/Book.INI): read when the window is made, written by OK.
    BookSettings bookSettings() const;
    void setBookSettings(const BookSettings& settings);

    // Everything Config/kankyou.INI keeps, read from and applied to the controls in line order.
    EnvironmentSettings kankyouSettings() const;
    void applyKankyouSettings(const EnvironmentSettings& settings);

    // Loading the presets: sente 1, sente 2, gote 1, gote 2. The game start calls them too.
    void loadSente1() { loadPreset(CameraPreset::Sente1); }
    void loadSente2() { loadPreset(CameraPreset::Sente2); }
    void loadGote1() { loadPreset(CameraPreset::Gote1); }
    void loadGote2() { loadPreset(CameraPreset::Gote2); }
    // Saving them.
    void saveSente1() { savePreset(CameraPreset::Sente1); }
    void saveSente2() { savePreset(CameraPreset::Sente2); }
    void saveGote1() { savePreset(CameraPreset::Gote1); }
    void saveGote2() { savePreset(CameraPreset::Gote2); }
    // Reset.
    void resetCamera() { rig_.reset(); }
    // OK: hides the window, then tells the main window.
    void okClicked();
    // OK is the only way out: Escape and the window system's close do nothing.
    void reject() override {}

    CameraRig& cameraRig() { return rig_; }

    // The controls, for the main window's layout file and for tests.
    QPushButton* button(int number) const { return buttons_[number]; }
    QGroupBox* radioGroup(int number) const { return radioGroups_[number]; }
    QRadioButton* radioButton(int number) const { return radioButtons_[number]; }
    QSlider* ambienceVolumeSlider = nullptr;
    QSlider* ambienceIntervalSlider = nullptr;
    QCheckBox* countdownBox = nullptr;
    QSlider* countdownVolumeSlider = nullptr;

  signals:
    // OK was pressed and the window is hidden: the ambience takes the track bars' positions, the
    // main window is enabled again and the clock resumes if the human is to move.
    void closedWithOk();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    void buildMaterialGroups();
    void buildCameraPanel();
    void buildAmbience();
    void buildBoardAids();
    void buildCountdown();
    void buildBook();
    QPushButton* addButton(QWidget* parent, int number, const QString& caption, QRect place,
                           std::function<void()> action);
    void lookChosen(int group);
    void savePreset(CameraPreset preset);
    void report(const std::string& problem);
    void report(const AssetProblems& problems);

    Scene& scene_;
    const AssetFolder& assets_;
    std::filesystem::path configFolder_;
    CameraRig rig_;
    ErrorReport report_;
    QLineEdit* bookFile_ = nullptr;
    QCheckBox* engineOpensBox_ = nullptr;
    QGroupBox* radioGroups_[5] = {};
    QButtonGroup* radioItems_[5] = {};
    int itemIndex_[5] = {0, 0, 0, 0, 0};
    QPushButton* buttons_[28] = {};
    QRadioButton* radioButtons_[5] = {};
    QCheckBox* legalSquaresBox_ = nullptr;
    QComboBox* animationBox_ = nullptr;
    CameraGlide glide_;
    QTimer glideTimer_;
    QElapsedTimer glideClock_;
};

} // namespace kesuramo
