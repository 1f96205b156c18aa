#pragma once
// What an engine's "info" line says about its search. Only the fields a player reads are kept;
// an unknown field is skipped with its value, and "string" ends the line, as USI says.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// An evaluation from the point of view of the side the engine searches for.
struct Score {
    enum class Kind { Centipawns, Mate };
    Kind kind = Kind::Centipawns;
    // Centipawns, or moves to mate: positive when the searching side mates, negative when it is
    // mated. "mate +" and "mate -" (a mate of unknown length) read as +0 and -0 moves, with
    // mateSign keeping which side mates.
    int value = 0;
    int mateSign = 0;
    bool lowerBound = false, upperBound = false;

    Score negated() const;
    bool operator==(const Score&) const = default;
};

struct InfoLine {
    std::optional<int> depth, seldepth, multipv;
    std::optional<long long> nodes, nps, timeMs, hashfull;
    std::optional<Score> score;
    std::vector<std::string> pv;     // USI moves, as written
    std::optional<std::string> text; // "string ..."
};

// Reads a line starting with "info"; nothing for any other line. A number that cannot be read
// leaves its field empty and the rest of the line is still read.
std::optional<InfoLine> parseInfoLine(std::string_view line);

} // namespace kesuramo
