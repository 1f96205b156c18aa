/*
 * Keeps the position, history and verdict of a Game in step. Each move made pushes its undo with
 * its verdict, and each move taken back pops it and restores the verdict before it; both return
 * the report of that move.
 */
#include "game/GameMove.h"

#include "game/Sfen.h"

#include <cassert>

namespace kesuramo {

void startFrom(Game& game, const Position& position) {
    game.position = position;
    Position start = position;
    // The start SFEN always carries move number 1, whatever ply the position had, while
    // game.position keeps its own ply.
    start.setPly(1);
    game.startSfen = writeSfen(start);
    game.history.clear();
    game.verdict = Verdict::Quiet;
}

MoveReport makeMove(Game& game, const Move& move) {
    assert(game.position.physicalLegality(move) == MoveLegality::Legal);
    const Undo undo = game.position.make(move);
    game.verdict = game.position.verdictAfter(undo);
    game.history.push_back({undo, game.verdict});
    return game.history.back().report();
}

MoveReport unmakeMove(Game& game) {
    assert(!game.history.empty());
    const MoveUndo undo = game.history.back();
    game.history.pop_back();
    game.position.unmake(undo.positionUndo);
    // Once the history is empty the verdict becomes Quiet, even if the starting position had the
    // side to move in check.
    game.verdict = game.history.empty() ? Verdict::Quiet : game.history.back().verdict;
    return undo.report();
}

} // namespace kesuramo
