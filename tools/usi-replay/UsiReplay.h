#pragma once
// Replays one USI position command through the program's own move execution and reports the
// referee's verdict on every move.

#include <string>
#include <string_view>

namespace kesuramo {

struct ReplayOutcome {
    int exitStatus = 0; // 0 replayed (an invalid move included), 1 the tables went wrong, 2 bad input
    std::string out;    // "<move number> <move> <Hantei or invalid>" per move, then "sfen <position>"
    std::string err;
};

// `input` is the whole of standard input: one line "position startpos [moves ...]" or
// "position sfen <the even-game start> b - 1 [moves ...]". Replay stops after the first move
// that ends the game (Hantei 2 and above) or that cannot be played.
ReplayOutcome replayPositionCommand(std::string_view input);

} // namespace kesuramo
