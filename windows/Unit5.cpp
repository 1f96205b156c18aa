/*
 * Builds the 対局操作 window: seven buttons and one label at fixed pixel places, with each button's
 * click re-emitted as the matching TForm5 signal for the game to act on.
 */
#include "windows/Unit5.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace kesuramo {

void TForm5::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the window system's close is used.
    event->ignore();
}

TForm5::TForm5(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(tr("対局操作"));
    setFixedSize(108, 290);
    // The captions come marked by QT_TR_NOOP and are translated here; clicked is one of the
    // class's signals, so a press is simply forwarded.
    const auto button = [this](const char* text, QRect place, void (TForm5::*clicked)()) {
        auto* b = new QPushButton(tr(text), this);
        b->setGeometry(place);
        connect(b, &QPushButton::clicked, this, clicked);
        return b;
    };
    Button1 = button(QT_TR_NOOP("戻る"), {8, 8, 41, 33}, &TForm5::Button1Click);
    Button2 = button(QT_TR_NOOP("進む"), {56, 8, 41, 33}, &TForm5::Button2Click);
    Button3 = button(QT_TR_NOOP("続行"), {8, 48, 89, 33}, &TForm5::Button3Click);
    Button4 = button(QT_TR_NOOP("投了"), {8, 88, 89, 33}, &TForm5::Button4Click);
    // The declaration ends the game like 投了, so it sits under it, with the points it is judged by.
    Button5 = button(QT_TR_NOOP("宣言"), {8, 128, 89, 33}, &TForm5::Button5Click);
    Label1 = new QLabel(this);
    Label1->setGeometry(8, 166, 89, 36);
    Button6 = button(QT_TR_NOOP("棋譜保存"), {8, 208, 89, 33}, &TForm5::Button6Click);
    Button7 = button(QT_TR_NOOP("棋譜読込"), {8, 248, 89, 33}, &TForm5::Button7Click);
}

void TForm5::showPoints(int sente, int gote) {
    // For example, showPoints(24, 27) shows "先手 24点" above "後手 27点".
    Label1->setText(tr("先手 %1点\n後手 %2点").arg(sente).arg(gote));
}

} // namespace kesuramo
