/*
 * Collects an engine's name, author and option declarations line by line. Each option line goes
 * through parseOptionLine and is kept as written at the same index as the parsed option.
 */
#include "engine/EngineIdentity.h"

#include "game/Translation.h"

namespace kesuramo {
namespace {

// The text after a leading word and its blank, or nothing when the line does not start with it.
bool after(std::string_view line, std::string_view word, std::string& rest) {
    // The word must be followed by a blank, so "id name" with nothing after it, or "id namer",
    // leaves the field unchanged.
    if (!line.starts_with(word) || line.size() == word.size() || line[word.size()] != ' ') return false;
    rest = std::string(line.substr(word.size() + 1));
    return true;
}

std::string shortened(std::string_view line) {
    constexpr std::size_t SHOWN = 200;
    return line.size() <= SHOWN ? std::string(line) : std::string(line.substr(0, SHOWN)) + "…";
}

} // namespace

void EngineIdentity::take(std::string_view line) {
    std::string rest;
    if (after(line, "id name", rest)) {
        name = rest;
        return;
    }
    if (after(line, "id author", rest)) {
        author = rest;
        return;
    }
    if (!line.starts_with("option ")) return;
    if (options.size() >= MAX_OPTIONS) {
        // tooMany makes the note appear only once, however many declarations follow.
        if (!tooMany)
            problems.push_back(
                fillIn(translate("EngineIdentity", "オプションが %1 個を超えたため、以降を無視しました"),
                       {std::to_string(MAX_OPTIONS)}));
        tooMany = true;
        return;
    }
    auto parsed = parseOptionLine(line);
    if (auto* option = std::get_if<UsiOption>(&parsed)) {
        // A second declaration of a name replaces the first.
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].name == option->name) {
                options[i] = std::move(*option);
                optionLines[i] = std::string(line);
                return;
            }
        }
        options.push_back(std::move(*option));
        optionLines.emplace_back(line);
    } else if (problems.size() < MAX_OPTIONS) {
        problems.push_back(
            fillIn(translate("EngineIdentity", "読めないオプション宣言を無視しました（%1）: %2"),
                   {std::get<std::string>(parsed), shortened(line)}));
    }
}

} // namespace kesuramo
