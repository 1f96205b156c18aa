#pragma once
// TForm3 "コマンド情報": shows the engine traffic, the record and the capture log, which the game
// keeps in its RecordLists whether this window is shown or not.

#include "game/RecordLists.h"

#include <QWidget>

class QPlainTextEdit;

namespace kesuramo {

class TForm3 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm3(QWidget* parent = nullptr);

    // Brings the five boxes up to date; cheap when nothing changed or the window is hidden.
    void showRecords(const RecordLists& records);

    QPlainTextEdit* Memo1 = nullptr;     // 送信コマンド: the sent block
    QPlainTextEdit* RichEdit3 = nullptr; // 受信コマンド: the received log
    QPlainTextEdit* Memo4 = nullptr;     // 棋譜: the move record
    QPlainTextEdit* Memo5 = nullptr;     // 取駒: the capture log
    QPlainTextEdit* RichEdit2 = nullptr; // 秒間受信コマンド: the last poll

  signals:
    void Button1Click(); // 効果表示
    void Button2Click(); // 駒TEST
    void Button3Click(); // Engine end
    void Button4Click(); // 手駒表示
    void Button5Click(); // 駒番表示

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Box {
        const TextLines RecordLists::*list;
        QPlainTextEdit* edit;
        TextLines shown;
    };
    void refresh();

    const RecordLists* records_ = nullptr;
    std::vector<Box> boxes_;
};

} // namespace kesuramo
