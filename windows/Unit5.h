#pragma once
// TForm5 "対局操作": step back and forward through the record, continue from the position shown,
// resign, or declare an entering-king win, with both sides' points beside it; save the record or
// load one. The buttons only report; the game carries them out.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kesuramo {

class TForm5 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm5(QWidget* parent = nullptr);
    QPushButton* Button1; // 戻る
    QPushButton* Button2; // 進む
    QPushButton* Button3; // 続行
    QPushButton* Button4; // 投了
    QPushButton* Button5; // 宣言 (入玉宣言)
    QLabel* Label1;       // both sides' points for the declaration
    QPushButton* Button6; // 棋譜保存
    QPushButton* Button7; // 棋譜読込

    void showPoints(int sente, int gote);

  protected:
    // The window is left through 続行 or 投了 only: Escape and the window system's close do nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

  signals:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
};

} // namespace kesuramo
