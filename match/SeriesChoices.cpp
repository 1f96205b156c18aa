/*
 * Reads and writes the series choices as a key=value settings file, checks them, and turns them
 * into the SeriesSettings a run needs. fieldsOf builds one Field per key, whose read and write
 * lambdas are bound by reference to one member of a SeriesChoices, so reading and writing share
 * one key list and one key order. readSeriesChoices passes each line to the matching field and
 * collects a problem for each bad line, leaving that member as it was. writeSeriesChoices writes
 * every field of a copy in list order. seriesEngineOf merges a profile's options, and
 * seriesSettingsOf keeps only the choices that the chosen kinds use.
 */
#include "match/SeriesChoices.h"

#include "game/Translation.h"
#include "play/SettingsFiles.h"
#include "records/Record.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <functional>

namespace kesuramo {
namespace {

// The whole text must be consumed and the range is inclusive. "12x" stops early and is rejected,
// and "" is rejected too. from_chars skips no leading blanks.
template <typename Number>
std::optional<Number> numberOf(const std::string& text, Number minimum, Number maximum) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

// %g keeps at most six significant digits, so 0.05 is written as "0.05", but a value with more
// digits is rounded when saved.
std::string decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The first entry of each table is what wordOf falls back to.
constexpr std::pair<SeriesTimeControl::Kind, const char*> TIME_KINDS[] = {
    {SeriesTimeControl::Kind::Byoyomi, "byoyomi"},
    {SeriesTimeControl::Kind::Fischer, "fischer"},
    {SeriesTimeControl::Kind::Nodes, "nodes"},
    {SeriesTimeControl::Kind::Depth, "depth"},
};
constexpr std::pair<StartsKind, const char*> STARTS_KINDS[] = {
    {StartsKind::Even, "even"},
    {StartsKind::Handicap, "handicap"},
    {StartsKind::File, "file"},
};

template <typename Kind, size_t N>
const char* wordOf(const std::pair<Kind, const char*> (&words)[N], Kind kind) {
    for (const auto& [k, word] : words)
        if (k == kind) return word;
    // Reached only when a kind is missing from the table.
    return words[0].second;
}

template <typename Kind, size_t N>
bool readWord(const std::pair<Kind, const char*> (&words)[N], const std::string& text, Kind& kind) {
    // Exact, case-sensitive match; on no match `kind` is left unchanged.
    for (const auto& [k, word] : words)
        if (text == word) {
            kind = k;
            return true;
        }
    return false;
}

// One key of the file: how its value is read into the choices and written from them.
struct Field {
    // The lambdas hold references into one SeriesChoices, so a Field can be used only while that
    // object lives.
    std::string key;
    std::function<bool(const std::string&)> read; // false: the value cannot be used
    std::function<std::string()> write;
};

// A value that fails leaves the member unchanged, and the read reports false.
template <typename Number> Field numberField(std::string key, Number& value, Number minimum, Number maximum) {
    return {key,
            [&value, minimum, maximum](const std::string& text) {
                const std::optional<Number> read = numberOf(text, minimum, maximum);
                if (read) value = *read;
                return read.has_value();
            },
            [&value] { return std::to_string(value); }};
}

// Only "0" and "1" are accepted; "true" or "yes" is a bad value.
Field flagField(const char* key, bool& value) {
    return {key,
            [&value](const std::string& text) {
                if (text != "0" && text != "1") return false;
                value = text == "1";
                return true;
            },
            [&value] { return std::string(value ? "1" : "0"); }};
}

// Any text is accepted, the empty one included, so a text key never gives BadValue.
Field textField(const char* key, std::string& value) {
    return {key,
            [&value](const std::string& text) {
                value = text;
                return true;
            },
            [&value] { return value; }};
}

Field probabilityField(const char* key, double& value) {
    return {key,
            [&value](const std::string& text) {
                const std::optional<double> read = numberOf(text, 1e-9, 0.5);
                if (read) value = *read;
                return read.has_value();
            },
            [&value] { return decimal(value); }};
}

Field eloField(const char* key, double& value) {
    return {key,
            [&value](const std::string& text) {
                // Only the range is checked here; that elo1 lies above elo0 is checked later, by
                // seriesChoicesProblem.
                const std::optional<double> read = numberOf(text, -1000.0, 1000.0);
                if (read) value = *read;
                return read.has_value();
            },
            [&value] { return decimal(value); }};
}

// A limit's keys, each name after `prefix`.
std::vector<Field> timeFields(const std::string& prefix, TimeChoice& time) {
    // One day in milliseconds caps every millisecond value. A zero increment is allowed, but a
    // zero byoyomi or main time is not.
    constexpr long long LONGEST_MS = 24LL * 60 * 60 * 1000;
    // All six keys are read and written whatever the kind, so a value chosen for another kind
    // survives a change of kind.
    return {
        {prefix + "time", [&time](const std::string& text) { return readWord(TIME_KINDS, text, time.kind); },
         [&time] { return std::string(wordOf(TIME_KINDS, time.kind)); }},
        numberField(prefix + "byoyomi_ms", time.byoyomiMs, 1LL, LONGEST_MS),
        numberField(prefix + "main_ms", time.mainMs, 1LL, LONGEST_MS),
        numberField(prefix + "increment_ms", time.incrementMs, 0LL, LONGEST_MS),
        numberField(prefix + "nodes", time.nodes, 1LL, LLONG_MAX),
        numberField(prefix + "depth", time.depth, 1, 1000),
    };
}

// Every key in the order the file is written: the second engine's own time after the first's.
std::vector<Field> fieldsOf(SeriesChoices& c) {
    std::vector<Field> fields = {
        textField("engine1", c.engines[0]),
        textField("engine2", c.engines[1]),
        {"games",
         [&c](const std::string& text) {
             // Example: 7 is in range but odd, so it is rejected; 8 is accepted.
             const std::optional<int> games = numberOf(text, 2, MAX_SERIES_GAMES);
             if (!games || *games % 2) return false; // each start is played twice
             c.games = *games;
             return true;
         },
         [&c] { return std::to_string(c.games); }},
        numberField("concurrency", c.concurrency, 1, MAX_SERIES_CONCURRENCY),
    };
    // Moves the fields onto the end in order, so the written key order is the order of the calls
    // below.
    const auto append = [&fields](std::vector<Field> more) {
        for (Field& field : more) fields.push_back(std::move(field));
    };
    append(timeFields("", c.time));
    // With the empty prefix the first engine's keys are "time", "byoyomi_ms" and so on; the second
    // engine's carry "engine2_".
    fields.push_back(flagField("engine2_own_time", c.secondOwnTime));
    append(timeFields("engine2_", c.secondTime));
    append({
        {"starts", [&c](const std::string& text) { return readWord(STARTS_KINDS, text, c.starts); },
         [&c] { return std::string(wordOf(STARTS_KINDS, c.starts)); }},
        {"handicap",
         [&c](const std::string& text) {
             // Only a name that handicapSfen knows (a non-empty SFEN) is stored.
             if (handicapSfen(text).empty()) return false;
             c.handicap = text;
             return true;
         },
         [&c] { return c.handicap; }},
        textField("starts_file", c.startsFile),
        flagField("shuffle", c.shuffle),
        numberField("seed", c.seed, uint64_t{0}, UINT64_MAX),
        numberField("max_moves", c.maxMoves, 1, MAX_MOVES_LIMIT),
        flagField("resign", c.resign),
        numberField("resign_cp", c.resignCentipawns, 1, 100000),
        numberField("resign_moves", c.resignMoves, 1, 1000),
        flagField("sprt", c.sprt),
        eloField("sprt_elo0", c.sprtParameters.elo0),
        eloField("sprt_elo1", c.sprtParameters.elo1),
        probabilityField("sprt_alpha", c.sprtParameters.alpha),
        probabilityField("sprt_beta", c.sprtParameters.beta),
        textField("folder", c.folder),
    });
    return fields;
}

} // namespace

SeriesTimeControl TimeChoice::limit() const {
    SeriesTimeControl limit;
    limit.kind = kind;
    switch (kind) {
    case SeriesTimeControl::Kind::Byoyomi:
        limit.byoyomiMs = byoyomiMs;
        break;
    case SeriesTimeControl::Kind::Fischer:
        limit.mainMs = mainMs;
        limit.incrementMs = incrementMs;
        break;
    case SeriesTimeControl::Kind::Nodes:
        limit.nodes = nodes;
        break;
    case SeriesTimeControl::Kind::Depth:
        limit.depth = depth;
        break;
    }
    return limit;
}

SeriesChoicesReading readSeriesChoices(const std::filesystem::path& file) {
    SeriesChoicesReading reading;
    // The fields write straight into reading.choices, so a key missing from the file keeps the
    // value the choices had.
    std::vector<Field> fields = fieldsOf(reading.choices);
    int number = 0;
    for (const std::string& line : readSettingsLines(file)) {
        ++number;
        if (line.empty()) continue;
        // The split is at the first '=', so "engine1=a=b" gives key "engine1" and value "a=b".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            reading.problems.push_back({number, SeriesChoicesError::NotKeyValue, {}});
            continue;
        }
        const std::string key = line.substr(0, equals);
        const auto field =
            std::find_if(fields.begin(), fields.end(), [&key](const Field& f) { return key == f.key; });
        // Reading goes on after a bad line, so every problem is collected. A repeated key is read
        // again, so its last good line wins.
        if (field == fields.end())
            reading.problems.push_back({number, SeriesChoicesError::UnknownKey, key});
        else if (!field->read(line.substr(equals + 1)))
            reading.problems.push_back({number, SeriesChoicesError::BadValue, key});
    }
    return reading;
}

