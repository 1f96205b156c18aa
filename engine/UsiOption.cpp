/*
 * Reads an engine's "option" declaration by splitting the line into words that remember their
 * offsets, so a name or value can be cut back out of the line with its inner blanks as they were.
 * The words between "name" and the first "type" form the name, and the word after "type" picks the
 * kind. readFields then fills in the default, min, max and var pairs, declarationProblem checks
 * the whole, and impliedDefault supplies a default when none was given. optionValueProblem serves
 * both the declaration's default and any value about to go out through setoptionLine.
 */
#include "engine/UsiOption.h"

#include "game/Translation.h"

#include <algorithm>
#include <charconv>

namespace kesuramo {
namespace {

// The word USI uses for an empty value: read back as "" from a declaration, and written in place
// of an empty value in a setoption line.
const std::string EMPTY_MARK = "<empty>";

struct Word {
    std::string_view text;
    std::size_t begin = 0, end = 0; // offsets in the line
};

// Only spaces and tabs separate words, and runs of them are skipped. Each word keeps its begin and
// end offsets, so "a  b" gives "a" at 0..1 and "b" at 3..4.
std::vector<Word> words(std::string_view line) {
    std::vector<Word> found;
    std::size_t i = 0;
    const auto blank = [&](std::size_t at) { return line[at] == ' ' || line[at] == '\t'; };
    while (i < line.size()) {
        while (i < line.size() && blank(i)) ++i;
        const std::size_t begin = i;
        while (i < line.size() && !blank(i)) ++i;
        if (i > begin) found.push_back({line.substr(begin, i - begin), begin, i});
    }
    return found;
}

// The text from word `first` up to (not including) word `last`, blanks inside kept as they were.
std::string span(std::string_view line, const std::vector<Word>& w, std::size_t first, std::size_t last) {
    if (first >= last) return {};
    // Cuts from the first word's begin to the last word's end, so "Hash  Size" keeps both of its
    // blanks.
    return std::string(line.substr(w[first].begin, w[last - 1].end - w[first].begin));
}

std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    // from_chars rejects a leading '+', so it is dropped here first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed ("12x" fails). Overflow is reported as an error and fails
    // too, as does an empty text or a bare "+".
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<OptionType> typeNamed(std::string_view word) {
    if (word == "check") return OptionType::Check;
    if (word == "spin") return OptionType::Spin;
    if (word == "combo") return OptionType::Combo;
    if (word == "button") return OptionType::Button;
    if (word == "string") return OptionType::String;
    if (word == "filename") return OptionType::Filename;
    return std::nullopt;
}

bool isKeyword(std::string_view word) {
    return word == "default" || word == "min" || word == "max" || word == "var";
}

std::string withoutEmptyMark(std::string value) {
    return value == EMPTY_MARK ? std::string() : value;
}

// Which fields a declaration named.
struct Seen {
    bool defaultValue = false, min = false, max = false;
};

// The keyword/value pairs after the type. A string's or file name's default runs to the end of the
// line, since a path may hold any of the keywords.
std::optional<std::string> readFields(std::string_view line, const std::vector<Word>& w, std::size_t from,
                                      UsiOption& option, Seen& seen) {
    const bool textDefault = option.type == OptionType::String || option.type == OptionType::Filename;
    std::size_t i = from;
    while (i < w.size()) {
        const std::string_view keyword = w[i].text;
        // A word where a keyword belongs ends the reading with an error, e.g. a stray word between
        // "type spin" and "min".
        if (!isKeyword(keyword)) return "unexpected word \"" + std::string(keyword) + "\"";
        std::size_t end = i + 1;
        // A text default swallows the rest of the line, keywords included, so "default a var b"
        // keeps "a var b" whole. Any other value stops at the next keyword and may be empty.
        if (keyword == "default" && textDefault)
            end = w.size();
        else
            while (end < w.size() && !isKeyword(w[end].text)) ++end;
        const std::string value = span(line, w, i + 1, end);
        if (keyword == "default") {
            option.defaultValue = withoutEmptyMark(value);
            seen.defaultValue = true;
        } else if (keyword == "var") {
            // Each var is appended, so duplicates stay. A repeated default, min or max overwrites
            // the earlier one.
            option.vars.push_back(value);
        } else {
            const auto number = wholeNumber(value);
            if (!number) return std::string(keyword) + " is not a whole number";
            (keyword == "min" ? option.min : option.max) = *number;
            (keyword == "min" ? seen.min : seen.max) = true;
        }
        i = end;
    }
    return std::nullopt;
}

std::optional<std::string> declarationProblem(const UsiOption& option, const Seen& seen) {
    switch (option.type) {
    case OptionType::Spin:
        // Both bounds must be named, since their zero initial values would otherwise pass
        // silently.
        if (!seen.min || !seen.max) return "spin without min and max";
        if (option.min > option.max) return "spin with min above max";
        break;
    case OptionType::Combo:
        if (option.vars.empty()) return "combo without var";
        break;
    default:
        break;
    }
    // A default is checked by the same rules as a value the player picks, so "type spin default 5
    // min 0 max 3" fails as "default: ..." for being out of range. A button's default is never
    // checked.
    if (seen.defaultValue && option.type != OptionType::Button)
        if (auto problem = optionValueProblem(option, option.defaultValue)) return "default: " + *problem;
    return std::nullopt;
}

// What a declaration without a default starts from, so that "reset" always has a valid value.
std::string impliedDefault(const UsiOption& option) {
    // The combo case can take vars.front() safely, since declarationProblem has already rejected a
    // combo without vars.
    switch (option.type) {
    case OptionType::Check:
        return "false";
    case OptionType::Spin:
        return std::to_string(option.min);
    case OptionType::Combo:
        return option.vars.front();
    default:
        return {};
    }
}

} // namespace

std::variant<UsiOption, std::string> parseOptionLine(std::string_view line) {
    const std::vector<Word> w = words(line);
    if (w.size() < 2 || w[0].text != "option" || w[1].text != "name") return "not \"option name ...\"";
    std::size_t type = 2;
    while (type < w.size() && w[type].text != "type") ++type;
    if (type == 2) return "option without a name";
    if (type + 1 >= w.size()) return "option without a type";
    UsiOption option;
    option.name = span(line, w, 2, type);
    const auto kind = typeNamed(w[type + 1].text);
    if (!kind) return "unknown option type \"" + std::string(w[type + 1].text) + "\"";
    option.type = *kind;
    Seen seen;
    if (auto problem = readFields(line, w, type + 2, option, seen)) return *problem;
    if (auto problem = declarationProblem(option, seen)) return *problem;
    // The implied default is filled in only once the declaration has passed its checks.
    if (!seen.defaultValue) option.defaultValue = impliedDefault(option);
    return option;
}

std::optional<std::string> optionValueProblem(const UsiOption& option, std::string_view value) {
    // A line break is rejected for every type, because it would split the setoption line into two
    // commands.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return translate("UsiOption", "値に改行は使えません");
    switch (option.type) {
    case OptionType::Check:
        if (value != "true" && value != "false")
            return translate("UsiOption", "true か false ではありません");
        break;
    case OptionType::Spin: {
        const auto number = wholeNumber(value);
        if (!number) return translate("UsiOption", "整数ではありません");
        // Both bounds are inclusive: with min 1 and max 8, both 1 and 8 pass.
        if (*number < option.min || *number > option.max)
            return fillIn(translate("UsiOption", "%1〜%2 の範囲の外です"),
                          {std::to_string(option.min), std::to_string(option.max)});
        break;
    }
    case OptionType::Combo:
        if (std::find(option.vars.begin(), option.vars.end(), value) == option.vars.end())
            return translate("UsiOption", "選択肢のどれでもありません");
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::string setoptionLine(const UsiOption& option, std::string_view value) {
    std::string line = "setoption name " + option.name;
    // A button is pressed by name alone, so its line ends after the name.
    if (option.type == OptionType::Button) return line;
    return line + " value " + (value.empty() ? EMPTY_MARK : std::string(value));
}

bool setByTheProgram(std::string_view optionName) {
    // Names compare exactly, so case matters.
    for (const std::string_view reserved : {"UCI_Variant", "Protocol", "USI_Ponder", "USI_Hash"})
        if (optionName == reserved) return true;
    return false;
}

const UsiOption* findOption(const std::vector<UsiOption>& options, std::string_view name) {
    for (const UsiOption& option : options)
        if (option.name == name) return &option;
    return nullptr;
}

} // namespace kesuramo
