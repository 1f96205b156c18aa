#pragma once
// The options an engine declares with "option name <id> type <t> ..." after "usi", and the
// "setoption" lines that set them. A declaration is read into a value or a readable error; a value
// the player chose is checked against the declaration before it is ever sent.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kesuramo {

enum class OptionType { Check, Spin, Combo, Button, String, Filename };

struct UsiOption {
    std::string name;
    OptionType type = OptionType::String;
    std::string defaultValue;      // "<empty>" in the declaration reads as ""
    long long min = 0, max = 0;    // spin only
    std::vector<std::string> vars; // combo only
    bool operator==(const UsiOption&) const = default;
};

// An "option" line, or why it cannot be read: no name, an unknown type, a spin without min/max or
// with a default outside them, a combo whose default is none of its vars, a check that is neither
// true nor false. Words are separated by single or repeated blanks; a name or value may hold blanks.
std::variant<UsiOption, std::string> parseOptionLine(std::string_view line);

// Why the value cannot be sent for this option, or nothing: a line break anywhere, a spin value
// that is not a whole number in min..max, a check value other than true/false, a combo value that
// is none of its vars. Strings and file names take any single line.
std::optional<std::string> optionValueProblem(const UsiOption& option, std::string_view value);

// "setoption name <id> value <v>"; a button has no value. An empty string goes as "<empty>".
std::string setoptionLine(const UsiOption& option, std::string_view value);

// The options a shogi game depends on or the program sets itself at every handshake: UCI_Variant
// (an engine of many variants plays shogi only as "shogi"), Protocol (it talks USI only as "usi"),
// USI_Ponder and USI_Hash. They are not offered to the player, and a value chosen for one is not sent.
bool setByTheProgram(std::string_view optionName);

// The option named so (names compare exactly), or null.
const UsiOption* findOption(const std::vector<UsiOption>& options, std::string_view name);

} // namespace kesuramo
