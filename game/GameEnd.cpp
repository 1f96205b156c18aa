#include "game/GameEnd.h"

namespace kesuramo {
namespace {

// The first move index at which the current position stood, and how often it stood.
struct Occurrences {
    size_t first = 0;
    int count = 1;
};

Occurrences findOccurrences(std::span<const PlayedMove> played, const Position& now) {
    Occurrences found{played.size(), 1};
    // played[i] was made in the position after i moves; the same side is to move every second one.
    for (size_t i = played.size() % 2; i < played.size(); i += 2) {
        if (!played[i].before.samePlacement(now)) continue;
        if (found.count == 1) found.first = i;
        ++found.count;
    }
    return found;
}

bool everyMoveChecked(std::span<const PlayedMove> played, size_t first, size_t last) {
    for (size_t i = last + 1; i-- > first;) {
        if ((last - i) % 2 == 0 && played[i].verdict != Verdict::Check) return false;
    }
    return true;
}

} // namespace

int occurrences(std::span<const PlayedMove> played, const Position& now) {
    return findOccurrences(played, now).count;
}

RuleEnding repetitionEnding(std::span<const PlayedMove> played, const Position& now) {
    const Occurrences found = findOccurrences(played, now);
    if (found.count < 4) return {};
    const size_t last = played.size() - 1;
    // The last move was made by the side not to move now; the move before it by the side to move.
    const bool lastMoverChecked = everyMoveChecked(played, found.first, last);
    const bool otherChecked = everyMoveChecked(played, found.first, last - 1);
    // Both sides checking all the way round has no single offender: it stays a draw.
    if (lastMoverChecked != otherChecked) {
        const Side loser = lastMoverChecked ? opponent(now.sideToMove()) : now.sideToMove();
        return {GameEnd::PERPETUAL_CHECK, tebanOf(loser)};
    }
    return {GameEnd::SENNICHITE, 0};
}

RuleEnding endingAfterMove(std::span<const PlayedMove> played, const Position& now, int maxMoves) {
    if (const RuleEnding repetition = repetitionEnding(played, now); repetition.kind != GameEnd::NONE)
        return repetition;
    if (static_cast<int>(played.size()) >= maxMoves) return {GameEnd::MAX_MOVES, 0};
    return {};
}

std::vector<PlayedMove> playedMoves(const Game& game) {
    std::vector<PlayedMove> played(game.history.size());
    Position position = game.position;
    for (size_t i = game.history.size(); i-- > 0;) {
        position.unmake(game.history[i].positionUndo);
        played[i] = {position, game.history[i].verdict};
    }
    return played;
}

} // namespace kesuramo
