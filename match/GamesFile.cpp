/*
 * Writes and reads games.jsonl with nlohmann's ordered JSON, so keys keep the order they were set
 * in. Writing builds one object per game and appends it as one line. Reading goes line by line:
 * each line is parsed by readGamesLine through a LineReader that keeps only the first field
 * problem, and the first bad line ends the reading with its number. Enumerations pass through word
 * tables both ways, and gamesFileProblemText turns a problem into a translated message.
 */
#include "match/GamesFile.h"

#include "game/Sfen.h"
#include "game/Translation.h"
#include "records/Record.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <utility>

namespace kesuramo {
namespace {

using Json = nlohmann::ordered_json;

// wordOf and valueOf search this table in both directions, so each value and each word must appear
// once.
constexpr std::array<std::pair<GameWinner, const char*>, 3> WINNER_WORDS{{
    {GameWinner::Sente, "sente"},
    {GameWinner::Gote, "gote"},
    {GameWinner::Draw, "draw"},
}};

// A value missing from the table is written as "", which valueOf then finds in no table, giving
// BadValue on reading.
template <typename Value, size_t N>
const char* wordOf(const std::array<std::pair<Value, const char*>, N>& words, Value value) {
    for (const auto& [known, word] : words)
        if (known == value) return word;
    return "";
}

template <typename Value, size_t N>
std::optional<Value> valueOf(const std::array<std::pair<Value, const char*>, N>& words,
                             const std::string& word) {
    for (const auto& [value, known] : words)
        if (word == known) return value;
    return std::nullopt;
}

// Reads the fields of one object into a game; the first field that does not fit is the problem.
class LineReader {
  public:
    // The reader keeps a reference, so the JSON object must outlive it.
    explicit LineReader(const Json& object) : object_(object) {}

    std::optional<GamesFileProblem> problem() const { return problem_; }

    // A whole number in least .. most; 0 when the field is missing and `required` is false.
    int number(const char* field, int least, int most, bool required = true) {
        // find gives null once any problem is recorded, so every read after the first problem
        // returns its default and records nothing.
        const Json* value = find(field, required);
        if (!value) return 0;
        if (!value->is_number_integer()) {
            fail(GamesFileError::WrongType, field);
            return 0;
        }
        // The value is read as long long and checked against the bounds before narrowing:
        // 3000000000 for "wall_ms" is BadValue and does not wrap into an int.
        const long long number = value->get<long long>();
        if (number < least || number > most) {
            fail(GamesFileError::BadValue, field);
            return 0;
        }
        return int(number);
    }

    std::string text(const char* field) {
        const Json* value = find(field, true);
        if (!value) return {};
        if (value->is_string()) return value->get<std::string>();
        fail(GamesFileError::WrongType, field);
        return {};
    }

    std::vector<std::string> texts(const char* field) {
        const Json* value = find(field, true);
        std::vector<std::string> texts;
        if (!value) return texts;
        // One non-string element makes the whole field WrongType, and nothing is taken from it.
        const bool allTexts =
            value->is_array() && std::all_of(value->begin(), value->end(),
                                             [](const Json& element) { return element.is_string(); });
        if (!allTexts) {
            fail(GamesFileError::WrongType, field);
            return texts;
        }
        for (const Json& element : *value) texts.push_back(element.get<std::string>());
        return texts;
    }

    // Whole numbers from 0 up; empty when the field is missing.
    std::vector<int> counts(const char* field) {
        const Json* value = find(field, false);
        std::vector<int> counts;
        if (!value) return counts;
        // Every element is checked to be an integer in 0..INT_MAX before any is converted, so
        // get<int> below cannot narrow. A negative count counts as WrongType, not BadValue.
        const bool allCounts =
            value->is_array() && std::all_of(value->begin(), value->end(), [](const Json& element) {
                return element.is_number_integer() && element.get<long long>() >= 0 &&
                       element.get<long long>() <= std::numeric_limits<int>::max();
            });
        if (!allCounts) {
            fail(GamesFileError::WrongType, field);
            return counts;
        }
        for (const Json& element : *value) counts.push_back(element.get<int>());
        return counts;
    }

    template <typename Value, size_t N>
    Value word(const char* field, const std::array<std::pair<Value, const char*>, N>& words) {
        const std::string text = this->text(field);
        // If text() already failed, the table's first value is returned without a second problem.
        if (problem_) return words[0].first;
        const std::optional<Value> value = valueOf(words, text);
        if (!value) fail(GamesFileError::BadValue, field);
        // An unknown word is BadValue. The caller drops the whole reading once a problem is set,
        // so the returned value is never kept.
        return value.value_or(words[0].first);
    }

    void fail(GamesFileError error, const char* field) {
        if (!problem_) problem_ = GamesFileProblem{0, error, field};
    }

  private:
    // Once a problem is set, every field reads as absent without a new problem, so the problem
    // names the first bad field in reading order.
    const Json* find(const char* field, bool required) {
        if (problem_) return nullptr;
        const auto found = object_.find(field);
        if (found != object_.end()) return &*found;
        if (required) fail(GamesFileError::MissingField, field);
        return nullptr;
    }

