/*
 * Builds the four kinds of answer, each from a default PlayerAnswer.
 */
#include "play/Player.h"

#include <utility>

namespace kesuramo {

// Kind stays at its default, Move.
PlayerAnswer PlayerAnswer::moved(const Move& move, std::optional<Evaluation> evaluation) {
    PlayerAnswer answer;
    answer.move = move;
    answer.evaluation = std::move(evaluation);
    return answer;
}

PlayerAnswer PlayerAnswer::resigned() {
    PlayerAnswer answer;
    answer.kind = Kind::Resign;
    return answer;
}

PlayerAnswer PlayerAnswer::declared() {
    PlayerAnswer answer;
    answer.kind = Kind::Declare;
    return answer;
}

// Only a forfeit sets reason and detail; other answers keep reason at NoAnswer and detail empty.
PlayerAnswer PlayerAnswer::forfeited(ForfeitReason reason, std::string detail) {
    PlayerAnswer answer;
    answer.kind = Kind::Forfeit;
    answer.reason = reason;
    answer.detail = std::move(detail);
    return answer;
}

} // namespace kesuramo
