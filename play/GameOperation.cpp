/*
 * Carries out 戻る, 進む, 続行 and 投了 directly on the game state. Stepping takes moves back or replays
 * them silently while the move record stays whole, so 進む can read the next move from it, until
 * playOn cuts the record at the position shown.
 */
#include "play/GameOperation.h"

#include "game/Notation.h"
#include "play/PlayMove.h"

namespace kesuramo {

void stepBack(Game& game, BoardModel& board, PieceScene& scene) {
    if (game.history.empty()) return;
    takeBackMove(game, board, scene);
}

bool stepForward(Game& game, BoardModel& board, PieceScene& scene) {
    const TextLines& record = game.records.moveRecord;
    // The record's first entry comes before the moves, so with five entries four moves are
    // recorded, and after two played the next is at index 3.
    const int recorded = static_cast<int>(record.size()) - 1;
    if (game.movesPlayed() < recorded) {
        const MoveReading next = readUsiMove(record[static_cast<size_t>(game.movesPlayed()) + 1]);
        // An entry that does not read as a USI move is skipped, and the board stays where it is.
        if (next.move) {
            SilentFeedback silent;
            playMove(game, board, scene, silent, *next.move);
        }
    }
    // True only when the verdict ends the game and the board stands at the record's last move.
    return endsGame(game.verdict) && game.movesPlayed() + 1 == static_cast<int>(record.size());
}

bool playOn(Game& game) {
    cutRecordAfter(game, game.movesPlayed());
    // The position shown stands as if its last move had just been made: in check or not.
    const Position& now = game.position;
    // Not in check gives Quiet, in check with a legal move gives Check, and otherwise Mate.
    game.verdict = !now.inCheck() ? Verdict::Quiet : now.hasLegalMove() ? Verdict::Check : Verdict::Mate;
    // On the human's turn nothing is prepared to send.
    if (game.humanSide == game.sideToMove()) return false;
    game.records.sentBlock = {positionLine(game)};
    return true;
}

int resigningSide(const Game& game) {
    // With a verdict ordered after Mate shown at the record's last move, the side that just moved
    // is the one that resigns.
    if (game.verdict > Verdict::Mate &&
        game.movesPlayed() + 1 == static_cast<int>(game.records.moveRecord.size()))
        return opponent(game.sideToMove());
    return game.sideToMove();
}

} // namespace kesuramo