    const Json& object_;
    std::optional<GamesFileProblem> problem_;
};

// A reading with no games and a problem that names no field.
GamesReading failure(GamesFileError error, int line = 0) {
    return {{}, GamesFileProblem{line, error, {}}};
}

// One line of the file; the problem's line is 0.
GamesReading readGamesLine(const std::string& text) {
    // Parses without exceptions: an unreadable line gives a discarded value, which is reported as
    // NotJson.
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded()) return failure(GamesFileError::NotJson);
    if (!object.is_object()) return failure(GamesFileError::NotAnObject);
    LineReader reader(object);
    FinishedGame game;
    // "game" is required in 1..MOST. "pair" is optional and becomes 0 when missing.
    constexpr int MOST = 1'000'000'000;
    game.number = reader.number("game", 1, MOST);
    game.pair = reader.number("pair", 1, MOST, false);
    game.start = reader.text("start");
    game.sente = reader.text("sente");
    game.gote = reader.text("gote");
    // Must be 1 or 2.
    game.senteEngine = reader.number("sente_engine", 1, 2);
    game.result = reader.word("result", WINNER_WORDS);
    game.reason = reader.word("reason", REASON_WORDS);
    game.moves = reader.texts("moves");
    game.moveMs = reader.counts("move_ms");
    game.wallMs = reader.number("wall_ms", 0, std::numeric_limits<int>::max(), false);
    game.readyMs = reader.number("ready_ms", 0, std::numeric_limits<int>::max(), false);
    // The start is checked only when every field read well, so a field problem is reported before
    // BadStart.
    if (!reader.problem() && !readPlayableSfen(game.start).position)
        reader.fail(GamesFileError::BadStart, "start");
    // A line with a problem returns no game, even though its other fields were read.
    if (reader.problem()) return {{}, reader.problem()};
    return {{game}, std::nullopt};
}

} // namespace

// Optional fields are left out at 0 or empty, and the reader turns a missing one back into 0 or
// empty.
std::string gamesFileLine(const FinishedGame& game) {
    Json line;
    line["game"] = game.number;
    if (game.pair > 0) line["pair"] = game.pair;
    line["start"] = game.start;
    line["sente"] = game.sente;
    line["gote"] = game.gote;
    line["sente_engine"] = game.senteEngine;
    line["result"] = wordOf(WINNER_WORDS, game.result);
    line["reason"] = wordOf(REASON_WORDS, game.reason);
    line["moves"] = game.moves;
    if (!game.moveMs.empty()) line["move_ms"] = game.moveMs;
    if (game.wallMs > 0) line["wall_ms"] = game.wallMs;
    if (game.readyMs > 0) line["ready_ms"] = game.readyMs;
    // Names are the engines' own words: a byte that is no UTF-8 is written as U+FFFD, not refused.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool appendGame(const std::filesystem::path& file, const FinishedGame& game) {
    // Opened for appending and in binary mode, so the line ends in a bare \n. If the file cannot
    // be opened, the stream fails and the function returns false.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << gamesFileLine(game);
    // Flushing before the check makes a failed write show in the stream state.
    out.flush();
    return bool(out);
}

GamesReading readGamesFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return failure(GamesFileError::CannotOpen);
    GamesReading reading;
    int number = 0;
    // Every line is counted, skipped blank ones too, so the number matches the line in the file.
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Lines of only spaces, tabs or carriage returns are skipped. On other lines a trailing \r
        // from CRLF endings is JSON whitespace, so it does not stop parsing.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        GamesReading one = readGamesLine(line);
        if (one.problem) {
            one.problem->line = number;
            // Games already read are dropped: the result is the bad line's reading, which holds no
            // games.
            return one;
        }
        // A line without a problem holds exactly one game.
        reading.games.push_back(std::move(one.games.front()));
    }
    return reading;
}

std::string gamesFileProblemText(const std::filesystem::path& file, const GamesFileProblem& problem) {
    std::string reason;
    switch (problem.error) {
    case GamesFileError::CannotOpen:
        reason = translate("Match", "開けません");
        break;
    case GamesFileError::NotJson:
        reason = translate("Match", "JSON として読めません");
        break;
    case GamesFileError::NotAnObject:
        reason = translate("Match", "JSON のオブジェクトではありません");
        break;
    case GamesFileError::MissingField:
        reason = fillIn(translate("Match", "\"%1\" がありません"), {problem.field});
        break;
    case GamesFileError::WrongType:
        reason = fillIn(translate("Match", "\"%1\" の型が違います"), {problem.field});
        break;
    case GamesFileError::BadValue:
        reason = fillIn(translate("Match", "\"%1\" の値が使えません"), {problem.field});
        break;
    case GamesFileError::BadStart:
        reason = translate("Match", "\"start\" が対局できる局面の SFEN ではありません");
        break;
    }
    return readingError(file.string(), problem.line, reason);
}

} // namespace kesuramo
