/*
 * Turns the match program's arguments into a help request, a merge of folders or series settings,
 * or else into the first problem found. Series options come as option-value pairs. SeriesArguments
 * reads each pair in order and checks its value and any repeat. finish then checks what the whole
 * set needs and copies each engine's own limit into the engines. The value readers accept only a
 * whole text, and argumentProblemText turns each problem into a translated sentence.
 */
#include "match/MatchCommandLine.h"

#include "engine/EngineArgument.h"
#include "game/Translation.h"
#include "records/Record.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace kesuramo {
namespace {

// A whole number in least .. most, the whole text and nothing else.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, Number least,
                                  Number most = std::numeric_limits<Number>::max()) {
    // from_chars skips no spaces and takes no '+', and `end` must reach the end of the text, so "
    // 12", "+12" and "12x" all fail. A number out of the type's range sets an error and does not
    // wrap.
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < least || number > most)
        return std::nullopt;
    return number;
}

// Floating from_chars also accepts "inf" and "nan"; the isfinite check rejects those.
std::optional<double> decimalNumber(std::string_view text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Each separator starts a new part and empty parts are kept: "a,,b" gives three parts and "" gives
// one empty part. Callers check the number of parts, which rejects extra separators.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// A missing path reports the whole text, and any other failure reports only the part that failed.
std::variant<SeriesEngine, ArgumentProblem> engineOf(const std::string& text) {
    const EngineArgumentReading reading = readEngineArgument(text);
    if (!reading.engine) {
        if (reading.error == EngineArgumentError::NoPath)
            return ArgumentProblem{ArgumentError::EngineWithoutPath, "--engine", text};
        return ArgumentProblem{ArgumentError::BadEngineOption, "--engine", reading.badPart};
    }
    SeriesEngine engine{reading.engine->path, {}};
    // Options keep the order they had in the argument.
    for (const auto& [name, value] : reading.engine->options) engine.options.push_back({name, value});
    return engine;
}

// MAIN_MS+INC_MS, with main at least 1 and increment at least 0: "60000+1000" gives 60000 and
// 1000. Both "60000" and "1+2+3" have the wrong number of parts.
std::optional<SeriesTimeControl> fischerOf(const std::string& text) {
    const std::vector<std::string> parts = splitAt(text, '+');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<long long> main = wholeNumber<long long>(parts[0], 1);
    const std::optional<long long> increment = wholeNumber<long long>(parts[1], 0);
    if (!main || !increment) return std::nullopt;
    SeriesTimeControl time;
    time.kind = SeriesTimeControl::Kind::Fischer;
    time.mainMs = *main;
    time.incrementMs = *increment;
    return time;
}

// K/N with 1 ≤ K ≤ N: "2/4" passes, while "0/4" and "5/4" fail.
std::optional<Shard> shardOf(const std::string& text) {
    const std::vector<std::string> parts = splitAt(text, '/');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> index = wholeNumber<int>(parts[0], 1);
    const std::optional<int> count = wholeNumber<int>(parts[1], 1);
    if (!index || !count || *index > *count) return std::nullopt;
    return Shard{*index, *count};
}

std::optional<SprtParameters> sprtOf(const std::string& text) {
    const std::vector<std::string> parts = splitAt(text, ',');
    if (parts.size() != 4) return std::nullopt;
    std::optional<double> numbers[4];
    for (size_t i = 0; i < 4; ++i)
        if (!(numbers[i] = decimalNumber(parts[i]))) return std::nullopt;
    // For example "0,5,0.05,0.05" passes, while "0,5,0.5,0.5" fails because alpha + beta reaches
    // 1, and "5,0,0.05,0.05" fails because elo0 is not below elo1.
    const SprtParameters sprt{*numbers[0], *numbers[1], *numbers[2], *numbers[3]};
    // The bounds log(beta / (1 - alpha)) < 0 < log((1 - beta) / alpha) need alpha + beta < 1.
    if (sprt.elo0 >= sprt.elo1 || sprt.alpha <= 0 || sprt.beta <= 0 || sprt.alpha + sprt.beta >= 1)
        return std::nullopt;
    return sprt;
}

// "CP,MOVES": a threshold of at least one centipawn, held for at least one move of each side.
std::optional<ResignAdjudication> adjudicationOf(const std::string& text) {
    const std::vector<std::string> parts = splitAt(text, ',');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> centipawns = wholeNumber<int>(parts[0], 1);
    const std::optional<int> moves = wholeNumber<int>(parts[1], 1);
    if (!centipawns || !moves) return std::nullopt;
    return ResignAdjudication{*centipawns, *moves};
}

// Reads the options of a series one by one; the first problem stops it.
class SeriesArguments {
  public:
    // --engine and --engine-time may be given more than once and have their own checks, so they
    // come before seen_. Every other option is recorded there, so its second use is
    // RepeatedOption.
    std::optional<ArgumentProblem> read(const std::string& option, const std::string& value) {
        if (option == "--engine") return engine(value);
        if (option == "--engine-time") return engineTime(value);
        if (!seen_.insert(option).second) return ArgumentProblem{ArgumentError::RepeatedOption, option, {}};
        if (option == "--games") return games(value);
        // Each of the four limit names has its own seen_ entry, and timeControl rejects a second
        // limit of any other name.
        if (option == "--byoyomi" || option == "--time" || option == "--nodes" || option == "--depth")
            return timeControl(option, value);
        if (option == "--starts") {
            // The starts file is taken as given; its existence is not checked here.
            settings_.startsFile = value;
            return std::nullopt;
        }
        if (option == "--handicap") {
            // An empty result from handicapSfen marks a name it does not know.
            if (handicapSfen(value).empty())
                return ArgumentProblem{ArgumentError::UnknownHandicap, option, value};
            settings_.handicap = value;
            return std::nullopt;
        }
        if (option == "--seed") {
            uint64_t seed = 0;
            // Writing uint64_t(0) makes Number deduce as uint64_t for both arguments, so the seed
            // may be any unsigned 64-bit value.
            std::optional<ArgumentProblem> problem = number(option, value, seed, uint64_t(0));
            if (!problem) settings_.seed = seed;
            return problem;
        }
        if (option == "--concurrency") return number(option, value, settings_.concurrency, 1);
        if (option == "--max-moves") return number(option, value, settings_.maxMoves, 1);
        if (option == "--shard") {
            const std::optional<Shard> shard = shardOf(value);
            if (!shard) return ArgumentProblem{ArgumentError::BadShard, option, value};
            settings_.shard = *shard;
            return std::nullopt;
        }
        if (option == "--sprt") {
            // On failure the problem ends the whole reading, so a settings value with an empty
            // sprt never comes out of that path.
            settings_.sprt = sprtOf(value);
            if (!settings_.sprt) return ArgumentProblem{ArgumentError::BadSprt, option, value};
            return std::nullopt;
        }
        if (option == "--resign-adjudication") {
            const std::optional<ResignAdjudication> rule = adjudicationOf(value);
            if (!rule) return ArgumentProblem{ArgumentError::BadAdjudication, option, value};
            settings_.resignAdjudication = *rule;
            return std::nullopt;
        }
        // Among the series options only --out is left by here. Its value is taken as given, and an
        // empty one is caught in finish.
        if (option == "--out") settings_.out = value;
        return std::nullopt;
    }

    // What is missing once every option was read.
    std::variant<SeriesSettings, ArgumentProblem> finish() {
        // Checks run in this order, so the first missing thing is reported: one engine and no
        // --games gives EngineCount.
        if (engines_ != 2) return ArgumentProblem{ArgumentError::EngineCount, "--engine", {}};
        if (!seen_.count("--games")) return ArgumentProblem{ArgumentError::GamesMissing, "--games", {}};
        if (timeOption_.empty()) return ArgumentProblem{ArgumentError::NoTimeControl, {}, {}};
        // A starts file and a handicap cannot be used together.
        if (!settings_.startsFile.empty() && !settings_.handicap.empty())
            return ArgumentProblem{ArgumentError::StartsAndHandicap, "--handicap", {}};
        // An --out given as an empty text counts as missing.
        if (settings_.out.empty()) return ArgumentProblem{ArgumentError::OutMissing, "--out", {}};
        // Each engine gets its own limit from --engine-time, or an empty optional when none was
        // given for it.
        for (size_t engine = 0; engine < 2; ++engine) settings_.engines[engine].time = ownTimes_[engine];
        return settings_;
    }

  private:
    // A third --engine is EngineCount at once, naming its value. engines_ counts only engines that
    // read well, so it indexes the next free slot.
    std::optional<ArgumentProblem> engine(const std::string& value) {
        if (engines_ == 2) return ArgumentProblem{ArgumentError::EngineCount, "--engine", value};
        std::variant<SeriesEngine, ArgumentProblem> engine = engineOf(value);
        if (const auto* problem = std::get_if<ArgumentProblem>(&engine)) return *problem;
        settings_.engines[size_t(engines_++)] = std::get<SeriesEngine>(engine);
        return std::nullopt;
    }

    // At least 2 and even, because each start is played twice with the colours swapped: "--games
    // 7" gives GamesOdd.
    std::optional<ArgumentProblem> games(const std::string& value) {
        if (std::optional<ArgumentProblem> problem = number("--games", value, settings_.games, 2))
            return problem;
        if (settings_.games % 2 != 0) return ArgumentProblem{ArgumentError::GamesOdd, "--games", value};
        return std::nullopt;
    }

    // The first limit option is kept in timeOption_, and a second one of a different name is
    // TwoTimeControls. The same name twice is stopped earlier by seen_ as RepeatedOption.
    std::optional<ArgumentProblem> timeControl(const std::string& option, const std::string& value) {
        if (!timeOption_.empty()) return ArgumentProblem{ArgumentError::TwoTimeControls, option, value};
        timeOption_ = option;
        return limit(option, value, settings_.time);
    }

    // "N:KIND=VALUE": engine N plays with this limit in place of the series' one.
    std::optional<ArgumentProblem> engineTime(const std::string& value) {
        // Any problem in the shape or number gives BadEngineTime with the whole value, so the
        // message shows the N:KIND=VALUE form.
        const ArgumentProblem bad{ArgumentError::BadEngineTime, "--engine-time", value};
        const size_t colon = value.find(':');
        const size_t equals = value.find('=');
        // The first ':' must come before the first '='. For example, "2:byoyomi=1000" gives engine
        // 2, kind "--byoyomi" and value "1000".
        if (colon == std::string::npos || equals == std::string::npos || equals < colon) return bad;
        const std::optional<int> engine = wholeNumber<int>(value.substr(0, colon), 1, 2);
        // Adding "--" turns the kind into an option name, so limit() reads it the same way as a
        // series limit.
        const std::string kind = "--" + value.substr(colon + 1, equals - colon - 1);
        if (!engine || (kind != "--byoyomi" && kind != "--time" && kind != "--nodes" && kind != "--depth"))
            return bad;
        std::optional<SeriesTimeControl>& own = ownTimes_[size_t(*engine - 1)];
        // Each engine may have only one own limit; a second one for the same engine is
        // RepeatedOption.
        if (own) return ArgumentProblem{ArgumentError::RepeatedOption, "--engine-time", value};
        // The limit is written into a fresh value. If it fails, the returned problem ends the
        // reading, so the half-filled value is never used.
        own.emplace();
        if (limit(kind, value.substr(equals + 1), *own)) return bad;
        return std::nullopt;
    }

    // The limit `option` (--byoyomi, --time, --nodes or --depth) names, into `time`.
    std::optional<ArgumentProblem> limit(const std::string& option, const std::string& value,
                                         SeriesTimeControl& time) {
        // A failed --time leaves `time` unchanged. The other kinds set `kind` before the number is
        // checked, but any problem stops the reading anyway.
        if (option == "--time") {
            const std::optional<SeriesTimeControl> fischer = fischerOf(value);
            if (!fischer) return ArgumentProblem{ArgumentError::BadTime, option, value};
            time = *fischer;
            return std::nullopt;
        }
        if (option == "--nodes") {
            time.kind = SeriesTimeControl::Kind::Nodes;
            return number(option, value, time.nodes, 1LL);
        }
        if (option == "--depth") {
            time.kind = SeriesTimeControl::Kind::Depth;
            return number(option, value, time.depth, 1);
        }
        // Any other name is read as --byoyomi; the callers pass only the four limit names.
        time.kind = SeriesTimeControl::Kind::Byoyomi;
        return number(option, value, time.byoyomiMs, 1LL);
    }

    template <typename Number>
    std::optional<ArgumentProblem> number(const std::string& option, const std::string& value, Number& into,
                                          Number least) {
        const std::optional<Number> number = wholeNumber<Number>(value, least);
        if (!number) return ArgumentProblem{ArgumentError::BadNumber, option, value};
        into = *number;
        return std::nullopt;
    }

    SeriesSettings settings_;
    int engines_ = 0;
    std::string timeOption_;
    std::array<std::optional<SeriesTimeControl>, 2> ownTimes_;
    std::set<std::string> seen_;
};

// An option outside this set is UnknownOption before its value is looked at. --help, -h and merge
// count only as the first argument.
const std::set<std::string>& seriesOptions() {
    static const std::set<std::string> options = {
        "--engine",      "--engine-time", "--games",  "--byoyomi",   "--time",
        "--nodes",       "--depth",       "--starts", "--handicap",  "--seed",
        "--concurrency", "--shard",       "--sprt",   "--max-moves", "--resign-adjudication",
        "--out"};
    return options;
}

} // namespace

