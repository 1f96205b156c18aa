#include "tools/usi-replay/UsiReplay.h"

#include "game/GameEnd.h"
#include "game/Invariants.h"
#include "game/KomaIdou.h"
#include "game/Notation.h"
#include "game/Setup.h"
#include "game/SfenPosition.h"
#include "game/UsiMove.h"

#include <optional>
#include <sstream>
#include <vector>

namespace kesuramo {
namespace {

const char* const USAGE =
    "usi-replay: expected one line \"position startpos [moves ...]\" or \"position sfen "
    "<board> <b|w> <hands> <move number> [moves ...]\"\n";

struct PositionCommand {
    std::vector<std::string> sfen; // board, side, hands; empty for the even-game start
    std::vector<std::string> moves;
};

// The one line of input without its line end; nothing when there is anything else.
std::optional<std::string_view> singleLine(std::string_view input) {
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
    size_t next = 2;
    PositionCommand command;
    if (words.size() < 2 || words[0] != "position") return std::nullopt;
    if (words[1] == "sfen") {
        if (words.size() < 6) return std::nullopt;
        command.sfen.assign(words.begin() + 2, words.begin() + 5);
        next = 6;
    } else if (words[1] != "startpos") {
        return std::nullopt;
    }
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
    return {};
}

// A test game (駒TEST): one person moves both sides, so every move is recorded as the human's.
// Returns why the start position cannot be set up, or nothing.
std::string startGame(Game& game, ScenePoses& scene, const std::vector<std::string>& sfen) {
    game.KomaTestMode = 1;
    game.SfenTeban = "b";
    game.Tesuu = 0;
    game.Teban = SENTE;
    game.NingenTeban = SENTE;
    game.CpuTeban = GOTE;
    game.Sashite.clear();
    game.Hantei = HANTEI_NONE;
    game.records.moveRecord = {"START"};
    game.records.captureLog.clear();
    HirateHaichi(game, scene);
    if (sfen.empty()) return {};
    return setUpSfen(game, scene, sfen[0], sfen[1], sfen[2]);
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
    Game game;
    ScenePoses scene;
    SilentFeedback feedback;
    if (const std::string problem = startGame(game, scene, command->sfen); !problem.empty()) {
        outcome.exitStatus = 2;
        outcome.err = "usi-replay: position sfen: " + problem + "\n";
        return outcome;
    }
    int number = 0;
    for (const std::string& move : command->moves) {
        ++number;
        // The hand-over of a test game: the same person now moves for the side to move.
        game.NingenTeban = game.Teban;
        game.Hantei = HANTEI_NONE;
        const std::string problem = playUsiMove(game, scene, feedback, move);
        if (!problem.empty()) {
            outcome.out += std::to_string(number) + " " + move + " invalid\n";
            outcome.err += "usi-replay: move " + std::to_string(number) + " " + move + ": " + problem + "\n";
            break;
        }
        const RuleEnding ending =
            game.Hantei >= HANTEI_TSUMI ? RuleEnding{} : endingAfterMove(game, DEFAULT_MAX_MOVES);
        outcome.out += std::to_string(number) + " " + move + " " + std::to_string(game.Hantei) +
                       endingWord(ending) + "\n";
        if (const std::string broken = tableInconsistency(game); !broken.empty()) {
            outcome.exitStatus = 1;
            outcome.err +=
                "usi-replay: tables inconsistent after move " + std::to_string(number) + ": " + broken + "\n";
            return outcome;
        }
        if (game.Hantei >= HANTEI_TSUMI || ending.kind != GameEnd::NONE) break;
    }
    outcome.out += "sfen " + fullSfen(game) + "\n";
    return outcome;
}

} // namespace kesuramo
