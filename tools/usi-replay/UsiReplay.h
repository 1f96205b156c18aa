#pragma once
// Replays one USI position command through the program's rules (Position) and reports the
// referee's verdict on every move.

#include <string>
#include <string_view>

namespace kesuramo {

struct ReplayOutcome {
    int exitStatus = 0; // 0 replayed (an invalid move included), 1 the position went wrong, 2 bad input
    // "<move number> <move> <verdict or invalid>" per move (the verdict's number: 0 quiet, 1 check,
    // 2 mate, 3 own king left attacked, 4 二歩, 5 打ち歩詰め), then "sfen <position>". The line of a move
    // that ends the game by repetition or length ends with "sennichite", "perpetual-check sente",
    // "perpetual-check gote" or "max-moves".
    std::string out;
    std::string err;
};

// `input` is the whole of standard input: one line "position startpos [moves ...]" or
// "position sfen <board> <side> <hands> <move number> [moves ...]", any position SFEN can hold
// (fewer than 40 pieces, a king missing). Replay stops after the first move that ends the game
// (a mate or a foul, a repetition, the maximum length) or that cannot be played. Move numbers
// count from the given position.
ReplayOutcome replayPositionCommand(std::string_view input);

} // namespace kesuramo