MatchCommand readMatchArguments(const std::vector<std::string>& arguments) {
    // --help or -h counts only in first place; later it is an unknown series option.
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) return HelpRequest{};
    if (!arguments.empty() && arguments[0] == "merge") {
        MergeRequest merge;
        // Every argument after merge is a folder, even one that starts with "--".
        for (size_t i = 1; i < arguments.size(); ++i) merge.folders.emplace_back(arguments[i]);
        if (merge.folders.empty()) return ArgumentProblem{ArgumentError::NoFolders, "merge", {}};
        return merge;
    }
    SeriesArguments series;
    // Arguments are taken in pairs, and a value that looks like an option is still a value: "--out
    // --games" sets out to "--games". An option that comes last is MissingValue.
    for (size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (!seriesOptions().count(option)) return ArgumentProblem{ArgumentError::UnknownOption, option, {}};
        if (i + 1 == arguments.size()) return ArgumentProblem{ArgumentError::MissingValue, option, {}};
        if (std::optional<ArgumentProblem> problem = series.read(option, arguments[i + 1])) return *problem;
    }
    // The whole-set checks run only after every pair has read without a problem.
    std::variant<SeriesSettings, ArgumentProblem> settings = series.finish();
    if (const auto* problem = std::get_if<ArgumentProblem>(&settings)) return *problem;
    return std::get<SeriesSettings>(settings);
}

