/*
 * Builds the コマンド情報 window at fixed pixel positions. Five read-only boxes mirror lists in the
 * RecordLists given to showRecords, and a traffic box is fed line by line through appendTraffic.
 * Each Box pairs a pointer-to-member into RecordLists with its edit and a copy of the lines it
 * last showed, so refresh rewrites only the boxes whose lists changed. showRecords refreshes only
 * while the window is visible, and showEvent catches up when it is shown again.
 */
#include "windows/CommandWindow.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace kesuramo {
namespace {

QFont fixedPitchJapanese() {
    QFont font(QStringLiteral("IPAGothic"));
    // The style hint lets Qt fall back to another monospaced font when this family is not
    // installed, keeping columns aligned.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

QString joined(const TextLines& lines) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    // Engines may write any bytes; invalid UTF-8 shows as replacement characters.
    for (const std::string& line : lines)
        list << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    // Yields one line per entry; an empty list gives empty text.
    return list.join(QLatin1Char('\n'));
}

} // namespace

CommandWindow::CommandWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(tr("コマンド情報"));
    resize(1002, 641);
    QFont windowFont(QStringLiteral("IPAPGothic"));
    windowFont.setPixelSize(12);
    setFont(windowFont);

    // The strings are marked with QT_TR_NOOP and translated by tr() here at run time.
    const auto label = [this](const char* text, int x, int y) { (new QLabel(tr(text), this))->move(x, y); };
    label(QT_TR_NOOP("送信コマンド"), 8, 8);
    label(QT_TR_NOOP("受信コマンド"), 8, 120);
    label(QT_TR_NOOP("棋譜"), 512, 120);
    label(QT_TR_NOOP("取駒"), 760, 120);
    label(QT_TR_NOOP("秒間受信コマンド"), 512, 296);

    // A pointer-to-member rather than a list, so the same boxes can read whichever RecordLists
    // showRecords hands in later.
    const auto addBox = [this](const TextLines RecordLists::*list, QRect place, bool fixedPitch) {
        auto* edit = new QPlainTextEdit(this);
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setGeometry(place);
        if (fixedPitch) edit->setFont(fixedPitchJapanese());
        // shown starts empty, so an empty list is never written, and the first non-empty one is.
        boxes_.push_back({list, edit, {}});
        return edit;
    };
    sentBlockBox = addBox(&RecordLists::sentBlock, {0, 24, 993, 89}, false);
    receivedLogBox = addBox(&RecordLists::receivedLog, {0, 136, 497, 329}, true);
    moveRecordBox = addBox(&RecordLists::moveRecord, {504, 136, 241, 153}, true);
    captureLogBox = addBox(&RecordLists::captureLog, {752, 136, 241, 153}, true);
    lastPollBox = addBox(&RecordLists::lastPoll, {504, 312, 489, 153}, true);
    label(QT_TR_NOOP("通信"), 8, 472);
    // Traffic is not part of RecordLists and is not in boxes_, so refresh never rewrites it; lines
    // are only appended.
    trafficBox = new QPlainTextEdit(this);
    trafficBox->setReadOnly(true);
    trafficBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    trafficBox->setGeometry(0, 488, 993, 145);
    trafficBox->setFont(fixedPitchJapanese());
    // Keeps the newest 5000 lines; older ones are dropped first.
    trafficBox->setMaximumBlockCount(5000);

    const auto button = [this](const char* text, int x, void (CommandWindow::*clicked)()) {
        auto* b = new QPushButton(tr(text), this);
        b->setGeometry(x, 3, 73, 17);
        connect(b, &QPushButton::clicked, this, clicked);
    };
    button(QT_TR_NOOP("手駒表示"), 592, &CommandWindow::showHandsClicked);
    button(QT_TR_NOOP("駒番表示"), 672, &CommandWindow::showPieceNumbersClicked);
    button(QT_TR_NOOP("効果表示"), 752, &CommandWindow::showEffectsClicked);
    button("Engine end", 832, &CommandWindow::endEngineClicked);
    button(QT_TR_NOOP("駒TEST"), 912, &CommandWindow::pieceTestClicked);
}

void CommandWindow::appendTraffic(const QString& line) {
    trafficBox->appendPlainText(line);
}

void CommandWindow::showRecords(const RecordLists& records) {
    // Only the pointer is kept, and each refresh reads through it, so the RecordLists must stay
    // alive while it is set.
    records_ = &records;
    if (isVisible()) refresh();
}

void CommandWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void CommandWindow::refresh() {
    if (!records_) return;
    for (Box& b : boxes_) {
        const TextLines& lines = records_->*b.list;
        // Comparing whole copies avoids a setPlainText, which rebuilds the text and moves the
        // scroll position, when nothing changed.
        if (lines == b.shown) continue;
        b.shown = lines;
        b.edit->setPlainText(joined(lines));
        // Scrolls to the bottom so the newest lines stay in view after each change.
        b.edit->verticalScrollBar()->setValue(b.edit->verticalScrollBar()->maximum());
    }
}

} // namespace kesuramo
