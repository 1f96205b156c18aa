#pragma once
// An engine's line read against the position it was searched in: every move checked by the rules
// before anything shows it, and put into Japanese notation. A mate line is checked further: every
// move of the mating side gives check, and the line ends in mate.

#include "game/Move.h"
#include "game/Position.h"

#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

enum class LineProblem : uint8_t {
    None,
    Unreadable,    // a word of the line is no USI move
    Illegal,       // a move the rules do not allow there
    Empty,         // no move at all
    NotCheck,      // a move of the mating side that gives no check (mate lines)
    NotMate,       // the line ends and the side to move is not mated (mate lines)
    DefenderMated, // the line ends with the mating side mated (mate lines)
};

struct CheckedLine {
    std::vector<Move> moves;
    std::vector<std::string> japanese; // "▲7六歩", "△同　歩", ...
    LineProblem problem = LineProblem::None;
    int badMove = -1;    // the index of the move at fault, -1 when none or the whole line is at fault
    std::string badText; // that move as the engine wrote it
};

// The moves of `usiMoves` played from `position`, each checked by the rules.
CheckedLine checkLine(const Position& position, const std::vector<std::string>& usiMoves);
// The same, and the line must be a mate: the side to move mates with every one of its moves a
// check, and the position at the end is mate for the other side.
CheckedLine checkMateLine(const Position& position, const std::vector<std::string>& usiMoves);

// The words of a line up to its first "pass": USI has no such move, and gpsusi writes it where
// its line runs into a null move; what follows it is no line of play.
std::vector<std::string> movesBeforePass(std::vector<std::string> usiMoves);

// The words of a problem, in the interface language: the move, its place in the line and why.
std::string lineProblemText(const CheckedLine& line);

} // namespace kesuramo
