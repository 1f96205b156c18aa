#pragma once
// GameControlWindow "対局操作": step back and forward through the record, continue from the position shown,
// resign, or declare an entering-king win, with both sides' points beside it; save the record or
// load one, or one of the records opened last. The buttons only report; the game carries them out.

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace kesuramo {

class GameControlWindow : public QDialog {
    Q_OBJECT
  public:
    explicit GameControlWindow(QWidget* parent = nullptr);
    QPushButton* backButton;          // 戻る
    QPushButton* forwardButton;       // 進む
    QPushButton* continueButton;      // 続行
    QPushButton* resignButton;        // 投了
    QPushButton* declareButton;       // 宣言 (入玉宣言)
    QLabel* pointsLabel;              // both sides' points for the declaration
    QPushButton* saveRecordButton;    // 棋譜保存
    QPushButton* openRecordButton;    // 棋譜読込
    QPushButton* recentRecordsButton; // 最近の棋譜: a menu of the records opened or saved last

    void showPoints(int sente, int gote);
    // The records for 最近の棋譜, newest first, as paths in the file system's bytes.
    void showRecentRecords(const std::vector<std::string>& paths);

  protected:
    // The window is left through 続行 or 投了 only: Escape and the window system's close do nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

  signals:
    void backClicked();
    void forwardClicked();
    void continueClicked();
    void resignClicked();
    void declareClicked();
    void saveRecordClicked();
    void openRecordClicked();
    // The path in the file system's bytes.
    void recentRecordChosen(const std::string& path);
};

} // namespace kesuramo
