/*
 * Wraps an optional PositionEditor in a tool window whose buttons and forwarded board clicks each
 * call one editor method. Each such method's bool result goes to edited, which clears the problem
 * text, refreshes the box counts, the side to move and the held piece, and emits changed. begin
 * creates the editor and must come before any click handler, since they dereference it. done
 * checks the position, emits its SFEN through finished and drops the editor; cancel and closing
 * drop it and emit cancelled.
 */
#include "windows/PositionEditorWindow.h"

#include "board/BoardCells.h"
#include "game/Sfen.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kesuramo {

namespace {

// The box buttons' order, as the kinds are named on a board's piece box.
constexpr std::array<PieceKind, PIECE_KIND_COUNT> BOX_ORDER{
    PieceKind::King,   PieceKind::Rook,   PieceKind::Bishop, PieceKind::Gold,
    PieceKind::Silver, PieceKind::Knight, PieceKind::Lance,  PieceKind::Pawn};

// The promoted flag only changes the name of kinds that promote; King and Gold ignore it.
QString kindName(PieceKind kind, bool promoted = false) {
    switch (kind) {
    case PieceKind::King:
        return PositionEditorWindow::tr("玉");
    case PieceKind::Rook:
        return promoted ? PositionEditorWindow::tr("龍") : PositionEditorWindow::tr("飛");
    case PieceKind::Bishop:
        return promoted ? PositionEditorWindow::tr("馬") : PositionEditorWindow::tr("角");
    case PieceKind::Gold:
        return PositionEditorWindow::tr("金");
    case PieceKind::Silver:
        return promoted ? PositionEditorWindow::tr("成銀") : PositionEditorWindow::tr("銀");
    case PieceKind::Knight:
        return promoted ? PositionEditorWindow::tr("成桂") : PositionEditorWindow::tr("桂");
    case PieceKind::Lance:
        return promoted ? PositionEditorWindow::tr("成香") : PositionEditorWindow::tr("香");
    case PieceKind::Pawn:
        return promoted ? PositionEditorWindow::tr("と") : PositionEditorWindow::tr("歩");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

} // namespace

PositionEditorWindow::PositionEditorWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(tr("局面編集"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("駒箱"), this));
    auto* box = new QGridLayout;
    // Four buttons a row: row i / 4, column i % 4, so index 5 (Knight) goes to row 1, column 1.
    for (size_t i = 0; i < BOX_ORDER.size(); ++i) {
        const PieceKind kind = BOX_ORDER[i];
        // A reference into the array, so the assignment below fills boxButtons[i].
        QPushButton*& button = boxButtons[i];
        button = new QPushButton(this);
        box->addWidget(button, static_cast<int>(i / 4), static_cast<int>(i % 4));
        connect(button, &QPushButton::clicked, this, [this, kind] { boxClicked(kind); });
    }
    column->addLayout(box);
    heldLabel = new QLabel(this);
    column->addWidget(heldLabel);

    auto* setUps = new QHBoxLayout;
    evenButton = new QPushButton(tr("平手"), this);
    clearButton = new QPushButton(tr("全て駒箱へ"), this);
    setUps->addWidget(evenButton);
    setUps->addWidget(clearButton);
    column->addLayout(setUps);
    connect(evenButton, &QPushButton::clicked, this, [this] {
        editor_->setEvenStart();
        // True is passed so the window always refreshes after these set-ups.
        edited(true);
    });
    connect(clearButton, &QPushButton::clicked, this, [this] {
        editor_->clearToBox();
        edited(true);
    });

    auto* turn = new QHBoxLayout;
    turn->addWidget(new QLabel(tr("手番"), this));
    senteButton = new QRadioButton(tr("先手"), this);
    goteButton = new QRadioButton(tr("後手"), this);
    // The group makes the two radio buttons exclusive.
    auto* sides = new QButtonGroup(this);
    sides->addButton(senteButton);
    sides->addButton(goteButton);
    turn->addWidget(senteButton);
    turn->addWidget(goteButton);
    column->addLayout(turn);
    // The handlers use clicked, which setChecked in refresh does not emit, so the window's own
    // updates never call the editor back.
    connect(senteButton, &QRadioButton::clicked, this, [this] {
        editor_->setSideToMove(Side::Sente);
        edited(true);
    });
    connect(goteButton, &QRadioButton::clicked, this, [this] {
        editor_->setSideToMove(Side::Gote);
        edited(true);
    });

    problemLabel = new QLabel(this);
    problemLabel->setWordWrap(true);
    problemLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    column->addWidget(problemLabel);

    auto* ends = new QHBoxLayout;
    copyButton = new QPushButton(tr("SFEN をコピー"), this);
    doneButton = new QPushButton(tr("完了"), this);
    cancelButton = new QPushButton(tr("取消"), this);
    ends->addWidget(copyButton);
    ends->addWidget(doneButton);
    ends->addWidget(cancelButton);
    column->addLayout(ends);
    connect(copyButton, &QPushButton::clicked, this, &PositionEditorWindow::copySfen);
    connect(doneButton, &QPushButton::clicked, this, &PositionEditorWindow::done);
    connect(cancelButton, &QPushButton::clicked, this, &PositionEditorWindow::cancel);
}

void PositionEditorWindow::begin(const Position& position) {
    // emplace replaces any editor already there, so each begin starts afresh from `position`.
    editor_.emplace(position);
    problemLabel->clear();
    refresh();
    show();
    raise();
    // Emitted so the board shows the editor's position at once.
    emit changed();
}

void PositionEditorWindow::leftClick(std::optional<Vec3> pickPoint) {
    if (!pickPoint) return;
    const Vec3 p = *pickPoint;
    // A board square is tried before the stands: with a piece held it is put there, otherwise the
    // square's piece is taken.
    if (const auto square = boardSquareAt(p.x, p.z)) {
        edited(editor_->held() ? editor_->putOnSquare(*square) : editor_->takeFromSquare(*square));
        return;
    }
    // The first stand with a cell under the point ends the search; a held piece goes onto that
    // side's stand whichever cell was hit.
    for (const int side : {SENTE, GOTE}) {
        const auto cell = standCellAt(side, p.x, p.z);
        if (!cell) continue;
        if (editor_->held()) {
            edited(editor_->putOnStand(sideOf(side)));
        } else if (const uint8_t kind = standCellKind(side, *cell)) {
            edited(editor_->takeFromStand(sideOf(side), static_cast<PieceKind>(kind)));
        }
        return;
    }
}

void PositionEditorWindow::rightClick(std::optional<Vec3> p) {
    // A held piece goes back even when the click hit nothing, which is why this comes before the
    // point check.
    if (editor_->held()) {
        edited(editor_->putBack());
        return;
    }
    if (!p) return;
    if (const auto square = boardSquareAt(p->x, p->z)) edited(editor_->turnOver(*square));
}

void PositionEditorWindow::boxClicked(PieceKind kind) {
    // While a piece is held, any box button puts it in the box, whatever kind the button shows.
    edited(editor_->held() ? editor_->putInBox() : editor_->takeFromBox(kind));
}

void PositionEditorWindow::edited(bool changedSomething) {
    // An edit that changed nothing leaves the problem text shown.
    if (!changedSomething) return;
    problemLabel->clear();
    refresh();
    emit changed();
}

void PositionEditorWindow::refresh() {
    // Each button reads "kind count"; with 3 pawns in the box the last one reads "歩 3".
    for (size_t i = 0; i < BOX_ORDER.size(); ++i)
        boxButtons[i]->setText(
            QStringLiteral("%1 %2").arg(kindName(BOX_ORDER[i])).arg(editor_->boxCount(BOX_ORDER[i])));
    const Side side = editor_->position().sideToMove();
    senteButton->setChecked(side == Side::Sente);
    goteButton->setChecked(side == Side::Gote);
    const auto& held = editor_->held();
    // ▲ marks a Sente piece and △ a Gote one, followed by its name, promoted where it is.
    heldLabel->setText(
        held ? tr("持っている駒: %1%2")
                   .arg(held->piece.side() == Side::Sente ? QStringLiteral("▲") : QStringLiteral("△"),
                        kindName(held->piece.kind(), held->piece.promoted()))
             : tr("持っている駒: なし"));
}

// The problem's words stay shown until the next edit.
bool PositionEditorWindow::checked() {
    // A reading without a position carries the problem that check found.
    const SfenReading reading = editor_->check();
    if (!reading.position) problemLabel->setText(QString::fromStdString(sfenProblemText(reading.problem)));
    return reading.position.has_value();
}

void PositionEditorWindow::done() {
    if (!checked()) return;
    // The SFEN is taken before reset, which destroys the editor.
    const QString sfen = QString::fromStdString(editor_->sfen());
    editor_.reset();
    hide();
    emit finished(sfen);
}

void PositionEditorWindow::cancel() {
    // With no editor this does nothing, so closing the window after 完了 emits no cancelled.
    if (!editor_) return;
    editor_.reset();
    hide();
    emit cancelled();
}

void PositionEditorWindow::copySfen() {
    // Only a position that passes the check is copied; otherwise the problem is shown instead.
    if (checked()) QGuiApplication::clipboard()->setText(QString::fromStdString(editor_->sfen()));
}

void PositionEditorWindow::closeEvent(QCloseEvent* event) {
    // Closing is always accepted and cancels any edit in progress.
    cancel();
    event->accept();
}

} // namespace kesuramo