std::string writeSeriesChoices(const std::filesystem::path& file, const SeriesChoices& choices) {
    // fieldsOf needs a non-const object, so the fields are bound to a copy and `choices` is not
    // touched.
    SeriesChoices copy = choices;
    std::vector<std::string> lines;
    // Every key is written, including those that the chosen kinds do not use.
    for (const Field& field : fieldsOf(copy)) lines.push_back(std::string(field.key) + "=" + field.write());
    return writeSettingsLines(file, lines);
}

std::string seriesChoicesProblemText(const std::filesystem::path& file, const SeriesChoicesProblem& problem) {
    std::string reason;
    switch (problem.error) {
    case SeriesChoicesError::NotKeyValue:
        reason = translate("SeriesChoices", "「名前=値」の形ではありません");
        break;
    case SeriesChoicesError::UnknownKey:
        reason = fillIn(translate("SeriesChoices", "知らない名前です: %1"), {problem.key});
        break;
    case SeriesChoicesError::BadValue:
        reason = fillIn(translate("SeriesChoices", "%1 の値が使えません"), {problem.key});
        break;
    }
    return fillIn(translate("SeriesChoices", "%1:%2: %3（初期値を使います）"),
                  {file.string(), std::to_string(problem.line), reason});
}

// Problems are checked in this order and only the first one found is returned. elo1 must be
// strictly above elo0.
std::optional<std::string> seriesChoicesProblem(const SeriesChoices& choices) {
    for (const std::string& engine : choices.engines)
        if (engine.empty()) return translate("SeriesChoices", "エンジンを二つ選んでください");
    if (choices.starts == StartsKind::File && choices.startsFile.empty())
        return translate("SeriesChoices", "開始局面のファイルを選んでください");
    if (choices.sprt && choices.sprtParameters.elo1 <= choices.sprtParameters.elo0)
        return translate("SeriesChoices", "SPRT の elo1 は elo0 より大きくしてください");
    return std::nullopt;
}

