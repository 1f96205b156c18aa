#pragma once
// An engine as the tools without windows take it on their command lines: "PATH[,NAME=VALUE...]",
// the options sent with setoption. An option's name may hold blanks ("Skill Level=5").

#include "engine/Strength.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

struct EngineArgument {
    std::string path;
    std::vector<OptionValue> options;
};

enum class EngineArgumentError : uint8_t {
    NoPath,    // nothing before the first comma
    BadOption, // an option not written NAME=VALUE
};

struct EngineArgumentReading {
    std::optional<EngineArgument> engine;
    EngineArgumentError error = EngineArgumentError::NoPath;
    std::string badPart; // the option that is not NAME=VALUE
};

EngineArgumentReading readEngineArgument(std::string_view text);

} // namespace kesuramo
