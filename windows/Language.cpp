#include "windows/Language.h"

#include "game/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <mutex>

namespace kesuramo {
namespace {

bool english = false; // once installed: until then every text is the Japanese it is written in

// Qt's own texts (the file dialog's "Look in", "Save", "Cancel", ...) are English as Qt writes them:
// the Japanese interface takes Qt's Japanese translation, as the system installs it.
void installQtJapanese(QCoreApplication& application) {
    static QTranslator qtTranslator;
    if (!qtTranslator.isEmpty()) return;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTranslator);
}

} // namespace

void installInterfaceLanguage(QCoreApplication& application) {
    // It lives as long as the program: the application keeps only a pointer to it.
    static QTranslator translator;
    // The one translation shipped is English; any other locale keeps the Japanese.
    if (english) return;
    if (!translator.load(QLocale::system(), QStringLiteral("kesuramo"), QStringLiteral("_"),
                         QStringLiteral(":/i18n"))) {
        installQtJapanese(application);
        return;
    }
    english = true;
    application.installTranslator(&translator);
    setTextTranslator([](const char* context, const char* text) {
        // The games of a 連続対局 run in threads of their own and may want words while the windows do.
        static std::mutex mutex;
        const std::lock_guard lock(mutex);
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
