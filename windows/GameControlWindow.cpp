/*
 * Builds the fixed-size 対局操作 window and wires each button's click straight to one of the window's
 * own signals, so the window only reports and acts on nothing itself. A single helper lambda
 * makes, places and connects each plain button. The 最近の棋譜 button gets an empty menu and stays
 * disabled until showRecentRecords fills that menu. showPoints rewrites the label under 宣言.
 */
#include "windows/GameControlWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace kesuramo {

// Ignoring the event keeps the window open when the window system's close is used; together with
// the empty reject, only the buttons act.
void GameControlWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

GameControlWindow::GameControlWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(tr("対局操作"));
    setFixedSize(108, 330);
    // The texts are marked with QT_TR_NOOP at the call sites, so tr here translates them at run
    // time.
    const auto button = [this](const char* text, QRect place, void (GameControlWindow::*clicked)()) {
        auto* b = new QPushButton(tr(text), this);
        b->setGeometry(place);
        connect(b, &QPushButton::clicked, this, clicked);
        return b;
    };
    backButton = button(QT_TR_NOOP("戻る"), {8, 8, 41, 33}, &GameControlWindow::backClicked);
    forwardButton = button(QT_TR_NOOP("進む"), {56, 8, 41, 33}, &GameControlWindow::forwardClicked);
    continueButton = button(QT_TR_NOOP("続行"), {8, 48, 89, 33}, &GameControlWindow::continueClicked);
    resignButton = button(QT_TR_NOOP("投了"), {8, 88, 89, 33}, &GameControlWindow::resignClicked);
    // The declaration ends the game like 投了, so it sits under it, with the points it is judged by.
    declareButton = button(QT_TR_NOOP("宣言"), {8, 128, 89, 33}, &GameControlWindow::declareClicked);
    pointsLabel = new QLabel(this);
    pointsLabel->setGeometry(8, 166, 89, 36);
    saveRecordButton =
        button(QT_TR_NOOP("棋譜保存"), {8, 208, 89, 33}, &GameControlWindow::saveRecordClicked);
    openRecordButton =
        button(QT_TR_NOOP("棋譜読込"), {8, 248, 89, 33}, &GameControlWindow::openRecordClicked);
    recentRecordsButton = new QPushButton(tr("最近の棋譜"), this);
    recentRecordsButton->setGeometry(8, 288, 89, 33);
    // The menu takes the button as parent, and showRecentRecords refills this same menu on every
    // call.
    recentRecordsButton->setMenu(new QMenu(recentRecordsButton));
    recentRecordsButton->setEnabled(false);
}

void GameControlWindow::showRecentRecords(const std::vector<std::string>& paths) {
    QMenu* menu = recentRecordsButton->menu();
    // Old entries go first, so each call shows exactly the given list; an empty list leaves the
    // button disabled.
    menu->clear();
    for (const std::string& path : paths) {
        // A long path loses its middle: where it starts and the file's name stay readable.
        const QString shown = QFile::decodeName(path.c_str());
        QAction* action = menu->addAction(fontMetrics().elidedText(shown, Qt::ElideMiddle, 480));
        action->setToolTip(shown);
        // The path is captured by value, so each entry emits its own full bytes, not the elided
        // caption.
        connect(action, &QAction::triggered, this, [this, path] { emit recentRecordChosen(path); });
    }
    recentRecordsButton->setEnabled(!paths.empty());
}

// For example showPoints(24, 27) shows "先手 24点" over "後手 27点".
void GameControlWindow::showPoints(int sente, int gote) {
    pointsLabel->setText(tr("先手 %1点\n後手 %2点").arg(sente).arg(gote));
}

} // namespace kesuramo
