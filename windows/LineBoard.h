#pragma once
// A line of play on the 3-D board: a line of 検討 or the mate of 詰み探索 played out move by move on
// a game and a board model of their own, so that the player's game, its record and its clock stay
// as they were. Giving the board back puts the player's pieces where their board model has them,
// with the mark of the game's last move.

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "game/GameState.h"

#include <vector>

namespace kesuramo {

class LineBoard {
  public:
    LineBoard(PieceScene& scene, const BoardModel& playerBoard, const Game& playerGame);

    // The board shows `start` with `moves` played from it (the moves checked by the rules before).
    void show(const Position& start, const std::vector<Move>& moves);
    // The player's own pieces back on the board, when a line was shown there.
    void giveBack();

    bool showing() const { return showing_; }
    const Position& position() const { return game_.position; }
    const BoardModel& board() const { return board_; }

  private:
    PieceScene& scene_;
    const BoardModel& playerBoard_;
    const Game& playerGame_;
    bool showing_ = false;
    Game game_;
    BoardModel board_;
};

} // namespace kesuramo
