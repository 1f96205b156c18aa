// The program's main block: the application title, the five windows in their order, the message loop.
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kesuramo将棋"));
    const std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();

    kesuramo::TForm1 form1(folder);
    kesuramo::TForm2 form2(form1.scene(), form1.assets(),
                           [&](const QString& problem) { form1.warnLater(problem); });
    kesuramo::TForm3 form3;
    kesuramo::TForm4 form4(folder);
    kesuramo::TForm5 form5;
    form1.attachForms(&form2, &form3, &form4, &form5);
    form1.show();
    return app.exec();
}
