#pragma once
// "局面編集": the tool window beside the board while a position is set up. It holds the editor, the
// piece box as buttons with their counts, 平手, 全て駒箱へ, the side to move, and 完了 / 取消 /
// SFEN をコピー; the main window hands it the clicks on the board and shows what it reports.

#include "board/PieceScene.h"
#include "play/PositionEditor.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kesuramo {

class PositionEditorWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PositionEditorWindow(QWidget* parent = nullptr);

    // Editing starts from `position` and the window shows.
    void begin(const Position& position);
    bool editing() const { return editor_.has_value(); }
    const PositionEditor& editor() const { return *editor_; }

    // A left click on the board plane: takes the piece under it, or puts the held one there. A right
    // click turns the piece under it over, or puts the held piece back.
    // Nothing under the cursor: no point.
    void leftClick(std::optional<Vec3> pickPoint);
    void rightClick(std::optional<Vec3> pickPoint);

    // The box buttons, rook to pawn, the king first: 玉 飛 角 金 銀 桂 香 歩.
    std::array<QPushButton*, PIECE_KIND_COUNT> boxButtons{};
    QPushButton* evenButton;  // 平手
    QPushButton* clearButton; // 全て駒箱へ
    QRadioButton* senteButton;
    QRadioButton* goteButton;
    QLabel* heldLabel;
    QLabel* problemLabel; // what 完了 found wrong
    QPushButton* copyButton;
    QPushButton* doneButton;   // 完了
    QPushButton* cancelButton; // 取消

  signals:
    // The position or the held piece changed: the board shows it.
    void changed();
    // 完了 on a position a game can be played from.
    void finished(const QString& sfen);
    // 取消, or the window closed: the board goes back to what it showed before.
    void cancelled();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void boxClicked(PieceKind kind);
    void edited(bool changedSomething);
    void refresh();
    bool checked();
    void done();
    void cancel();
    void copySfen();

    std::optional<PositionEditor> editor_;
};

} // namespace kesuramo
