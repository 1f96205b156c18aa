#pragma once
// Games of the rules set out on the board model and its poses the way the program sets out any
// position (setOutPosition: kings always 20 and 40, the other pieces numbered by kind), and played
// as the program plays every move (play/PlayMove.h).

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "game/GameState.h"

#include <string_view>

namespace kesuramo::testing {

struct GameOnBoard {
    Game game;
    BoardModel board;
    ScenePoses scene;

    // Plays USI moves as the move input would (capture, promotion, drop), each by the side to
    // move as its human (tests/support/TestPositions.h: eachMove). Each move must be one the rules
    // let the piece make.
    void play(std::string_view moves);
};

// The even game's start set out as a new game sets it out (setOutEvenGame).
GameOnBoard evenGameOnBoard();
// The game's position set out on the board (setOutPosition), its sides as they are.
GameOnBoard onBoard(const Game& game);

} // namespace kesuramo::testing
