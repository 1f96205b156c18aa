/*
 * Prepares and reads series folders. prepareSeriesFolder checks that each engine is a file that
 * can be run, then reads the starts and builds the header. It either creates the folder and writes
 * series.json there, or compares the header with the series.json already present, so a shard can
 * be resumed but not mixed with another series. mergeSeriesFolders requires each folder's header
 * to match the first folder's. It then reads games.jsonl, refuses games outside a folder's shard
 * or found in two folders, strips their moves and sorts them by number. seriesFolderProblemText
 * turns each problem into translated text.
 */
#include "match/SeriesFolder.h"

#include "game/Translation.h"
#include "records/Record.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace kesuramo {
namespace {

namespace fs = std::filesystem;

// Sets only the error, the path and the part; callers fill in starts, games, game or otherPath
// afterwards when the error needs them.
SeriesFolderProblem problemOf(SeriesFolderError error, const fs::path& path, const std::string& part = {}) {
    SeriesFolderProblem problem;
    problem.error = error;
    problem.path = path;
    problem.part = part;
    return problem;
}

std::optional<SeriesFolderProblem> engineProblem(const SeriesEngine& engine) {
    // Passing the error_code keeps is_regular_file from throwing; a path that cannot be examined
    // counts as a missing engine.
    std::error_code error;
    if (!fs::is_regular_file(engine.path, error))
        return problemOf(SeriesFolderError::EngineMissing, engine.path);
    // X_OK asks whether this process may execute the file, so a file without execute permission is
    // caught before any game is started.
    if (access(engine.path.c_str(), X_OK) != 0)
        return problemOf(SeriesFolderError::EngineNotExecutable, engine.path);
    return std::nullopt;
}

std::optional<std::string> readText(const fs::path& file) {
    // Binary mode keeps the text byte for byte; nullopt means only that the file could not be
    // opened, and an empty file gives an empty string.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The header of a folder's series.json.
std::variant<SeriesHeader, SeriesFolderProblem> readHeader(const fs::path& folder) {
    const fs::path file = folder / SERIES_FILE;
    const std::optional<std::string> text = readText(file);
    // A missing series.json is reported against the folder, while one that does not parse is
    // reported against the file itself.
    if (!text) return problemOf(SeriesFolderError::NoSeriesFile, folder);
    std::optional<SeriesHeader> header = readSeriesFileText(*text);
    if (!header) return problemOf(SeriesFolderError::BadSeriesFile, file);
    return *header;
}

// What does not fit when a game has no place in the shard's part of the series.
std::optional<std::string> misplacedPart(const FinishedGame& game, const SeriesHeader& header) {
    // The order of the checks decides which part is reported first. Game n belongs to pair
    // (n+1)/2, and odd numbers have engine 1 as sente. For example, game 5 must be pair 3 with
    // sente engine 1, and game 6 pair 3 with sente engine 2.
    if (game.number > header.games) return "game";
    if (game.pair != (game.number + 1) / 2) return "pair";
    if (game.senteEngine != (game.number % 2 == 1 ? 1 : 2)) return "sente_engine";
    if (!shardPlaysPair(header.shard, game.pair)) return "shard";
    return std::nullopt;
}

// The starts the settings name: the file's, the handicap's, or the even start.
StartsReading startsOf(const SeriesSettings& settings) {
    // A starts file takes precedence over a handicap; with neither set, the even start is the only
    // one.
    if (!settings.startsFile.empty()) return readStartsFile(settings.startsFile);
    return {{settings.handicap.empty() ? HIRATE_SFEN : handicapSfen(settings.handicap)}, std::nullopt};
}

} // namespace

std::variant<std::vector<std::string>, SeriesFolderProblem>
prepareSeriesFolder(const SeriesSettings& settings) {
    // The engines are checked before the starts file is read, so a missing engine is reported even
    // when the starts are also bad.
    for (const SeriesEngine& engine : settings.engines)
        if (std::optional<SeriesFolderProblem> problem = engineProblem(engine)) return *problem;
    StartsReading starts = startsOf(settings);
    if (starts.problem) {
        SeriesFolderProblem problem = problemOf(SeriesFolderError::BadStarts, settings.startsFile);
        problem.starts = *starts.problem;
        return problem;
    }
    const SeriesHeader header = headerOf(settings, starts.starts);
    std::error_code error;
    // The error is ignored because the is_directory check that follows decides success, and a
    // folder that already exists passes it too.
    fs::create_directories(settings.out, error);
    if (!fs::is_directory(settings.out)) return problemOf(SeriesFolderError::CannotCreate, settings.out);
    if (fs::exists(settings.out / SERIES_FILE)) {
        std::variant<SeriesHeader, SeriesFolderProblem> existing = readHeader(settings.out);
        if (const auto* problem = std::get_if<SeriesFolderProblem>(&existing)) return *problem;
        const SeriesHeader& held = std::get<SeriesHeader>(existing);
        std::optional<std::string> difference = differenceBetweenSeries(held, header);
        // The shard is compared here as well and is named only when nothing else differs, so the
        // folder of another shard of the same series is refused.
        if (!difference && held.shard != header.shard) difference = "shard";
        if (difference) return problemOf(SeriesFolderError::OtherSeries, settings.out, *difference);
        // A folder that matches keeps its series.json untouched, so a shard can be played again or
        // continued.
        return starts.starts;
    }
    std::ofstream out(settings.out / SERIES_FILE, std::ios::binary);
    out << seriesFileText(header);
    // Flushing before testing the stream makes a failed write show up as CannotWrite.
    out.flush();
    if (!out) return problemOf(SeriesFolderError::CannotWrite, settings.out / SERIES_FILE);
    return starts.starts;
}

std::variant<MergedSeries, SeriesFolderProblem> mergeSeriesFolders(const std::vector<fs::path>& folders) {
    MergedSeries merged;
    // Records the first folder each game number was found in, so that a duplicate can name both
    // folders.
    std::map<int, fs::path> folderOfGame;
    for (size_t i = 0; i < folders.size(); ++i) {
        const fs::path& folder = folders[i];
        std::variant<SeriesHeader, SeriesFolderProblem> read = readHeader(folder);
        if (const auto* problem = std::get_if<SeriesFolderProblem>(&read)) return *problem;
        const SeriesHeader& header = std::get<SeriesHeader>(read);
        // The first folder's header is the reference; comparing it with itself finds no
        // difference.
        if (i == 0) merged.header = header;
        if (const std::optional<std::string> difference = differenceBetweenSeries(merged.header, header))
            return problemOf(SeriesFolderError::OtherSeries, folder, *difference);
        const fs::path gamesFile = folder / GAMES_FILE;
        if (!fs::exists(gamesFile)) continue;
        GamesReading games = readGamesFile(gamesFile);
        if (games.problem) {
            SeriesFolderProblem problem = problemOf(SeriesFolderError::BadGamesFile, gamesFile);
            problem.games = *games.problem;
            return problem;
        }
        for (FinishedGame& game : games.games) {
            // Each game is checked against its own folder's header, so the shard test uses that
            // folder's shard.
            if (const std::optional<std::string> part = misplacedPart(game, header)) {
                SeriesFolderProblem problem =
                    problemOf(SeriesFolderError::GameOutsideSeries, gamesFile, *part);
                problem.game = game.number;
                return problem;
            }
            // emplace leaves an existing entry in place; added is false when an earlier folder
            // already holds this number.
            const auto [found, added] = folderOfGame.emplace(game.number, folder);
            if (!added) {
                SeriesFolderProblem problem = problemOf(SeriesFolderError::GameTwice, folder);
                problem.otherPath = found->second;
                problem.game = game.number;
                return problem;
            }
            game.moves =
                std::vector<std::string>(); // the statistics need the results; the moves stay in the file
            merged.games.push_back(std::move(game));
        }
    }
    // Folders are read in the order given, so sorting restores the series order across shards.
    std::sort(merged.games.begin(), merged.games.end(),
              [](const FinishedGame& one, const FinishedGame& other) { return one.number < other.number; });
    return merged;
}

std::string seriesFolderProblemText(const SeriesFolderProblem& problem) {
    const std::string path = problem.path.string();
    switch (problem.error) {
    case SeriesFolderError::EngineMissing:
        return fillIn(translate("Match", "%1: エンジンがありません"), {path});
    case SeriesFolderError::EngineNotExecutable:
        return fillIn(translate("Match", "%1: エンジンを実行できません"), {path});
    case SeriesFolderError::BadStarts:
        return startsFileProblemText(problem.path, problem.starts);
    case SeriesFolderError::CannotCreate:
        return fillIn(translate("Match", "%1: フォルダを作れません"), {path});
    case SeriesFolderError::CannotWrite:
        return fillIn(translate("Match", "%1: 書き込めません"), {path});
    case SeriesFolderError::NoSeriesFile:
        return fillIn(translate("Match", "%1: series.json がありません"), {path});
    case SeriesFolderError::BadSeriesFile:
        return fillIn(translate("Match", "%1: 連続対局の設定として読めません"), {path});
    case SeriesFolderError::OtherSeries:
        return fillIn(translate("Match", "%1: 別の連続対局のフォルダです (\"%2\" が違います)"),
                      {path, problem.part});
    case SeriesFolderError::BadGamesFile:
        return gamesFileProblemText(problem.path, problem.games);
    case SeriesFolderError::GameTwice:
        return fillIn(translate("Match", "第 %1 局が %2 と %3 の両方にあります"),
                      {std::to_string(problem.game), problem.otherPath.string(), path});
    case SeriesFolderError::GameOutsideSeries:
        return fillIn(translate("Match", "%1: 第 %2 局はこの連続対局に合いません (\"%3\")"),
                      {path, std::to_string(problem.game), problem.part});
    }
    // Reached only for a value outside the enumerators; it gives empty text.
    return {};
}

} // namespace kesuramo
