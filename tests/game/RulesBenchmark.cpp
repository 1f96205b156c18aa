// Speed of the referee: the verdict on a move just made, over positions taken from real and
// random games, grouped by what the verdict turns out to be. Reported as verdicts per second
// (items_per_second). And the whole move, made and unmade over the same positions, in moves per
// second: as the program plays it (playMove: the rules, the board model following, the record)
// and on Position alone; and perft from the start on Position.

#include "board/BoardModel.h"
#include "game/Notation.h"
#include "game/Perft.h"
#include "game/Position.h"
#include "game/UsiMove.h"
#include "play/PlayMove.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kesuramo;

namespace {

// A position set out on a board of its own, and the move played from it.
struct PositionAndMove {
    Game game;
    BoardModel board;
    Move move;
};

// The same on Position: the move made, waiting for its verdict.
struct MadeMove {
    Position position;
    Undo undo;
};

// A Position and the move played from it.
struct PlayedMove {
    Position position;
    Move move;
};

enum Group { QUIET, CHECK, MATE, GROUP_COUNT };

struct Positions {
    std::vector<PositionAndMove> played;
    std::vector<MadeMove> madeGroups[GROUP_COUNT];
    std::vector<MadeMove> made;
    std::vector<PlayedMove> playedOnPosition;
};

void collectGame(Positions& positions, const std::string& command) {
    Game game;
    BoardModel board;
    ScenePoses scene;
    setOutEvenGame(game, board, scene);
    SilentFeedback feedback;
    std::istringstream words(command.substr(command.find(" moves") + 6));
    for (std::string text; words >> text;) {
        game.humanSide = static_cast<uint8_t>(game.sideToMove());
        game.verdict = Verdict::Quiet;
        if (!usiMoveProblem(game, text).empty()) return;
        const Move move = *readUsiMove(text).move;
        // The copy starts a game and a record of its own from the position, so that making the
        // move again steps onto it.
        PositionAndMove& played = positions.played.emplace_back(PositionAndMove{game, {}, move});
        played.game.records = {};
        setOutPosition(played.game, played.board, scene, game.position);
        const Position before = game.position;
        if (!playUsiMove(game, board, scene, feedback, text).empty() || game.verdict > Verdict::Mate) return;
        const Group group = game.verdict == Verdict::Quiet   ? QUIET
                            : game.verdict == Verdict::Check ? CHECK
                                                             : MATE;
        positions.playedOnPosition.push_back({before, move});
        const MadeMove made{game.position, game.history.back().positionUndo};
        positions.madeGroups[group].push_back(made);
        positions.made.push_back(made);
        if (endsGame(game.verdict)) return;
    }
}

const Positions& positions() {
    static const Positions collected = [] {
        Positions p;
        for (const auto& entry : std::filesystem::directory_iterator(KESURAMO_REFEREE_FIXTURES)) {
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);)
                if (line.starts_with("position")) collectGame(p, line);
        }
        return p;
    }();
    return collected;
}

// playMove and takeBackMove of each position's move: the whole act, verdict and board included,
// and back.
void BM_MakeUnmake(benchmark::State& state) {
    std::vector<PositionAndMove> played = positions().played;
    ScenePoses scene;
    SilentFeedback silent;
    for (auto _ : state)
        for (PositionAndMove& p : played) {
            playMove(p.game, p.board, scene, silent, p.move);
            takeBackMove(p.game, p.board, scene);
            benchmark::DoNotOptimize(p.game.position.key());
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * played.size()));
}

// What every trial of a move costs on the game as the program keeps it: a copy of the whole game
// and its board, the move played on it, and its verdict.
void BM_CopyMakeVerdict(benchmark::State& state) {
    const std::vector<PositionAndMove>& played = positions().played;
    ScenePoses scene;
    SilentFeedback silent;
    for (auto _ : state)
        for (const PositionAndMove& p : played) {
            Game trial = p.game;
            BoardModel board = p.board;
            playMove(trial, board, scene, silent, p.move);
            benchmark::DoNotOptimize(trial.verdict);
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * played.size()));
}

// ---- Position ----

// The verdict on the move just made.
void verdictsAfter(benchmark::State& state, const std::vector<MadeMove>& made) {
    int verdicts[3] = {};
    for (auto _ : state)
        for (const MadeMove& move : made) {
            const Verdict verdict = move.position.verdictAfter(move.undo);
            benchmark::DoNotOptimize(verdict);
        }
    for (const MadeMove& move : made) ++verdicts[static_cast<int>(move.position.verdictAfter(move.undo))];
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * made.size()));
    state.counters["quiet"] = verdicts[QUIET];
    state.counters["checks"] = verdicts[CHECK];
    state.counters["mates"] = verdicts[MATE];
}

void BM_Position_Verdict_Mixed(benchmark::State& state) {
    verdictsAfter(state, positions().made);
}
void BM_Position_Verdict_Quiet(benchmark::State& state) {
    verdictsAfter(state, positions().madeGroups[QUIET]);
}
void BM_Position_Verdict_Check(benchmark::State& state) {
    verdictsAfter(state, positions().madeGroups[CHECK]);
}
void BM_Position_Verdict_Mate(benchmark::State& state) {
    verdictsAfter(state, positions().madeGroups[MATE]);
}

// A copy of the position, the move made on it, and its verdict: a trial of a move.
void BM_Position_CopyMakeVerdict(benchmark::State& state) {
    const std::vector<PlayedMove>& played = positions().playedOnPosition;
    for (auto _ : state)
        for (const PlayedMove& p : played) {
            Position trial = p.position;
            const Undo undo = trial.make(p.move);
            benchmark::DoNotOptimize(trial.verdictAfter(undo));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * played.size()));
}

void BM_Position_MakeUnmake(benchmark::State& state) {
    std::vector<PlayedMove> played = positions().playedOnPosition;
    for (auto _ : state)
        for (PlayedMove& p : played) {
            const Undo undo = p.position.make(p.move);
            p.position.unmake(undo);
            benchmark::DoNotOptimize(p.position.key());
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * played.size()));
}

// Every legal move of each position.
void BM_Position_LegalMoves(benchmark::State& state) {
    const std::vector<PlayedMove>& played = positions().playedOnPosition;
    size_t moves = 0;
    for (auto _ : state)
        for (const PlayedMove& p : played) {
            const MoveList list = p.position.legalMoves();
            moves += list.size();
            benchmark::DoNotOptimize(list.size());
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * played.size()));
    state.counters["moves"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}

// Perft from the start position to depth 5: 19,861,490 leaves, the last ply counted, not made.
void BM_PerftStart5(benchmark::State& state) {
    const Position start = Position::evenStart();
    uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(start, 5);
        benchmark::DoNotOptimize(leaves);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * leaves));
    state.counters["leaves"] = static_cast<double>(leaves);
}

BENCHMARK(BM_MakeUnmake);
BENCHMARK(BM_CopyMakeVerdict);
BENCHMARK(BM_Position_MakeUnmake);
BENCHMARK(BM_Position_CopyMakeVerdict);
BENCHMARK(BM_Position_Verdict_Mixed);
BENCHMARK(BM_Position_Verdict_Quiet);
BENCHMARK(BM_Position_Verdict_Check);
BENCHMARK(BM_Position_Verdict_Mate);
BENCHMARK(BM_Position_LegalMoves);
BENCHMARK(BM_PerftStart5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
