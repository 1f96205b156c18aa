#include "windows/SeriesBoard.h"

#include "play/PlayMove.h"

namespace kesuramo {

SeriesBoard::SeriesBoard(PieceScene& scene, const BoardModel& playerBoard, std::function<bool()> boardFree)
    : scene_(scene), playerBoard_(playerBoard), boardFree_(std::move(boardFree)) {}

void SeriesBoard::gameChanged(const SeriesGameState& game) {
    if (game.over)
        running_.erase(game.number);
    else
        running_[game.number] = game;
    // A game that has just ended stays on the board with its last move until the next one begins.
    if (!running_.empty())
        show(running_.begin()->second);
    else if (game.number == shown_.number)
        show(game);
}

// Only the moves the board does not show yet are played, unless another game takes its place.
void SeriesBoard::show(const SeriesGameState& game) {
    if (!boardFree_()) {
        showing_ = false;
        return;
    }
    const bool followsShown = showing_ && game.number == shown_.number && game.start == shown_.start &&
                              game.moves.size() >= shown_.moves.size();
    if (!followsShown) {
        if (setUpSfen(game_, board_, scene_, game.start)) return; // the series checked its starts
        shown_ = {game.number, game.start, {}, false};
        showing_ = true;
    }
    SilentFeedback silent;
    for (size_t n = shown_.moves.size(); n < game.moves.size(); ++n) {
        playMove(game_, board_, scene_, silent, game.moves[n]);
        shown_.moves.push_back(game.moves[n]);
    }
}

void SeriesBoard::giveBack() {
    if (!showing_) return;
    showing_ = false;
    playerBoard_.pose(scene_);
}

} // namespace kesuramo
