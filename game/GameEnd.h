#pragma once
// The endings beyond mate and fouls on the board: 千日手, perpetual check, the game's length.
// They are judged on the position after a move, from the moves played with the positions they were
// made in, so that stepping back and forward through a game judges it the same way.

#include "game/GameState.h"
#include "game/Position.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kesuramo {

constexpr int DEFAULT_MAX_MOVES = 512;

enum class GameEnd : uint8_t {
    NONE,
    SENNICHITE,      // 千日手: the same position for the fourth time, a draw
    PERPETUAL_CHECK, // 連続王手の千日手: the side that gave every check loses
    MAX_MOVES,       // the longest game allowed is reached: 持将棋, a draw
};

struct RuleEnding {
    GameEnd kind = GameEnd::NONE;
    int loser = 0; // SENTE or GOTE for a perpetual check, else 0
    bool operator==(const RuleEnding&) const = default;
};

// Each move of the game with the position it was made in and its verdict, oldest first.
struct PlayedMove {
    Position before;
    Verdict verdict = Verdict::Quiet;
};

// How many times the position now (board, both hands, side to move) has stood in this game, the
// position the moves start from counted.
int occurrences(std::span<const PlayedMove> played, const Position& now);

// The repetition ending of the position now: none before its fourth occurrence. From the first
// occurrence to now, when every move of one side gave check, that side loses; otherwise a draw.
RuleEnding repetitionEnding(std::span<const PlayedMove> played, const Position& now);

// The ending the last move brought, a mate or foul aside: a repetition first, then the length of
// the game reaching `maxMoves` moves.
RuleEnding endingAfterMove(std::span<const PlayedMove> played, const Position& now, int maxMoves);

// The moves of Game::history, each with the position it was made in, found by taking them back
// one by one from Game::position.
std::vector<PlayedMove> playedMoves(const Game& game);

} // namespace kesuramo
