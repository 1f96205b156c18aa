/*
 * Splits "PATH[,NAME=VALUE...]" at every comma, so neither a path nor a value can hold one; for
 * example, "e,Hash=256,Skill Level=5" gives path "e" and two options.
 */
#include "engine/EngineArgument.h"

namespace kesuramo {

EngineArgumentReading readEngineArgument(std::string_view text) {
    const size_t firstComma = text.find(',');
    EngineArgument engine{std::string(text.substr(0, firstComma)), {}};
    if (engine.path.empty()) return {std::nullopt, EngineArgumentError::NoPath, {}};
    for (size_t comma = firstComma; comma != std::string_view::npos;) {
        const size_t next = text.find(',', comma + 1);
        const std::string_view option =
            text.substr(comma + 1, next == text.npos ? text.npos : next - comma - 1);
        const size_t equals = option.find('=');
        // Only the first '=' separates, so a value may hold '=' or be empty. A trailing comma
        // gives an empty option, which is reported as BadOption with an empty badPart.
        if (equals == 0 || equals == option.npos)
            return {std::nullopt, EngineArgumentError::BadOption, std::string(option)};
        engine.options.emplace_back(std::string(option.substr(0, equals)),
                                    std::string(option.substr(equals + 1)));
        comma = next;
    }
    return {std::move(engine), {}, {}};
}

} // namespace kesuramo
