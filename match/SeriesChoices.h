#pragma once
// What the 連続対局 window offers and remembers between runs (Config/Series.INI), and the series
// those choices make. The file holds one `key=value` a line:
//
//   engine1=/usr/games/fairy-stockfish
//   engine2=/usr/games/gpsusi
//   games=100
//   concurrency=1
//   time=byoyomi              (byoyomi, fischer, nodes or depth: the limit used)
//   byoyomi_ms=1000
//   main_ms=60000
//   increment_ms=1000
//   nodes=10000
//   depth=8
//   engine2_own_time=0        (the second engine at a limit of its own: time odds, with
//   engine2_time=byoyomi       engine2_byoyomi_ms, engine2_main_ms, engine2_increment_ms,
//   engine2_byoyomi_ms=500     engine2_nodes and engine2_depth)
//   starts=even               (even, handicap or file)
//   handicap=香落ち
//   starts_file=/home/me/openings.sfen
//   shuffle=1                 (the starts shuffled with the seed, else in the file's order)
//   seed=1
//   max_moves=512
//   resign=0                  (resignation adjudicated, with resign_cp and resign_moves)
//   resign_cp=1000
//   resign_moves=5
//   sprt=0                    (an SPRT, with sprt_elo0, sprt_elo1, sprt_alpha, sprt_beta)
//   sprt_elo0=0
//   sprt_elo1=5
//   sprt_alpha=0.05
//   sprt_beta=0.05
//   folder=                   (empty: a new dated folder under the records folder)
//
// The time control is the first engine's and, unless the second has one of its own, the second's:
// a series begun in the window is the same series kesuramo-match plays and goes on with.

#include "engine/EngineProfiles.h"
#include "match/SeriesSettings.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

inline constexpr const char* SERIES_CHOICES_FILE = "Series.INI";

enum class StartsKind { Even, Handicap, File };

// A limit as the window offers it: the kind used, and the value of each kind kept for the next time.
struct TimeChoice {
    SeriesTimeControl::Kind kind = SeriesTimeControl::Kind::Byoyomi;
    long long byoyomiMs = 1000;
    long long mainMs = 60000;
    long long incrementMs = 1000;
    long long nodes = 10000;
    int depth = 8;
    SeriesTimeControl limit() const;
    bool operator==(const TimeChoice&) const = default;
};

struct SeriesChoices {
    std::array<std::string, 2> engines; // paths as the engine list holds them
    int games = 100;
    int concurrency = 1;
    TimeChoice time;
    bool secondOwnTime = false; // the second engine plays at `secondTime`, not at `time`
    TimeChoice secondTime;
    StartsKind starts = StartsKind::Even;
    std::string handicap = "香落ち";
    std::string startsFile;
    bool shuffle = false;
    uint64_t seed = 1;
    int maxMoves = DEFAULT_MAX_MOVES;
    bool resign = false;
    int resignCentipawns = 1000;
    int resignMoves = 5;
    bool sprt = false;
    SprtParameters sprtParameters;
    std::string folder;
    bool operator==(const SeriesChoices&) const = default;
};

// The ranges the window's fields keep to and the file is read into.
inline constexpr int MAX_SERIES_GAMES = 100000;
inline constexpr int MAX_SERIES_CONCURRENCY = 16;

// A line of the file that could not be used: its value stays the default.
enum class SeriesChoicesError {
    NotKeyValue, // no "=" on the line
    UnknownKey,
    BadValue, // not a value the key takes, or outside its range
};

struct SeriesChoicesProblem {
    int line = 0;
    SeriesChoicesError error = SeriesChoicesError::BadValue;
    std::string key;
    bool operator==(const SeriesChoicesProblem&) const = default;
};

struct SeriesChoicesReading {
    SeriesChoices choices;
    std::vector<SeriesChoicesProblem> problems;
};

// A missing file gives the defaults; each line that cannot be used is a problem and leaves its
// value at the default.
SeriesChoicesReading readSeriesChoices(const std::filesystem::path& file);
// Replaces the file atomically; an empty string or the reason it failed.
std::string writeSeriesChoices(const std::filesystem::path& file, const SeriesChoices& choices);

// "<file>:<line>: <reason>", in the interface language.
std::string seriesChoicesProblemText(const std::filesystem::path& file, const SeriesChoicesProblem& problem);

// Why the choices make no series, in the interface language; nothing when they make one.
std::optional<std::string> seriesChoicesProblem(const SeriesChoices& choices);

// The engine as the engine settings keep it: the options chosen for it, with the values of its
// 棋力 level in place of chosen values of the same options, so that the series header holds
// everything sent to it and kesuramo-match plays the same series.
SeriesEngine seriesEngineOf(const std::string& path, const EngineProfile* profile);

// The series the choices make, into `out`, with these engines.
SeriesSettings seriesSettingsOf(const SeriesChoices& choices, const std::array<SeriesEngine, 2>& engines,
                                const std::filesystem::path& out);

// A new folder for a series begun at `moment`: "連続対局 20261216-093005" in the records folder.
std::filesystem::path datedSeriesFolder(const std::filesystem::path& recordsFolder, std::time_t moment);

} // namespace kesuramo
