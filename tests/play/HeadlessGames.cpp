// A few whole games between two engines through the course of a game without a board, to measure
// what the course itself costs: for each game the wall time of the play (the handshakes apart)
// against the engines' thinking times as the clock measured them, and what is left per move. Not a
// test; run it by hand, under /usr/bin/time -v for the peak memory:
//
//   build/bin/headless_games 4 1000 /usr/games/fairy-stockfish /usr/games/gpsusi
//
// The engines change colours every game.

#include "play/GameCourse.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace kesuramo;
using WallClock = std::chrono::steady_clock;

namespace {

double msSince(WallClock::time_point from, WallClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// This process's own peak resident memory, the engines' apart: the VmHWM line of its status.
std::string peakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return line + "\n";
    return {};
}

PlayerFactory engineAt(const char* path) {
    EngineSetup setup;
    setup.path = path;
    return engineFactory(setup);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s GAMES BYOYOMI_MS ENGINE ENGINE\n", argv[0]);
        return 2;
    }
    const int games = std::atoi(argv[1]);
    const int byoyomiMs = std::atoi(argv[2]);
    double totalPlay = 0, totalThink = 0;
    long long totalMoves = 0;
    for (int game = 0; game < games; ++game) {
        const char* sente = argv[3 + game % 2];
        const char* gote = argv[3 + (game + 1) % 2];
        GameSetup setup;
        for (const int side : {SENTE, GOTE}) setup.limits[side].time = {0, byoyomiMs, 0};
        GameCourse course(engineAt(sente), engineAt(gote), setup);
        const WallClock::time_point started = WallClock::now();
        course.start();
        // The play is timed from the read that ended the handshakes, in which the first move was asked.
        while (course.phase() != CoursePhase::Over && course.phase() != CoursePhase::Playing)
            course.pollOnce(1000);
        const WallClock::time_point playing = WallClock::now();
        while (course.pollOnce(1000)) {
        }
        const WallClock::time_point ended = WallClock::now();
        const GameOutcome& outcome = course.outcome();
        double think = outcome.unrecordedMs;
        int longest[3] = {};
        for (size_t n = 0; n < outcome.moves.size(); ++n) {
            think += outcome.moves[n].ms;
            int& side = longest[firstMover(outcome.record) == SENTE ? 1 + n % 2 : 2 - n % 2];
            side = std::max(side, outcome.moves[n].ms);
        }
        const double play = msSince(playing, ended);
        const size_t moves = outcome.moves.size();
        std::printf("game %d: %s vs %s, %s (winner %d), %zu moves, handshakes %.0f ms, play %.0f ms, "
                    "thinking %.0f ms (longest move %d ms / %d ms), course %.2f ms a move\n",
                    game + 1, outcome.record.senteName.c_str(), outcome.record.goteName.c_str(),
                    std::string(reasonName(outcome.result.reason)).c_str(), outcome.result.winner, moves,
                    msSince(started, playing), play, think, longest[SENTE], longest[GOTE],
                    moves ? (play - think) / double(moves) : 0.0);
        totalPlay += play;
        totalThink += think;
        totalMoves += static_cast<long long>(moves);
    }
    std::printf("all: %lld moves, play %.0f ms, thinking %.0f ms, course %.2f ms a move (%.3f %%)\n",
                totalMoves, totalPlay, totalThink,
                totalMoves ? (totalPlay - totalThink) / double(totalMoves) : 0.0,
                totalPlay > 0 ? 100.0 * (totalPlay - totalThink) / totalPlay : 0.0);
    std::printf("%s", peakMemory().c_str());
    return 0;
}
