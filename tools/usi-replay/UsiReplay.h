#pragma once
// Replays one USI position command through the program's own move execution and reports the
// referee's verdict on every move.

#include <string>
#include <string_view>

namespace kesuramo {

struct ReplayOutcome {
    int exitStatus = 0; // 0 replayed (an invalid move included), 1 the tables went wrong, 2 bad input
    // "<move number> <move> <Hantei or invalid>" per move, then "sfen <position>". The line of a move
    // that ends the game by repetition or length ends with "sennichite", "perpetual-check sente",
    // "perpetual-check gote" or "max-moves".
    std::string out;
    std::string err;
};

// `input` is the whole of standard input: one line "position startpos [moves ...]" or
// "position sfen <board> <side> <hands> <move number> [moves ...]" with all 40 pieces. Replay
// stops after the first move that ends the game (Hantei 2 and above, a repetition, the maximum
// length) or that cannot be played. Move numbers count from the given position.
ReplayOutcome replayPositionCommand(std::string_view input);

} // namespace kesuramo
