#pragma once
// GameSettingsDialog "対局設定": the engine list, who plays (the human against the engine, two
// people, or two engines), the human's side, both time controls (main time, byoyomi and increment)
// and the longest game.

#include "folders/ProgramFolders.h"
#include "play/GameClock.h"
#include "play/GameSettings.h"
#include "play/SettingsFiles.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QGridLayout;

namespace kesuramo {

class EngineChooser;

// An edit field whose two arrows step its number by 10 between a minimum and a maximum.
class UpDownEdit {
  public:
    UpDownEdit(QLineEdit* edit, QToolButton* down, QToolButton* up, int minimum, int maximum);
    void setPosition(int position);
    void step(int delta);
    QLineEdit* edit() const { return edit_; }

  private:
    QLineEdit* edit_;
    int minimum_, maximum_;
    int position_;
};

class GameSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit GameSettingsDialog(const ProgramFolders& folders, QWidget* parent = nullptr);

    // The engine to start: the path of the list item shown in the engine field, byte for byte, or
    // what was typed there.
    std::string engineFile() const;
    // The chosen engine's own order of the go line's time fields (Config/TimeFields.INI).
    TimeFieldOrder timeFieldOrder() const;
    int humanSide() const; // 0 sente (下手), 1 gote (上手)
    // Who plays; with two engines, the second plays the human's side.
    Opponents opponents() const;
    void setOpponents(Opponents opponents);
    // The second engine's path byte for byte, and its own order of the go line's time fields.
    std::string secondEngineFile() const;
    TimeFieldOrder timeFieldOrderOf(const std::string& enginePath) const;
    QComboBox* opponentsBox() const { return opponents_; }
    // 名前: the player's name in records; the login name until another is typed.
    QLineEdit* nameField() const { return name_; }
    std::string playerName() const;
    QComboBox* secondEngineBox() const { return secondEngine_; }
    // 手合割: 平手 or a handicap's name; in a handicap game the sides read 下手 and 上手.
    std::string handicap() const;
    void setHandicap(const std::string& name);
    // Both time controls, or the reason a field does not hold a whole number.
    std::optional<TimeControl> timeControl(QString* problem = nullptr) const;
    // 最大手数: the move that ends the game as 持将棋, or the reason the field does not hold one.
    std::optional<int> maxMoves(QString* problem = nullptr) const;
    TaikyokuTexts texts() const;

    void startClicked();    // 開始
    void registerClicked(); // エンジン登録
    void removeClicked();   // エンジン削除
    void closeClicked();    // 閉じる

    // Used by tests and by the file dialog. A path that one line of the settings file cannot hold
    // is refused with the reason shown.
    void registerEngine(const QString& path);
    // What the dialog says under the time controls.
    QString problemText() const;
    EngineChooser* engineChooser() const { return chooser_; }
    QLineEdit* engineField() const { return comboBoxText_; }
    QListWidget* engineList() const { return comboBoxList_; }
    // 1 and 2 the human's main time and byoyomi, 3 and 4 the CPU's, 5 and 6 the human's and the
    // CPU's increment.
    QLineEdit* timeField(int number) const { return timeFields_[number - 1]->edit(); }
    QLineEdit* maxMovesField() const { return maxMoves_->edit(); }
    void setHumanSide(int index);
    // With no engine in the engine field, the first one listed is chosen.
    void chooseEngineIfNone();
    // Meets the listed engines not met before, in the background (EngineChooser::meet).
    void meetListedEngines();

  protected:
    // The dialog is left through its buttons only: Escape and the window system's close do nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

  signals:
    // 開始 found an existing engine file (two for two engines, none for two people), whole
    // numbers in every time field and a 最大手数.
    void startRequested();
    void closed();

  private:
    void build(const std::filesystem::path& settingsFile);
    UpDownEdit* addNumberField(QGridLayout* grid, int row, const QString& label, int minimum, int maximum);
    // The engine in the field can be started, or the reason it cannot, naming its path.
    bool engineReady(QString* problem) const;
    bool secondEngineReady(QString* problem) const;
    void listSecondEngines(const std::string& chosen);
    void registerEnginePath(const std::string& path);
    void addEngineItem(const std::string& path);
    void relabelEngines();

    std::filesystem::path programFolder_;
    QLineEdit* comboBoxText_;   // ComboBox1's edit field
    QListWidget* comboBoxList_; // ComboBox1's list, always open below
    EngineChooser* chooser_;    // names, 棋力 and options of the engines
    QRadioButton* sente_;
    QRadioButton* gote_;
    QComboBox* opponents_;
    QComboBox* secondEngine_; // the engines of the list, for the human's side
    QLineEdit* name_;
    QLabel* problem_;
    static constexpr int TIME_FIELDS = 6;
    UpDownEdit* timeFields_[TIME_FIELDS] = {};
    QComboBox* handicap_ = nullptr;
    UpDownEdit* maxMoves_ = nullptr;
    std::vector<std::unique_ptr<UpDownEdit>> upDowns_;
    std::map<std::string, TimeFieldOrder> timeFieldOrders_;
};

} // namespace kesuramo
