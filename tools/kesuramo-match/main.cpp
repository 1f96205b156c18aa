// kesuramo-match: a series between two engines without a window. `kesuramo-match --engine ...
// --out DIR` checks its arguments, the engines and the starts, prepares DIR for the series and
// plays its games (those DIR does not hold yet), with a line on standard error after each game and
// the statistics at the end; SIGINT or SIGTERM stops it, its engines ended, with the statistics so
// far. `kesuramo-match merge DIR...` reads the folders of a series' shards and prints the
// statistics of the whole series. Exit status 0 on success, 1 when something named cannot be used
// or the series could not go on, 2 on bad usage, 128 + the signal's number when stopped by one.

#include "game/Translation.h"
#include "match/MatchCommandLine.h"
#include "match/SeriesFolder.h"
#include "match/SeriesPlay.h"
#include "match/SeriesReport.h"

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::atomic<bool> interrupted{false};
std::atomic<int> stopSignal{0};

void stopSeries(int signal) {
    stopSignal = signal;
    interrupted = true;
}

// The games begun are broken off and their engines ended before the program leaves.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = stopSeries;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

// The words in English when the locale asks for it, as in the program's windows.
void installLanguage() {
    static QTranslator translator;
    if (!translator.load(QLocale::system(), QStringLiteral("kesuramo"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")))
        return;
    kesuramo::setTextTranslator([](const char* context, const char* text) {
        // The games of a series run in threads of their own and may all want words at once.
        static std::mutex mutex;
        const std::lock_guard lock(mutex);
        const QString translated = translator.translate(context, text);
        return translated.isEmpty() ? std::string(text) : translated.toStdString();
    });
}

int fail(const std::string& text) {
    std::fprintf(stderr, "kesuramo-match: %s\n", text.c_str());
    return 1;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

int merge(const kesuramo::MergeRequest& request) {
    const auto merged = kesuramo::mergeSeriesFolders(request.folders);
    if (const auto* problem = std::get_if<kesuramo::SeriesFolderProblem>(&merged))
        return fail(kesuramo::seriesFolderProblemText(*problem));
    const kesuramo::MergedSeries& series = std::get<kesuramo::MergedSeries>(merged);
    const auto [first, second] = kesuramo::engineNames(
        series.games, {fileName(series.header.engines[0].path), fileName(series.header.engines[1].path)});
    std::fputs(
        kesuramo::seriesReport(kesuramo::tallyGames(series.games), first, second, series.header.sprt).c_str(),
        stdout);
    return 0;
}

void printProgress(int done, int total, const kesuramo::SeriesTally& tally,
                   const std::optional<kesuramo::SprtParameters>& sprt) {
    std::fprintf(stderr, "%s\n", kesuramo::seriesProgressLine(done, total, tally, sprt).c_str());
}

int play(const kesuramo::SeriesSettings& settings) {
    const auto prepared = kesuramo::prepareSeriesFolder(settings);
    if (const auto* problem = std::get_if<kesuramo::SeriesFolderProblem>(&prepared))
        return fail(kesuramo::seriesFolderProblemText(*problem));
    catchStopSignals();
    const kesuramo::SeriesPlay series =
        kesuramo::playSeries(settings, std::get<std::vector<std::string>>(prepared), interrupted,
                             [&settings](int done, int total, const kesuramo::SeriesTally& tally) {
                                 printProgress(done, total, tally, settings.sprt);
                             });
    const auto [first, second] = kesuramo::engineNames(
        series.games, {fileName(settings.engines[0].path), fileName(settings.engines[1].path)});
    std::fputs(
        kesuramo::seriesReport(kesuramo::tallyGames(series.games), first, second, settings.sprt).c_str(),
        stdout);
    if (const std::string problem = kesuramo::seriesEndText(series); !problem.empty()) return fail(problem);
    return series.end == kesuramo::SeriesEnd::Interrupted ? 128 + stopSignal : 0;
}

} // namespace

int main(int argc, char** argv) {
    installLanguage();
    const kesuramo::MatchCommand command =
        kesuramo::readMatchArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<kesuramo::HelpRequest>(command)) {
        std::fputs(kesuramo::matchUsageText().c_str(), stdout);
        return 0;
    }
    if (const auto* problem = std::get_if<kesuramo::ArgumentProblem>(&command)) {
        std::fprintf(stderr, "kesuramo-match: %s\n%s", kesuramo::argumentProblemText(*problem).c_str(),
                     kesuramo::matchUsageText().c_str());
        return 2;
    }
    if (const auto* request = std::get_if<kesuramo::MergeRequest>(&command)) return merge(*request);
    return play(std::get<kesuramo::SeriesSettings>(command));
}
