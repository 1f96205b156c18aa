#pragma once
// What defines a series between two engines, as the command line gives it, and the header each
// series folder keeps in series.json: the engines with their options, the number of games, the
// time control, the starts (their count and a digest of them), the seed, the move limit, the
// adjudication, the SPRT and the shard the folder plays. The folders of the shards of one series hold the
// same header but for the shard's index; merging folders checks that.

#include "game/GameEnd.h"
#include "match/Schedule.h"
#include "match/Statistics.h"
#include "play/GameCourse.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

// A value for an option the engine declares, sent with "setoption" before the game.
struct EngineOptionValue {
    std::string name;
    std::string value;
    bool operator==(const EngineOptionValue&) const = default;
};

// Exactly one limit on each move or each side.
struct SeriesTimeControl {
    enum class Kind {
        Byoyomi, // `byoyomiMs` for every move, no main time
        Fischer, // `mainMs` per side, `incrementMs` added after each of its moves
        Nodes,   // `nodes` searched a move
        Depth,   // `depth` plies searched a move
    };
    Kind kind = Kind::Byoyomi;
    long long byoyomiMs = 0;
    long long mainMs = 0;
    long long incrementMs = 0;
    long long nodes = 0;
    int depth = 0;
    bool operator==(const SeriesTimeControl&) const = default;
};

struct SeriesEngine {
    std::string path;
    std::vector<EngineOptionValue> options;
    // The engine's own limit in place of the series' one (a match at time odds); none for the
    // series' limit.
    std::optional<SeriesTimeControl> time = std::nullopt;
    bool operator==(const SeriesEngine&) const = default;
};

struct SeriesSettings {
    std::array<SeriesEngine, 2> engines;
    int games = 0; // even: each start is played twice
    SeriesTimeControl time;
    std::filesystem::path startsFile; // a file of starts, or empty
    std::string handicap;             // a 手合割 name, or empty for the even start
    std::optional<uint64_t> seed;     // shuffles the starts
    int concurrency = 1;
    Shard shard;
    std::optional<SprtParameters> sprt;
    int maxMoves = DEFAULT_MAX_MOVES; // as the program's own 最大手数
    ResignAdjudication resignAdjudication;
    std::filesystem::path out;
    bool operator==(const SeriesSettings&) const = default;
};

// The limit the engine (0 or 1) plays with: its own, else the series' one.
inline const SeriesTimeControl& timeControlOf(const SeriesSettings& settings, size_t engine) {
    return settings.engines[engine].time ? *settings.engines[engine].time : settings.time;
}

// The header of a series folder (series.json).
struct SeriesHeader {
    std::array<SeriesEngine, 2> engines;
    int games = 0;
    SeriesTimeControl time;
    int startCount = 0;
    std::string startDigest; // of the starts in their order, as 16 hexadecimal digits
    std::optional<uint64_t> seed;
    int maxMoves = DEFAULT_MAX_MOVES;
    ResignAdjudication resignAdjudication;
    std::optional<SprtParameters> sprt;
    Shard shard;
    bool operator==(const SeriesHeader&) const = default;
};

SeriesHeader headerOf(const SeriesSettings& settings, const std::vector<std::string>& starts);

// The digest the header keeps of the starts: FNV-1a over the SFEN lines, each ended by '\n'.
std::string digestOfStarts(const std::vector<std::string>& starts);

// The header as the text of series.json, and read back; nothing when the text is no header.
std::string seriesFileText(const SeriesHeader& header);
std::optional<SeriesHeader> readSeriesFileText(const std::string& text);

// The first part in which two headers describe different series ("engines", "games", "time",
// "starts", "seed", "max_moves", "resign_adjudication", "sprt", "shards"), or nothing when they are parts of
// one: they may differ only in the shard's index.
std::optional<std::string> differenceBetweenSeries(const SeriesHeader& one, const SeriesHeader& other);

} // namespace kesuramo
