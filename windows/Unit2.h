#pragma once
// TForm2 "環境設定": the camera pad, distance and tilt columns, the four stored viewpoints and the
// choice of viewpoint for a game start, the looks of board, stands, pieces and floor, and the
// ambience volume and interval, the byoyomi countdown's switch and volume. The camera and the looks act on
// the scene at once; the ambience settings take effect when OK is pressed, through the main window.

#include "play/GameFlow.h"
#include "play/SettingsFiles.h"
#include "view/Assets.h"
#include "view/CameraPresets.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kesuramo {

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    // Shows a problem to the user: an asset or settings file that could not be read or written.
    using ErrorReport = std::function<void(const QString& problem)>;

    // Creation reads kankyou.INI in configFolder and applies the saved looks at once, so the scene
    // must be built by then. Problems go to report, by default a message box.
    TForm2(Scene& scene, const AssetFolder& assets, std::filesystem::path configFolder,
           ErrorReport report = {}, QWidget* parent = nullptr);

    // The looks: MaterialNo names the group MaterialSet applies (1 board, 2 stands, 3 pieces,
    // 4 floor) from that group's selected item. Start-up applies all four this way.
    int MaterialNo = 0;
    void MaterialSet();

    // Selected item of RadioGroup1..4, -1 for none. Setting another index runs the group's click
    // handler, which applies the look; an index out of range selects the last item, or none below 0.
    int radioGroupIndex(int group) const { return itemIndex_[group]; }
    void setRadioGroupIndex(int group, int index);

    // The viewpoint for a game start: RadioButton1 (sente 1) or RadioButton2, RadioButton3 (gote 1)
    // or RadioButton4.
    bool sentePreset1() const;
    bool gotePreset1() const;
    void setSentePreset1(bool first);
    void setGotePreset1(bool first);
    // The preset a game start loads for the human's side.
    CameraPreset startPreset(int humanSide) const;
    void loadPreset(CameraPreset preset);

    // TrackBar1 (ambience volume) and TrackBar2 (ambience interval), 0..10 each.
    int trackBar1Position() const;
    int trackBar2Position() const;
    void setTrackBar1Position(int position);
    void setTrackBar2Position(int position);

    // The board aids: the squares the held piece may go to marked (off by default), and how the
    // engine's piece moves (the glide by default).
    bool legalSquaresMarked() const;
    AnimationSpeed animationSpeed() const;
    void setLegalSquaresMarked(bool marked);
    void setAnimationSpeed(AnimationSpeed speed);
    // The byoyomi countdown: heard or not (CheckBox1), and its volume (TrackBar3, 0..10).
    bool countdownOn() const;
    int countdownVolume() const;

    // Everything Config/kankyou.INI keeps, read from and applied to the controls in line order.
    KankyouSettings kankyouSettings() const;
    void applyKankyouSettings(const KankyouSettings& settings);

    // Loading the presets: sente 1, sente 2, gote 1, gote 2. The game start calls them too.
    void Button14Click() { loadPreset(CameraPreset::Sente1); }
    void Button16Click() { loadPreset(CameraPreset::Sente2); }
    void Button18Click() { loadPreset(CameraPreset::Gote1); }
    void Button27Click() { loadPreset(CameraPreset::Gote2); }
    // Saving them.
    void Button13Click() { savePreset(CameraPreset::Sente1); }
    void Button15Click() { savePreset(CameraPreset::Sente2); }
    void Button17Click() { savePreset(CameraPreset::Gote1); }
    void Button26Click() { savePreset(CameraPreset::Gote2); }
    // Reset.
    void Button19Click() { rig_.reset(); }
    // OK: hides the window, then tells the main window.
    void Button20Click();
    // OK is the only way out: Escape and the window system's close do nothing.
    void reject() override {}

    CameraRig& cameraRig() { return rig_; }

    // The controls, for the main window's layout file and for tests.
    QPushButton* button(int number) const { return buttons_[number]; }
    QGroupBox* radioGroup(int number) const { return radioGroups_[number]; }
    QRadioButton* radioButton(int number) const { return radioButtons_[number]; }
    QSlider* TrackBar1 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QSlider* TrackBar3 = nullptr;

  signals:
    // OK was pressed and the window is hidden: the ambience takes the track bars' positions, the
    // main window is enabled again and the clock resumes if the human is to move.
    void Button20Clicked();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void buildMaterialGroups();
    void buildCameraPanel();
    void buildAmbience();
    void buildBoardAids();
    void buildCountdown();
    QPushButton* addButton(QWidget* parent, int number, const QString& caption, QRect place,
                           std::function<void()> action);
    void radioGroupClick(int group);
    void savePreset(CameraPreset preset);
    void report(const std::string& problem);
    void report(const AssetProblems& problems);

    Scene& scene_;
    const AssetFolder& assets_;
    std::filesystem::path configFolder_;
    CameraRig rig_;
    ErrorReport report_;
    QGroupBox* radioGroups_[5] = {};
    QButtonGroup* radioItems_[5] = {};
    int itemIndex_[5] = {0, 0, 0, 0, 0};
    QPushButton* buttons_[28] = {};
    QRadioButton* radioButtons_[5] = {};
    QCheckBox* legalSquaresBox_ = nullptr;
    QComboBox* animationBox_ = nullptr;
};

} // namespace kesuramo
