/*
 * Puts a book in front of an engine. Because prepare makes this object the engine's listener, the
 * engine's words reach the runner as this player's.
 */
#include "play/OpeningPlayer.h"

namespace kesuramo {

OpeningPlayer::OpeningPlayer(std::unique_ptr<Player> engine, OpeningMoves book)
    : engine_(std::move(engine)), book_(std::move(book)) {}

void OpeningPlayer::prepare(PlayerListener& listener) {
    listener_ = &listener;
    engine_->prepare(*this);
}

void OpeningPlayer::yourTurn(const Turn& turn) {
    // A book move goes to the listener at once, and the engine is not told of that turn.
    if (!outOfBook_ && book_)
        if (const std::optional<Move> move = book_(turn.position))
            return listener_->playerAnswered(*this, PlayerAnswer::moved(*move));
    outOfBook_ = true;
    engine_->yourTurn(turn);
}

} // namespace kesuramo
