#pragma once
// The program's own referee over a record: a position read from SFEN, then every move judged and
// made by Position, and refused when the piece cannot make it, when it is a foul (王手放置, 二歩,
// 打ち歩詰め) or when it follows a mate. The readers ask it what stands on a square while they
// read.

#include "game/Move.h"
#include "game/Position.h"

#include <string>
#include <string_view>

namespace kesuramo {

class Referee {
  public:
    struct Piece {
        int side = 0; // SENTE or GOTE, 0 for an empty square
        int kind = 0;
        bool promoted = false;
    };

    // Sets out the SFEN position ("<board> <side> <hands> [<move number>]"); returns why it
    // cannot be one, or empty. Both kings must stand on the board; pieces not in the position
    // take no part in the game. Moves are counted from this position.
    std::string start(std::string_view sfen);
    // Makes the move for the side to move; returns why it cannot be played, or empty.
    std::string play(const Move& move);

    Piece at(int suji, int dan) const;
    int sideToMove() const;
    int handCountOf(int side, int kind) const;
    bool mated() const { return mated_; }
    int movesPlayed() const { return movesPlayed_; }
    std::string sfen() const; // full SFEN, move number counted from the start
    const Position& position() const { return position_; }

  private:
    Position position_;
    int movesPlayed_ = 0;
    bool mated_ = false;
};

} // namespace kesuramo
