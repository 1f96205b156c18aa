// The program's main block: the application title, the windows, the message loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString());
    QMainWindow form1;
    form1.setWindowTitle(QStringLiteral("Kesuramo将棋"));
    form1.showMaximized();
    return app.exec();
}