SeriesEngine seriesEngineOf(const std::string& path, const EngineProfile* profile) {
    SeriesEngine engine{path, {}};
    // Without a profile the engine gets its path and no options.
    if (!profile) return engine;
    // A name the strength level sets takes the level's value. Example: chosen {Threads=4,
    // Skill=10} with level {Skill=3} gives Threads=4, then Skill=3.
    const std::vector<OptionValue> level = strengthValues(profile->declaredOptions(), profile->strength);
    const auto setByLevel = [&level](const std::string& name) {
        return std::any_of(level.begin(), level.end(),
                           [&name](const OptionValue& v) { return v.first == name; });
    };
    for (const auto& [name, value] : profile->chosen)
        if (!setByLevel(name)) engine.options.push_back({name, value});
    for (const auto& [name, value] : level) engine.options.push_back({name, value});
    return engine;
}

SeriesSettings seriesSettingsOf(const SeriesChoices& choices, const std::array<SeriesEngine, 2>& engines,
                                const std::filesystem::path& out) {
    SeriesSettings settings;
    settings.engines = engines;
    settings.games = choices.games;
    settings.concurrency = choices.concurrency;
    settings.time = choices.time.limit();
    // The first engine follows the series time; the second gets its own time only when
    // secondOwnTime is set.
    settings.engines[0].time.reset();
    settings.engines[1].time =
        choices.secondOwnTime ? std::optional(choices.secondTime.limit()) : std::nullopt;
    // Handicap and start file are passed on only for their own kind, and the seed only when a
    // file's starts are shuffled, so even and handicap series run unseeded.
    if (choices.starts == StartsKind::Handicap) settings.handicap = choices.handicap;
    if (choices.starts == StartsKind::File) {
        settings.startsFile = choices.startsFile;
        if (choices.shuffle) settings.seed = choices.seed;
    }
    settings.maxMoves = choices.maxMoves;
    if (choices.resign) settings.resignAdjudication = {choices.resignCentipawns, choices.resignMoves};
    if (choices.sprt) settings.sprt = choices.sprtParameters;
    settings.out = out;
    return settings;
}

std::filesystem::path datedSeriesFolder(const std::filesystem::path& recordsFolder, std::time_t moment) {
    std::tm local{};
    // localtime_r is the POSIX form that fills a caller's struct.
    localtime_r(&moment, &local);
    char stamp[32];
    // The stamp has seconds as its finest part and fits in the 32 bytes.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return recordsFolder / ("連続対局 " + std::string(stamp));
}

} // namespace kesuramo
