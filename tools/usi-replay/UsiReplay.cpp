#include "tools/usi-replay/UsiReplay.h"

#include "game/Invariants.h"
#include "game/KomaIdou.h"
#include "game/Notation.h"
#include "game/Setup.h"
#include "game/UsiMove.h"

#include <optional>
#include <sstream>
#include <vector>

namespace kesuramo {
namespace {

constexpr std::string_view START_SFEN[] = {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL", "b",
                                           "-", "1"};

const char* const USAGE =
    "usi-replay: expected one line \"position startpos [moves ...]\" or \"position sfen "
    "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 [moves ...]\"\n";

// The one line of input without its line end; nothing when there is anything else.
std::optional<std::string_view> singleLine(std::string_view input) {
    if (input.ends_with('\n')) input.remove_suffix(1);
    if (input.ends_with('\r')) input.remove_suffix(1);
    if (input.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    return input;
}

// The moves of a position command that starts from the even-game start; nothing for any other.
std::optional<std::vector<std::string>> movesOf(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    size_t next = 2;
    if (words.size() < 2 || words[0] != "position") return std::nullopt;
    if (words[1] == "sfen") {
        if (words.size() < 6) return std::nullopt;
        for (size_t i = 0; i < 4; ++i)
            if (words[2 + i] != START_SFEN[i]) return std::nullopt;
        next = 6;
    } else if (words[1] != "startpos") {
        return std::nullopt;
    }
    if (next == words.size()) return std::vector<std::string>{};
    if (words[next] != "moves") return std::nullopt;
    return std::vector<std::string>(words.begin() + static_cast<long>(next) + 1, words.end());
}

// A test game (駒TEST): one person moves both sides, so every move is recorded as the human's.
void startGame(Game& game, ScenePoses& scene) {
    game.KomaTestMode = 1;
    game.SfenTeban = "b";
    game.Tesuu = 0;
    game.Teban = SENTE;
    game.NingenTeban = SENTE;
    game.CpuTeban = GOTE;
    game.TaikyokuJoutai = JOUTAI_HUMAN_TO_MOVE;
    game.Sashite.clear();
    game.Hantei = HANTEI_NONE;
    game.records.Memo4 = {"START"};
    game.records.Memo5.clear();
    HirateHaichi(game, scene);
}

} // namespace

ReplayOutcome replayPositionCommand(std::string_view input) {
    ReplayOutcome outcome;
    const std::optional<std::string_view> line = singleLine(input);
    const std::optional<std::vector<std::string>> moves = line ? movesOf(*line) : std::nullopt;
    if (!moves) {
        outcome.exitStatus = 2;
        outcome.err = USAGE;
        return outcome;
    }
    Game game;
    ScenePoses scene;
    SilentFeedback feedback;
    startGame(game, scene);
    int number = 0;
    for (const std::string& move : *moves) {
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
        outcome.out += std::to_string(number) + " " + move + " " + std::to_string(game.Hantei) + "\n";
        if (const std::string broken = tableInconsistency(game); !broken.empty()) {
            outcome.exitStatus = 1;
            outcome.err +=
                "usi-replay: tables inconsistent after move " + std::to_string(number) + ": " + broken + "\n";
            return outcome;
        }
        if (game.Hantei >= HANTEI_TSUMI) break;
    }
    outcome.out += "sfen " + fullSfen(game) + "\n";
    return outcome;
}

} // namespace kesuramo
