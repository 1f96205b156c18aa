#pragma once
// CommandWindow "コマンド情報": shows the engine traffic, the record and the capture log, which the game
// keeps in its RecordLists whether this window is shown or not.

#include "game/RecordLists.h"

#include <QWidget>

class QPlainTextEdit;

namespace kesuramo {

class CommandWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CommandWindow(QWidget* parent = nullptr);

    // Brings the five boxes up to date; cheap when nothing changed or the window is hidden.
    void showRecords(const RecordLists& records);

    QPlainTextEdit* sentBlockBox = nullptr;   // 送信コマンド: the sent block
    QPlainTextEdit* receivedLogBox = nullptr; // 受信コマンド: the received log
    QPlainTextEdit* moveRecordBox = nullptr;  // 棋譜: the move record
    QPlainTextEdit* captureLogBox = nullptr;  // 取駒: the capture log
    QPlainTextEdit* lastPollBox = nullptr;    // 秒間受信コマンド: the last poll
    QPlainTextEdit* trafficBox = nullptr;     // 通信: the traffic with a CSA server

    // A line of the traffic with a CSA server, the password already masked.
    void appendTraffic(const QString& line);

  signals:
    void showEffectsClicked();      // 効果表示
    void pieceTestClicked();        // 駒TEST
    void endEngineClicked();        // Engine end
    void showHandsClicked();        // 手駒表示
    void showPieceNumbersClicked(); // 駒番表示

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
