#pragma once
// "棋譜": the record as a player studies it. The moves of the line shown in Japanese notation with
// their times, the start as 開始局面, the move on the board selected, "+" where the record has other
// moves; under it the moves that could have been played instead of the one shown (the main one
// first), 本譜にする and 削除 for the line shown, and the comment of the position shown. It reads
// the game's record and reports what the player chose; the main window has the game carry it out.

#include "game/Move.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kesuramo {

class GameFlow;
class RecordLineModel;

class RecordWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int REFRESH_MS = 250;

    explicit RecordWindow(const GameFlow& flow, QWidget* parent = nullptr);

    // Brings the window up to date with the record and the move shown; cheap when neither changed.
    void refresh();
    // What was typed into the comment box goes into the record (the box keeps no text of its own
    // once the move shown changes); the main window calls it before anything else happens.
    void keepComment();

    QTableView* moves() const { return moves_; }
    QListWidget* variations() const { return variations_; }
    QPushButton* promoteButton() const { return promote_; }
    QPushButton* deleteButton() const { return delete_; }
    QPlainTextEdit* commentBox() const { return comment_; }

  signals:
    void moveChosen(size_t ply);        // 0 the start
    void variationChosen(size_t index); // among the moves that could be played at the move shown
    void promoteRequested();
    void deleteRequested(); // confirmed
    void commentWritten(const std::vector<kesuramo::Move>& moves, const std::string& comment);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showLine();
    void showMoveShown();
    void showVariations();
    void showComment();
    void updateButtons();
    void chosenLater(std::function<void()> choose);
    void askDelete();

    const GameFlow& flow_;
    RecordLineModel* model_;
    QTableView* moves_;
    QLabel* variationsLabel_;
    QListWidget* variations_;
    QPushButton* promote_;
    QPushButton* delete_;
    QPlainTextEdit* comment_;
    QTimer refreshTimer_;
    uint64_t shownRevision_ = 0;
    size_t shownPly_ = SIZE_MAX;
    bool showing_ = false; // the window sets its own selection: no choice of the player's
    // The node the comment box is for, and its comment as last shown or written.
    std::vector<Move> commentMoves_;
    bool commentShown_ = false;
    std::string shownComment_;
};

} // namespace kesuramo
