/*
 * Reads and writes the per-engine profile file and builds the handshake's option lines from it.
 * parseEngineProfiles walks the text line by line: a bracketed header picks or creates a profile
 * through of, and the key=value lines after it fill that profile through takeKey. Lines it cannot
 * read become numbered problems instead of failing the read. engineProfileLines writes the
 * profiles back, rebuilding each setoption text against the saved declarations. handshakeOptions
 * then filters the chosen values against what the engine declares now and adds the strength
 * level's values.
 */
#include "engine/EngineProfiles.h"

#include "game/Translation.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kesuramo {
namespace {

const std::string VALUE_SEPARATOR = " value ";

// Splits at the first " value ", so "Skill Level value 5" gives {"Skill Level", "5"}, while "Clear
// Hash" has no separator and gives the name with an empty value, as a button is held.
OptionValue chosenFromText(const std::string& text) {
    const std::size_t at = text.find(VALUE_SEPARATOR);
    if (at == std::string::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at + VALUE_SEPARATOR.size())};
}

// The inverse of chosenFromText: only an option declared as a button is written as its bare name;
// any other, including one no longer declared, is written as name + " value " + value.
std::string chosenText(const OptionValue& chosen, const std::vector<UsiOption>& declared) {
    const UsiOption* option = findOption(declared, chosen.first);
    if (option && option->type == OptionType::Button) return chosen.first;
    return chosen.first + VALUE_SEPARATOR + chosen.second;
}

// Accepts exactly one digit below STRENGTH_LEVELS; "", "04" or a digit at or above the limit are
// refused and leave level as it was.
bool readStrength(const std::string& text, int& level) {
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + STRENGTH_LEVELS) return false;
    level = text[0] - '0';
    return true;
}

// setoption and declared lines accumulate in file order, so repeated ones are all kept, while a
// repeated name or author overwrites the earlier one. A bad strength only sets problem.
void takeKey(EngineProfile& profile, const std::string& key, const std::string& value, std::string& problem) {
    if (key == "name")
        profile.name = value;
    else if (key == "author")
        profile.author = value;
    else if (key == "strength") {
        if (!readStrength(value, profile.strength))
            problem = fillIn(translate("EngineProfiles", "strength が 0〜%1 ではありません"),
                             {std::to_string(STRENGTH_LEVELS - 1)});
    } else if (key == "setoption")
        profile.chosen.push_back(chosenFromText(value));
    else if (key == "declared")
        profile.declared.push_back(value);
    else
        profile.otherKeys.emplace_back(key, value);
}

} // namespace

// Replays the saved declaration lines through a fresh EngineIdentity, as if the engine had just
// sent them.
std::vector<UsiOption> EngineProfile::declaredOptions() const {
    EngineIdentity identity;
    for (const std::string& line : declared) identity.take(line);
    return identity.options;
}

// Replaces the declarations wholesale; chosen values and strength are left as they were.
void EngineProfile::remember(const EngineIdentity& identity) {
    name = identity.name;
    author = identity.author;
    declared = identity.optionLines;
}

const std::string* EngineProfile::chosenValue(const std::string& optionName) const {
    for (const OptionValue& c : chosen)
        if (c.first == optionName) return &c.second;
    return nullptr;
}

// A new profile is appended, which can move the others in memory, so a reference from an earlier
// call must not be kept across one that adds; parseEngineProfiles keeps only the latest.
EngineProfile& EngineProfiles::of(const std::string& path) {
    for (EngineProfile& profile : profiles)
        if (profile.path == path) return profile;
    profiles.push_back({});
    profiles.back().path = path;
    return profiles.back();
}

const EngineProfile* EngineProfiles::find(const std::string& path) const {
    for (const EngineProfile& profile : profiles)
        if (profile.path == path) return &profile;
    return nullptr;
}

