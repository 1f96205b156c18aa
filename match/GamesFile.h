#pragma once
// games.jsonl: the finished games of a series, one JSON object a line, in the order they ended.
// Each line holds what a reader of the series needs without the records: the game's number in
// the series and its pair, the start (SFEN), the engines' names by colour and which of the two
// engines had sente, who won and why, the moves in USI, and the time each move took and the
// whole game took (for engine authors, and to see what a series spends beside thinking). Unknown keys are
// kept out of the value and skipped, so that later writers may add to a line.

#include "play/GameEndReason.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

// "result": who won.
enum class GameWinner { Sente, Gote, Draw };

struct FinishedGame {
    int number = 0;      // "game": in the whole series, from 1
    int pair = 0;        // "pair": the pair from one start, from 1; 0 for a game outside pairs
    int senteEngine = 1; // "sente_engine": 1 when the first engine had sente, 2 the second
    std::string start;   // "start": SFEN
    std::string sente;   // "sente", "gote": the engines' names
    std::string gote;
    GameWinner result = GameWinner::Draw;
    GameEndReason reason = GameEndReason::MaxMoves;
    std::vector<std::string> moves; // "moves": USI
    // "move_ms": each move's thinking time as the clock charged it; empty when not written.
    std::vector<int> moveMs;
    // "wall_ms": from the engines' start to the game's end; 0 when not written.
    int wallMs = 0;
    // "ready_ms": from the engines' start until both were ready to play; 0 when not written.
    int readyMs = 0;
    bool operator==(const FinishedGame&) const = default;
};

// The game as one line of games.jsonl, with its line break.
std::string gamesFileLine(const FinishedGame& game);

// Adds the game at the end of the file (made when missing); false when it cannot be written.
bool appendGame(const std::filesystem::path& file, const FinishedGame& game);

enum class GamesFileError {
    CannotOpen,
    NotJson,      // the line is no JSON text (a line cut short, for one)
    NotAnObject,  // JSON, but not an object
    MissingField, // `field` is missing
    WrongType,    // `field` holds a value of another type
    BadValue,     // `field` holds a value outside those allowed
    BadStart,     // "start" is no SFEN of a playable position
};

struct GamesFileProblem {
    int line = 0; // 0 for the file as a whole
    GamesFileError error = GamesFileError::CannotOpen;
    std::string field;
    bool operator==(const GamesFileProblem&) const = default;
};

struct GamesReading {
    std::vector<FinishedGame> games;
    std::optional<GamesFileProblem> problem;
};

// Every line of the file; empty lines are skipped, the first bad line is the problem.
GamesReading readGamesFile(const std::filesystem::path& file);

// "<file>:<line>: <reason>", in the interface language.
std::string gamesFileProblemText(const std::filesystem::path& file, const GamesFileProblem& problem);

} // namespace kesuramo
