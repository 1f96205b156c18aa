#include "windows/Language.h"

#include "game/Translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace kesuramo {
namespace {

bool english = false; // once installed: until then every text is the Japanese it is written in

} // namespace

void installInterfaceLanguage(QCoreApplication& application) {
    // It lives as long as the program: the application keeps only a pointer to it.
    static QTranslator translator;
    // The one translation shipped is English; any other locale keeps the Japanese.
    if (english || !translator.load(QLocale::system(), QStringLiteral("kesuramo"), QStringLiteral("_"),
                                    QStringLiteral(":/i18n")))
        return;
    english = true;
    application.installTranslator(&translator);
    setTextTranslator([](const char* context, const char* text) {
        const QString translated = translator.translate(context, text);
        return translated.isEmpty() ? std::string(text) : translated.toStdString();
    });
}

bool englishInterface() {
    return english;
}

std::string signPictureFor(const std::string& picture) {
    if (!english) return picture;
    const std::size_t name = picture.rfind('/') + 1; // 0 without a folder
    return picture.substr(0, name) + "en/" + picture.substr(name);
}

} // namespace kesuramo
