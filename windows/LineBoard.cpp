#include "windows/LineBoard.h"

#include "play/PlayMove.h"

namespace kesuramo {

LineBoard::LineBoard(PieceScene& scene, const BoardModel& playerBoard, const Game& playerGame)
    : scene_(scene), playerBoard_(playerBoard), playerGame_(playerGame) {}

// Set out anew each time: a line is a few dozen moves at most, and stepping back is then the same
// path as stepping forward.
void LineBoard::show(const Position& start, const std::vector<Move>& moves) {
    setOutPosition(game_, board_, scene_, start);
    showing_ = true;
    SilentFeedback silent;
    for (const Move& move : moves) playMove(game_, board_, scene_, silent, move);
}

void LineBoard::giveBack() {
    if (!showing_) return;
    showing_ = false;
    playerBoard_.pose(scene_);
    if (playerGame_.history.empty()) return;
    const Move& last = playerGame_.history.back().positionUndo.move;
    scene_.showLastMoveMarker(last.to());
    scene_.markLastMoveFrom(last.isDrop() ? std::nullopt : std::optional(squareCentre(last.from())));
}

} // namespace kesuramo