EngineProfiles parseEngineProfiles(const std::string& text, const std::string& fileName) {
    EngineProfiles result;
    std::istringstream in(text);
    EngineProfile* current = nullptr;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines are skipped, so problems name the file's own line numbers.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string problem;
        // The path ends at the last "]": "[/a]b]" gives "/a]b", and "[]" gives an empty path.
        const std::size_t close = line.rfind(']');
        if (line.front() == '[' && close != std::string::npos && close > 0) {
            current = &result.of(line.substr(1, close - 1));
            continue;
        }
        // The key ends at the first "=", so a value may itself hold "="; "=x" has an empty key and
        // is refused.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            problem = translate("EngineProfiles", "key=value の形ではありません");
        else if (!current)
            problem = translate("EngineProfiles", "最初の [エンジンのパス] より前にあります");
        else
            takeKey(*current, line.substr(0, equals), line.substr(equals + 1), problem);
        if (!problem.empty())
            result.problems.push_back(fillIn(translate("EngineProfiles", "%1 の %2 行目: %3"),
                                             {fileName, std::to_string(number), problem}));
    }
    return result;
}

EngineProfiles readEngineProfiles(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return parseEngineProfiles(text.str(), path.string());
}

std::vector<std::string> engineProfileLines(const EngineProfiles& profiles) {
    std::vector<std::string> lines;
    for (const EngineProfile& p : profiles.profiles) {
        // A blank line separates sections.
        if (!lines.empty()) lines.emplace_back();
        lines.push_back("[" + p.path + "]");
        if (!p.name.empty()) lines.push_back("name=" + p.name);
        if (!p.author.empty()) lines.push_back("author=" + p.author);
        // Full strength is the default when read, so it is written only when it differs.
        if (p.strength != STRENGTH_FULL) lines.push_back("strength=" + std::to_string(p.strength));
        // Parsed once per profile, to tell buttons from valued options for every setoption line.
        const std::vector<UsiOption> declared = p.declaredOptions();
        for (const OptionValue& chosen : p.chosen)
            lines.push_back("setoption=" + chosenText(chosen, declared));
        for (const OptionValue& other : p.otherKeys) lines.push_back(other.first + "=" + other.second);
        for (const std::string& line : p.declared) lines.push_back("declared=" + line);
    }
    return lines;
}

HandshakeOptions handshakeOptions(const std::vector<UsiOption>& declared,
                                  const std::vector<OptionValue>& chosen, int strength) {
    HandshakeOptions result;
    // Computed first so that chosen values for the same options are skipped silently: the level's
    // values win.
    const std::vector<OptionValue> level = strengthValues(declared, strength);
    const auto setByLevel = [&](const std::string& name) {
        return std::any_of(level.begin(), level.end(), [&](const OptionValue& v) { return v.first == name; });
    };
    for (const OptionValue& c : chosen) {
        if (setByLevel(c.first)) continue;
        if (setByTheProgram(c.first)) {
            result.notes.push_back(fillIn(
                translate("EngineProfiles", "オプション \"%1\" は将棋の対局に決まった値があるので送りません"),
                {c.first}));
            continue;
        }
        const UsiOption* option = findOption(declared, c.first);
        if (!option) {
            result.notes.push_back(
                fillIn(translate("EngineProfiles", "エンジンが宣言していないオプション \"%1\" は送りません"),
                       {c.first}));
            continue;
        }
        // A button carries no value, so only valued options are checked against their declaration.
        if (option->type != OptionType::Button) {
            if (const auto problem = optionValueProblem(*option, c.second)) {
                result.notes.push_back(
                    fillIn(translate("EngineProfiles", "オプション \"%1\" の値 \"%2\" は送りません（%3）"),
                           {c.first, c.second, *problem}));
                continue;
            }
        }
        result.lines.push_back(setoptionLine(*option, c.second));
    }
    // The level's lines follow all chosen ones.
    for (const OptionValue& v : level)
        result.lines.push_back(setoptionLine(*findOption(declared, v.first), v.second));
    return result;
}

} // namespace kesuramo
