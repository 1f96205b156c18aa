#pragma once
// The program's own referee over a record: a position set out from SFEN, then every move made by
// KomaIdou after moveProblem found nothing, and refused when it is a foul (王手放置, 二歩,
// 打ち歩詰め) or follows a mate. The readers ask it what stands on a square while they read.

#include "game/GameState.h"
#include "game/KomaIdou.h"
#include "game/Move.h"
#include "game/PieceScene.h"

#include <string>
#include <string_view>

namespace kesuramo {

// Sets the SFEN position out on a game and its scene: the position's pieces on their squares and
// stands, every other piece parked under the board and owned by nobody, the record lists and the
// history started again, the move count 0. The rest of the game (clocks, sides, engine) stays.
// Returns why the text is no position to play from, with the game and scene untouched.
std::string setOutPosition(Game& game, PieceScene& scene, std::string_view sfen);

class Referee {
  public:
    struct Piece {
        int side = 0; // 0 for an empty square
        int kind = 0;
        bool promoted = false;
    };

    // Sets out the SFEN position ("<board> <side> <hands> [<move number>]"); returns why it
    // cannot be one, or empty. Both kings must stand on the board; pieces not in the position
    // take no part in the game.
    std::string start(std::string_view sfen);
    // Makes the move for the side to move; returns why it cannot be played, or empty.
    std::string play(const Move& move);

    Piece at(int suji, int dan) const;
    int sideToMove() const { return game_.Teban; }
    int handCountOf(int side, int kind) const;
    bool mated() const { return game_.Hantei == HANTEI_TSUMI; }
    int movesPlayed() const { return game_.Tesuu; }
    std::string sfen() const; // full SFEN, move number counted from the start
    const Game& game() const { return game_; }

  private:
    Game game_;
    ScenePoses scene_;
    SilentFeedback feedback_;
};

} // namespace kesuramo
