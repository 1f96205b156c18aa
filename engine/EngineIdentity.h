#pragma once
// What an engine says about itself between "usi" and "usiok": its name, its author and the options
// it declares. The handshake of a game and the check of a newly registered engine both read it.

#include "engine/UsiOption.h"

#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

struct EngineIdentity {
    // More declarations than any engine needs; the rest are noted and ignored, so an engine cannot
    // make the program's memory or the options window grow without end.
    static constexpr std::size_t MAX_OPTIONS = 1000;

    std::string name;   // "id name", empty when not given
    std::string author; // "id author"
    std::vector<UsiOption> options;
    std::vector<std::string> optionLines; // the declarations read, as written
    std::vector<std::string> problems;    // one note per declaration that could not be read
    bool tooMany = false;                 // declarations past MAX_OPTIONS were ignored

    // Takes one line of the engine's output; lines other than "id" and "option" are ignored.
    void take(std::string_view line);
};

} // namespace kesuramo
