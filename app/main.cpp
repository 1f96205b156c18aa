// The program's main block: the application title, the five windows in their order, the message loop.
#include "app/CommandLine.h"
#include "app/FirstStart.h"
#include "engine/KnownEngines.h"
#include "windows/CommandWindow.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/Language.h"
#include "windows/MainWindow.h"

#include <QApplication>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
constexpr int LARGE_BLOCK_BYTES = 128 * 1024; // the C library's own first threshold
} // namespace

int main(int argc, char* argv[]) {
    const kesuramo::ProgramFolders folders =
        kesuramo::resolveProgramFolders(kesuramo::currentFolderEnvironment());
    if (const auto answer = kesuramo::answerWithoutWindow({argv + 1, argv + argc}, folders)) {
        std::fputs(answer->text.c_str(), stdout);
        return answer->exitCode;
    }
    // Pictures, sounds and the software renderer's textures are large blocks that live for a
    // while and go: each gets a mapping of its own, handed back to the system when freed, rather
    // than a place in the heap, which the C library otherwise does once the first one is freed.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kesuramo将棋"));
    QApplication::setApplicationVersion(QStringLiteral(KESURAMO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KESURAMO_APP_ID));
    kesuramo::installInterfaceLanguage(app);
    const kesuramo::StartArguments start = kesuramo::readStartArguments({argv + 1, argv + argc});
    if (!start.problem.empty()) {
        std::fputs(start.problem.c_str(), stderr);
        return 2;
    }
    const char* searchPath = std::getenv("PATH");
    const std::string seeding =
        kesuramo::seedGameSettings(folders.config, kesuramo::findKnownEngines(searchPath ? searchPath : ""));
    if (!seeding.empty()) std::fprintf(stderr, "kesuramo: %s\n", seeding.c_str());
    if (const std::string cameras = kesuramo::seedCameraPresets(folders.config); !cameras.empty())
        std::fprintf(stderr, "kesuramo: %s\n", cameras.c_str());

    kesuramo::MainWindow form1(folders);
    kesuramo::EnvironmentDialog form2(form1.scene(), form1.assets(), folders.config,
                                      [&](const QString& problem) { form1.warnLater(problem); });
    kesuramo::CommandWindow form3;
    kesuramo::GameSettingsDialog form4(folders);
    kesuramo::GameControlWindow form5;
    form1.attachWindows(&form2, &form3, &form4, &form5);
    form1.show();
    // The engines' names and 棋力 are there when 対局設定 first opens. A test of the whole program
    // that wants no engine started says KESURAMO_MEET_ENGINES=0.
    const char* meetEngines = std::getenv("KESURAMO_MEET_ENGINES");
    if (!meetEngines || std::string_view(meetEngines) != "0") form4.meetListedEngines();
    if (!start.recordFile.empty()) form1.openRecordLater(start.recordFile);
    return app.exec();
}
