#include "play/HumanPlayer.h"

namespace kesuramo {

void HumanPlayer::prepare(PlayerListener& listener) {
    listener_ = &listener;
    listener.playerReady(*this);
}

void HumanPlayer::yourTurn(const Turn& /*turn*/) {
    toMove_ = true;
}

void HumanPlayer::gameOver(PlayerOutcome /*outcome*/) {
    toMove_ = false;
    listener_ = nullptr;
}

bool HumanPlayer::play(const Move& move) {
    return answer(PlayerAnswer::moved(move));
}

// 投了 may come on the opponent's turn as well.
bool HumanPlayer::resign() {
    if (!listener_) return false;
    toMove_ = false;
    listener_->playerAnswered(*this, PlayerAnswer::resigned());
    return true;
}

bool HumanPlayer::declare() {
    return answer(PlayerAnswer::declared());
}

// The turn ends with the answer, before the listener hears it: the listener may ask again at once.
bool HumanPlayer::answer(const PlayerAnswer& answer) {
    if (!toMove_ || !listener_) return false;
    toMove_ = false;
    listener_->playerAnswered(*this, answer);
    return true;
}

} // namespace kesuramo
