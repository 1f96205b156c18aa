#pragma once
// TForm4 "対局設定": the engine list, the human's side and both time controls.

#include "windows/GameClock.h"
#include "windows/SettingsFiles.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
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

  private:
    QLineEdit* edit_;
    int minimum_, maximum_;
    int position_;
};

class TForm4 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm4(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

    // The engine field's text: the engine to start.
    std::string engineFile() const;
    int humanSide() const; // RadioGroup1 index: 0 sente, 1 gote
    // Both time controls, or the reason a field does not hold a whole number.
    std::optional<TimeControl> timeControl(QString* problem = nullptr) const;
    TaikyokuTexts texts() const;

    void Button1Click(); // 開始
    void Button2Click(); // エンジン登録
    void Button5Click(); // エンジン削除
    void Button6Click(); // 閉じる

    // Used by tests and by the file dialog: the program is added once a short handshake showed
    // that it speaks USI.
    void registerEngine(const QString& path);
    EngineChooser* engineChooser() const { return chooser_; }
    QLineEdit* engineField() const { return comboBoxText_; }
    QListWidget* engineList() const { return comboBoxList_; }
    QLineEdit* timeField(int number) const { return edits_[number - 1]; }
    void setHumanSide(int index);

  protected:
    // The dialog is left through its buttons only: Escape and the window system's close do nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

  signals:
    // 開始 found an existing engine file and whole numbers in every time field.
    void startRequested();
    void closed();

  private:
    void FormCreate(const std::filesystem::path& settingsFile);
    QLineEdit* addTimeField(QGridLayout* grid, int row, const QString& label, int number, int minimum);
    void relabelEngines();

    std::filesystem::path programFolder_;
    QLineEdit* comboBoxText_;   // ComboBox1's edit field
    QListWidget* comboBoxList_; // ComboBox1's list, always open below
    EngineChooser* chooser_;    // names, 棋力 and options of the engines
    QRadioButton* sente_;
    QRadioButton* gote_;
    QLabel* problem_;
    QLineEdit* edits_[4] = {};
    std::vector<std::unique_ptr<UpDownEdit>> upDowns_;
};

} // namespace kesuramo
