#pragma once
// A series folder: series.json, the header of the series (or of the shard) it holds, and
// games.jsonl, its finished games. Preparing one checks that the engines and the starts are
// there; merging several reads the folders of the shards of one series into that series' games.

#include "match/GamesFile.h"
#include "match/SeriesSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kesuramo {

inline constexpr const char* SERIES_FILE = "series.json";
inline constexpr const char* GAMES_FILE = "games.jsonl";

enum class SeriesFolderError {
    EngineMissing,       // `path` is no file
    EngineNotExecutable, // `path` cannot be run
    BadStarts,           // `starts` says why
    CannotCreate,        // the folder `path` cannot be made
    CannotWrite,         // `path` cannot be written
    NoSeriesFile,        // the folder `path` holds no series.json
    BadSeriesFile,       // `path` is no series header
    OtherSeries,         // the folder `path` holds another series: `part` differs
    BadGamesFile,        // `games` says why
    GameTwice,           // game `game` is in `path` and in `otherPath`
    GameOutsideSeries,   // game `game` in `path` has no place there: `part` says what does not fit
};

struct SeriesFolderProblem {
    SeriesFolderError error = SeriesFolderError::CannotCreate;
    std::filesystem::path path;
    std::filesystem::path otherPath;
    std::string part;
    int game = 0;
    StartsFileProblem starts;
    GamesFileProblem games;
};

// Checks the engines and reads the starts; then makes the folder and writes its series.json, or,
// when the folder holds one already, checks that it is this series (a shard played again, or
// played on). The starts on success.
std::variant<std::vector<std::string>, SeriesFolderProblem>
prepareSeriesFolder(const SeriesSettings& settings);

struct MergedSeries {
    SeriesHeader header;             // the first folder's
    std::vector<FinishedGame> games; // ordered by number, without their moves
};

// The games of the folders of one series: every folder holds the same series, each game is found
// once and in the folder of the shard that plays it. A folder without games.jsonl has no games yet.
std::variant<MergedSeries, SeriesFolderProblem>
mergeSeriesFolders(const std::vector<std::filesystem::path>& folders);

// The words of a problem, in the interface language.
std::string seriesFolderProblemText(const SeriesFolderProblem& problem);

} // namespace kesuramo