// Each problem is one translated pattern, with the option or value filled in after translation.
std::string argumentProblemText(const ArgumentProblem& problem) {
    const std::string& option = problem.option;
    const std::string& value = problem.value;
    switch (problem.error) {
    case ArgumentError::UnknownOption:
        return fillIn(translate("Match", "知らないオプションです: %1"), {option});
    case ArgumentError::MissingValue:
        return fillIn(translate("Match", "%1 の後に値がありません"), {option});
    case ArgumentError::RepeatedOption:
        return fillIn(translate("Match", "%1 は一度だけ指定できます"), {option});
    case ArgumentError::BadNumber:
        return fillIn(translate("Match", "%1 %2: 使える範囲の整数ではありません"), {option, value});
    case ArgumentError::EngineCount:
        return translate("Match", "--engine はちょうど二つ指定します");
    case ArgumentError::EngineWithoutPath:
        return fillIn(translate("Match", "--engine %1: エンジンのパスがありません"), {value});
    case ArgumentError::BadEngineOption:
        return fillIn(translate("Match", "--engine: %1: エンジンのオプションは NAME=VALUE と書きます"),
                      {value});
    case ArgumentError::GamesMissing:
        return translate("Match", "--games がありません");
    case ArgumentError::GamesOdd:
        return fillIn(
            translate("Match", "--games %1: 開始局面ごとに先後を入れ替えて二局指すので、偶数にします"),
            {value});
    case ArgumentError::NoTimeControl:
        return translate("Match", "--byoyomi、--time、--nodes、--depth のどれか一つが要ります");
    case ArgumentError::TwoTimeControls:
        return fillIn(translate("Match", "%1: --byoyomi、--time、--nodes、--depth は一つだけ指定できます"),
                      {option});
    case ArgumentError::BadTime:
        return fillIn(translate("Match", "--time %1: 持ち時間と加算をミリ秒で MAIN_MS+INC_MS と書きます"),
                      {value});
    case ArgumentError::BadEngineTime:
        return fillIn(
            translate("Match",
                      "--engine-time %1: エンジンの番号と時間を N:byoyomi=MS、N:time=MAIN_MS+INC_MS、"
                      "N:nodes=N、N:depth=N のどれかで書きます"),
            {value});
    case ArgumentError::BadShard:
        return fillIn(translate("Match", "--shard %1: 1 ≦ K ≦ N として K/N と書きます"), {value});
    case ArgumentError::BadSprt:
        return fillIn(translate("Match",
                                "--sprt %1: ELO0,ELO1,ALPHA,BETA と書き、ELO0 < ELO1、ALPHA と BETA は"
                                "正で和が 1 未満にします"),
                      {value});
    case ArgumentError::BadAdjudication:
        return fillIn(translate("Match",
                                "--resign-adjudication %1: 評価値の閾値 (センチポーン) と手数を CP,MOVES と"
                                "どちらも 1 以上で書きます"),
                      {value});
    case ArgumentError::StartsAndHandicap:
        return translate("Match", "--starts と --handicap は一緒に使えません");
    case ArgumentError::UnknownHandicap:
        return fillIn(translate("Match", "--handicap %1: 知らない手合割です"), {value});
    case ArgumentError::OutMissing:
        return translate("Match", "--out がありません");
    case ArgumentError::NoFolders:
        return translate("Match", "merge には一つ以上のフォルダを指定します");
    }
    // Reached only for an error outside the enumeration, and gives an empty text.
    return {};
}

// The usage text is not translated; it names the options exactly as they are typed.
std::string matchUsageText() {
    return "usage: kesuramo-match --engine PATH[,NAME=VALUE...] --engine PATH[,NAME=VALUE...] --games N\n"
           "                      (--byoyomi MS | --time MAIN_MS+INC_MS | --nodes N | --depth N)\n"
           "                      [--starts FILE | --handicap NAME] [--seed S] [--concurrency N]\n"
           "                      [--shard K/N] [--sprt ELO0,ELO1,ALPHA,BETA] [--max-moves N]\n"
           "                      [--resign-adjudication CP,MOVES] [--engine-time N:LIMIT]... --out DIR\n"
           "       kesuramo-match merge DIR...\n";
}

} // namespace kesuramo
