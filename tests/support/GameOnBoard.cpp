/*
 * Sets test games out on the board model and scene poses, and plays their USI moves through
 * playUsiMove with a SilentFeedback, as the move input does.
 */
#include "tests/support/GameOnBoard.h"

#include "play/PlayMove.h"
#include "tests/support/TestPositions.h"

namespace kesuramo::testing {

void GameOnBoard::play(std::string_view moves) {
    SilentFeedback feedback;
    eachMove(game, moves,
             [&](const std::string& move) { return playUsiMove(game, board, scene, feedback, move); });
}

GameOnBoard evenGameOnBoard() {
    GameOnBoard played;
    setOutEvenGame(played.game, played.board, played.scene);
    return played;
}

GameOnBoard onBoard(const Game& game) {
    // The game is copied in first, and setOutPosition then lays its position out on a fresh board
    // and scene.
    GameOnBoard played{game, {}, {}};
    setOutPosition(played.game, played.board, played.scene, game.position);
    return played;
}

} // namespace kesuramo::testing
