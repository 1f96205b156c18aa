#pragma once
// The games of a series on the 3-D board: while the player has no game of their own on it, the
// board shows the lowest-numbered game of the series that runs, move by move, and the last one
// played once none runs. The series' games are set out and played on a game and a board model of
// their own, so the player's game stays as it was; when the player wants the board back (a game of
// their own, a record), their pieces are put back where their board model has them.

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "game/GameState.h"
#include "match/SeriesPlay.h"

#include <functional>
#include <map>

namespace kesuramo {

class SeriesBoard {
  public:
    // `boardFree` says whether the player leaves the board to the series now.
    SeriesBoard(PieceScene& scene, const BoardModel& playerBoard, std::function<bool()> boardFree);

    // A game of the series began, moved or ended. From the window's thread only.
    void gameChanged(const SeriesGameState& game);
    // The player's own pieces back on the board, when the series showed its game there.
    void giveBack();

    // The series shows a game on the board now.
    bool showing() const { return showing_; }
    // The game shown (or last shown), 0 before any, and its position and board model.
    int shownGame() const { return shown_.number; }
    size_t shownMoves() const { return shown_.moves.size(); }
    const Position& position() const { return game_.position; }
    const BoardModel& board() const { return board_; }

  private:
    void show(const SeriesGameState& game);

    PieceScene& scene_;
    const BoardModel& playerBoard_;
    std::function<bool()> boardFree_;
    std::map<int, SeriesGameState> running_; // by number
    SeriesGameState shown_;                  // as far as the board shows it
    bool showing_ = false;
    Game game_;
    BoardModel board_;
};

} // namespace kesuramo
