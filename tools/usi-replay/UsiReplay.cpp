/*
 * Replays one USI position command and reports each move's verdict, for a command-line tool.
 * `replayPositionCommand` checks that the input is a single line, then `readPositionCommand`
 * splits it into a start SFEN and a list of moves. `startPosition` builds the starting position,
 * and each move is read, checked for physical legality, made, and judged for a verdict and for a
 * rule ending. Results go into `out` and reasons into `err`. The exit status is 2 for bad input
 * and 1 when the position's tables become inconsistent.
 */
#include "tools/usi-replay/UsiReplay.h"

#include "game/GameEnd.h"
#include "game/Notation.h"
#include "game/Position.h"
#include "game/Sfen.h"

#include <optional>
#include <sstream>
#include <vector>

namespace kesuramo {
namespace {

const char* const USAGE =
    "usi-replay: expected one line \"position startpos [moves ...]\" or \"position sfen "
    "<board> <b|w> <hands> <move number> [moves ...]\"\n";

struct PositionCommand {
    std::string sfen; // board, side, hands, move number; empty for the even-game start
    std::vector<std::string> moves;
};

// The one line of input without its line end; nothing when there is anything else.
std::optional<std::string_view> singleLine(std::string_view input) {
    // Only one trailing "\n" and then one "\r" are stripped, so "\r\n" is accepted. "position
    // startpos\n\n" still holds a "\n" after stripping and is rejected.
    if (input.ends_with('\n')) input.remove_suffix(1);
    if (input.ends_with('\r')) input.remove_suffix(1);
    if (input.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    return input;
}

// The start and the moves of a position command; nothing when it is no position command.
std::optional<PositionCommand> readPositionCommand(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    // This is the index of the word after the start: 2 after "startpos", 6 after the four sfen
    // fields.
    size_t next = 2;
    PositionCommand command;
    if (words.size() < 2 || words[0] != "position") return std::nullopt;
    if (words[1] == "sfen") {
        if (words.size() < 6) return std::nullopt;
        // The four fields are only joined with single spaces here; `readSfen` judges them later.
        command.sfen = words[2] + " " + words[3] + " " + words[4] + " " + words[5];
        next = 6;
    } else if (words[1] != "startpos") {
        return std::nullopt;
    }
    // For "position startpos moves 7g7f 3c3d", next is 2, words[2] is "moves", and the moves are
    // the words from index 3 on. A bare "moves" gives an empty list.
    if (next == words.size()) return command;
    if (words[next] != "moves") return std::nullopt;
    command.moves.assign(words.begin() + static_cast<long>(next) + 1, words.end());
    return command;
}

// The word a replayed move's line ends with when the move ends the game by repetition or length.
std::string endingWord(const RuleEnding& ending) {
    switch (ending.kind) {
    case GameEnd::NONE:
        return {};
    case GameEnd::SENNICHITE:
        return " sennichite";
    case GameEnd::PERPETUAL_CHECK:
        return ending.loser == SENTE ? " perpetual-check sente" : " perpetual-check gote";
    case GameEnd::MAX_MOVES:
        return " max-moves";
    }
    // This is reached only for a kind outside the listed cases, which gets no word.
    return {};
}

// The start position, its move number 1: moves are counted from it.
SfenReading startPosition(const std::string& sfen) {
    SfenReading reading = sfen.empty() ? SfenReading{Position::evenStart(), {}} : readSfen(sfen);
    // The SFEN's own move number is replaced by 1, so the ply counts only the replayed moves.
    if (reading.position) reading.position->setPly(1);
    return reading;
}

} // namespace

ReplayOutcome replayPositionCommand(std::string_view input) {
    ReplayOutcome outcome;
    const std::optional<std::string_view> line = singleLine(input);
    const std::optional<PositionCommand> command = line ? readPositionCommand(*line) : std::nullopt;
    if (!command) {
        outcome.exitStatus = 2;
        outcome.err = USAGE;
        return outcome;
    }
    const SfenReading start = startPosition(command->sfen);
    if (!start.position) {
        outcome.exitStatus = 2;
        outcome.err = "usi-replay: position sfen: " + sfenProblemText(start.problem) + "\n";
        return outcome;
    }
    Position position = *start.position;
    std::vector<PlayedMove> played;
    int number = 0;
    for (const std::string& text : command->moves) {
        ++number;
        const MoveReading reading = readUsiMove(text);
        // An unreadable move skips the legality check, and the `reading.move` test below catches
        // it.
        const MoveLegality legality =
            reading.move ? position.physicalLegality(*reading.move) : MoveLegality::Legal;
        if (!reading.move || legality != MoveLegality::Legal) {
            // An invalid move gets its "invalid" line and a reason, but the exit status stays 0.
            outcome.out += std::to_string(number) + " " + text + " invalid\n";
            outcome.err += "usi-replay: move " + std::to_string(number) + " " + text + ": " +
                           (reading.move ? legalityText(legality) : reading.error) + "\n";
            break;
        }
        // A foul is made too: the game ends on it.
        const Position before = position;
        const Verdict verdict = position.verdictAfter(position.make(*reading.move));
        played.push_back({before, verdict});
        // Rule endings are looked for only when the verdict has not already ended the game, so a
        // mate or foul is never also marked as sennichite.
        const RuleEnding ending =
            endsGame(verdict) ? RuleEnding{} : endingAfterMove(played, position, DEFAULT_MAX_MOVES);
        outcome.out += std::to_string(number) + " " + text + " " + std::to_string(static_cast<int>(verdict)) +
                       endingWord(ending) + "\n";
        // Tables that go wrong stop the replay with status 1 and no final sfen line.
        if (const std::string broken = position.inconsistency(); !broken.empty()) {
            outcome.exitStatus = 1;
            outcome.err +=
                "usi-replay: tables inconsistent after move " + std::to_string(number) + ": " + broken + "\n";
            return outcome;
        }
        if (endsGame(verdict) || ending.kind != GameEnd::NONE) break;
    }
    // Reached after all moves, after an invalid move, or after the move that ended the game.
    outcome.out += "sfen " + writeSfen(position) + "\n";
    return outcome;
}

} // namespace kesuramo
