#pragma once
// The squares a piece of the side to move may be put on: its legal moves (Position::legalMoves),
// the fouls (王手放置, 二歩, 打ち歩詰め) left out — what a player may be shown while holding it.

#include "game/GameState.h"

#include <vector>

namespace kesuramo {

// A square of the board: file 1..9, rank 1..9.
struct BoardSquare {
    int suji = 0, dan = 0;
    bool operator==(const BoardSquare&) const = default;
};

// For piece `koma` of Teban, on the board or on its stand; empty for any other piece.
std::vector<BoardSquare> legalDestinations(const Game& game, int koma);

} // namespace kesuramo
