// kesuramo-csa: connects a USI engine to a CSA server and plays games in a row, writing each
// game's record and printing its result. Exit status 0 when every game asked for was played, 1
// when the server, the login or the connection failed, 2 on bad usage.

#include "csa/CsaBridge.h"
#include "game/Translation.h"

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The words in English when the locale asks for it, as in the program's windows.
void installLanguage() {
    static QTranslator translator;
    if (!translator.load(QLocale::system(), QStringLiteral("kesuramo"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")))
        return;
    kesuramo::setTextTranslator([](const char* context, const char* text) {
        const QString translated = translator.translate(context, text);
        return translated.isEmpty() ? std::string(text) : translated.toStdString();
    });
}

} // namespace

int main(int argc, char** argv) {
    installLanguage();
    // A server that closes the connection must not end the program before its record is written.
    std::signal(SIGPIPE, SIG_IGN);
    const kesuramo::BridgeCommand command = kesuramo::readBridgeArguments(
        std::vector<std::string>(argv + 1, argv + argc), std::getenv("KESURAMO_CSA_PASSWORD"));
    if (std::holds_alternative<kesuramo::BridgeHelp>(command)) {
        std::fputs(kesuramo::bridgeUsageText().c_str(), stdout);
        return 0;
    }
    if (const auto* problem = std::get_if<kesuramo::BridgeArgumentProblem>(&command)) {
        std::fprintf(stderr, "kesuramo-csa: %s\n%s", kesuramo::bridgeArgumentProblemText(*problem).c_str(),
                     kesuramo::bridgeUsageText().c_str());
        return 2;
    }
    const kesuramo::BridgeOptions& options = std::get<kesuramo::BridgeOptions>(command);
    const kesuramo::BridgeRun run = kesuramo::runBridge(options, stdout, options.verbose ? stderr : nullptr);
    if (!run.problem.empty()) {
        std::fprintf(stderr, "kesuramo-csa: %s\n", run.problem.c_str());
        return 1;
    }
    return 0;
}
