#include "windows/RecordWindow.h"

#include "game/JapaneseMove.h"
#include "game/Sfen.h"
#include "play/GameFlow.h"
#include "records/Kif.h"
#include "records/Record.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kesuramo {

// The line shown, a row a move: its number, the move with "+" where others could have been played
// instead, and its time.
class RecordLineModel : public QAbstractTableModel {
  public:
    struct Row {
        QString number, move, time;
    };
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const Row& row = rows_[static_cast<size_t>(index.row())];
        switch (index.column()) {
        case 0:
            return row.number;
        case 1:
            return row.move;
        default:
            return row.time;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        const char* titles[] = {QT_TRANSLATE_NOOP("kesuramo::RecordWindow", "手数"),
                                QT_TRANSLATE_NOOP("kesuramo::RecordWindow", "指し手"),
                                QT_TRANSLATE_NOOP("kesuramo::RecordWindow", "消費時間")};
        return RecordWindow::tr(titles[section]);
    }

  private:
    std::vector<Row> rows_;
};

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// "0:05", and "0:05/0:01:23" where the record says what the side has used in all, as KIF writes it.
QString timeText(const RecordNode& node) {
    if (node.seconds < 0) return {};
    QString shown =
        QStringLiteral("%1:%2").arg(node.seconds / 60).arg(node.seconds % 60, 2, 10, QLatin1Char('0'));
    if (node.totalSeconds >= 0)
        shown += QStringLiteral("/%1:%2:%3")
                     .arg(node.totalSeconds / 3600)
                     .arg(node.totalSeconds / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(node.totalSeconds % 60, 2, 10, QLatin1Char('0'));
    return shown;
}

// The move before the one at `ply` of the line shown, for 同; none before the first.
const Move* moveBefore(const Record& record, size_t ply) {
    return ply >= 2 ? &record.nodeOnLine(ply - 1).move : nullptr;
}

// The position before the move at `ply` of the line shown.
Position positionBefore(const Record& record, size_t ply) {
    Position position = readSfen(record.startSfen).position.value_or(Position{});
    for (size_t at = 1; at < ply; ++at) position.make(record.nodeOnLine(at).move);
    return position;
}

} // namespace

RecordWindow::RecordWindow(const GameFlow& flow, QWidget* parent)
    // A tool window stays above the main window, which raises itself after every engine move.
    : QWidget(parent, Qt::Tool), flow_(flow) {
    setWindowTitle(tr("棋譜"));
    resize(300, 560);
    model_ = new RecordLineModel(this);
    moves_ = new QTableView;
    moves_->setModel(model_);
    moves_->setSelectionBehavior(QAbstractItemView::SelectRows);
    moves_->setSelectionMode(QAbstractItemView::SingleSelection);
    moves_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sizes fixed beforehand: measuring every row of a record of thousands of moves would hold up
    // each change of the line.
    moves_->verticalHeader()->hide();
    moves_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    moves_->verticalHeader()->setDefaultSectionSize(moves_->fontMetrics().height() + 6);
    moves_->horizontalHeader()->setStretchLastSection(true);
    moves_->setColumnWidth(0, moves_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    moves_->setColumnWidth(1, 120);
    moves_->setWordWrap(false);
    // A click, or the arrow keys, choose a move; the selection the window sets itself is none.
    connect(moves_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (showing_ || !current.isValid()) return;
                const int row = current.row();
                chosenLater([this, row] {
                    emit moveChosen(std::min(static_cast<size_t>(row), flow_.recordTree().lineLength()));
                });
            });

    variationsLabel_ = new QLabel(tr("変化"));
    variations_ = new QListWidget;
    variations_->setFixedHeight(100);
    connect(variations_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_ && row >= 0)
            chosenLater([this, row] { emit variationChosen(static_cast<size_t>(row)); });
    });
    promote_ = new QPushButton(tr("本譜にする"));
    promote_->setToolTip(tr("表示中の手順を本譜（棋譜の最初の手順）にします"));
    connect(promote_, &QPushButton::clicked, this, &RecordWindow::promoteRequested);
    delete_ = new QPushButton(tr("削除"));
    delete_->setToolTip(tr("表示中の手とそれ以降の手を削除します"));
    connect(delete_, &QPushButton::clicked, this, &RecordWindow::askDelete);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(promote_);
    buttons->addWidget(delete_);

    comment_ = new QPlainTextEdit;
    comment_->setFixedHeight(110);
    comment_->installEventFilter(this);

    // The game brings the window up to date after each event; the timer catches what changes the
    // record besides (an analysis writing its comments).
    refreshTimer_.setInterval(REFRESH_MS);
    connect(&refreshTimer_, &QTimer::timeout, this, &RecordWindow::refresh);

    auto* all = new QVBoxLayout(this);
    all->addWidget(moves_, 1);
    all->addWidget(variationsLabel_);
    all->addWidget(variations_);
    all->addLayout(buttons);
    all->addWidget(new QLabel(tr("コメント")));
    all->addWidget(comment_);
}

void RecordWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    refreshTimer_.start();
}

void RecordWindow::hideEvent(QHideEvent* event) {
    refreshTimer_.stop();
    keepComment();
    QWidget::hideEvent(event);
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == comment_ && event->type() == QEvent::FocusOut) keepComment();
    return QWidget::eventFilter(watched, event);
}

void RecordWindow::refresh() {
    if (!isVisible()) return;
    const Record& record = flow_.recordTree();
    showing_ = true;
    if (record.revision() != shownRevision_) {
        showLine();
        shownRevision_ = record.revision();
        shownPly_ = SIZE_MAX;
    }
    if (record.ply() != shownPly_) {
        showMoveShown();
        showVariations();
        shownPly_ = record.ply();
    }
    showing_ = false;
    showComment();
    updateButtons();
}

void RecordWindow::showLine() {
    const Record& record = flow_.recordTree();
    std::vector<RecordLineModel::Row> rows;
    rows.reserve(record.lineLength() + 2);
    rows.push_back({QStringLiteral("0"), tr("開始局面"), {}});
    Position position = readSfen(record.startSfen).position.value_or(Position{});
    const Move* previous = nullptr;
    for (size_t ply = 1; ply <= record.lineLength(); ++ply) {
        const RecordNode& node = record.nodeOnLine(ply);
        QString move = text(kifuMoveText(position, node.move, previous));
        if (record.nodeOnLine(ply - 1).children.size() > 1) move += QStringLiteral(" +");
        rows.push_back({QString::number(ply), move, timeText(node)});
        position.make(node.move);
        previous = &node.move;
    }
    if (const std::string_view ending = endingWord(record.lineEnding()); !ending.empty())
        rows.push_back({QString::number(record.lineLength() + 1), text(std::string(ending)), {}});
    model_->setRows(std::move(rows));
}

void RecordWindow::showMoveShown() {
    const int row = static_cast<int>(flow_.recordTree().ply());
    moves_->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                         QItemSelectionModel::Rows);
    moves_->scrollTo(model_->index(row, 0));
}

// The moves that could have been played at the move shown, the main one first, the one shown
// selected.
void RecordWindow::showVariations() {
    const Record& record = flow_.recordTree();
    const size_t ply = record.ply();
    variations_->clear();
    variationsLabel_->setText(ply == 0 ? tr("変化") : tr("変化（%1手目）").arg(ply));
    if (ply == 0) return;
    const Position before = positionBefore(record, ply);
    const Move* previous = moveBefore(record, ply);
    for (const RecordNode& alternative : record.nodeOnLine(ply - 1).children)
        variations_->addItem(text(kifuMoveText(before, alternative.move, previous)));
    variations_->setCurrentRow(static_cast<int>(record.branchIndex()));
}

// The box shows the comment of the node shown; text typed and not yet written stays until it is.
void RecordWindow::showComment() {
    const Record& record = flow_.recordTree();
    const std::vector<Move> shown = record.movesToCurrent();
    const std::string& comment = record.current().comment;
    if (commentShown_ && shown == commentMoves_) {
        // Written meanwhile by someone else (an analysis), and nothing typed over it.
        if (comment != shownComment_ && comment_->toPlainText().toStdString() == shownComment_) {
            comment_->setPlainText(text(comment));
            shownComment_ = comment;
        }
        return;
    }
    keepComment(); // typed for the node shown before
    commentMoves_ = shown;
    commentShown_ = true;
    shownComment_ = comment;
    comment_->setPlainText(text(comment));
}

void RecordWindow::keepComment() {
    if (!commentShown_) return;
    const std::string typed = comment_->toPlainText().toStdString();
    if (typed == shownComment_) return;
    shownComment_ = typed;
    emit commentWritten(commentMoves_, typed);
}

void RecordWindow::updateButtons() {
    promote_->setEnabled(flow_.canPromoteShownLine());
    delete_->setEnabled(flow_.canDeleteShownMove());
    variations_->setEnabled(flow_.canBrowseRecord());
}

// The choice is carried out once the list has finished with the click: carrying it out shows
// another line in the very list. The game may refuse it; either way the window then selects the
// move the board shows.
void RecordWindow::chosenLater(std::function<void()> choose) {
    QTimer::singleShot(0, this, [this, choose = std::move(choose)] {
        choose();
        shownPly_ = SIZE_MAX;
        refresh();
    });
}

void RecordWindow::askDelete() {
    const Record& record = flow_.recordTree();
    const size_t ply = record.ply();
    if (ply == 0) return;
    const QString move =
        text(kifuMoveText(positionBefore(record, ply), record.current().move, moveBefore(record, ply)));
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("削除"), tr("%1手目 %2 とそれ以降の手を削除しますか？").arg(ply).arg(move),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes) emit deleteRequested();
}

} // namespace kesuramo
