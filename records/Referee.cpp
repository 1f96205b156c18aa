/*
 * Wraps a Position for the record readers. start sets it from a playable SFEN and clears the move
 * count and the mate flag. play checks each move in two stages and leaves the position untouched
 * when it refuses one. The queries report squares, hands and the side to move as plain integers.
 */
#include "records/Referee.h"

#include "game/GameState.h"
#include "game/Sfen.h"
#include "game/Translation.h"

namespace kesuramo {
std::string Referee::start(std::string_view sfen) {
    const SfenReading reading = readPlayableSfen(sfen);
    if (!reading.position) return sfenProblemText(reading.problem);
    position_ = *reading.position;
    // Resetting the ply to 1 makes sfen() count move numbers from this position, whatever number
    // the SFEN line carried.
    position_.setPly(1);
    movesPlayed_ = 0;
    mated_ = false;
    return {};
}

std::string Referee::play(const Move& move) {
    if (mated_) return translate("Referee", "終局しています: 手番の側は詰んでいます");
    // The physical check comes before make, so a move the piece cannot make never touches the
    // position.
    if (const MoveLegality physical = position_.physicalLegality(move); physical != MoveLegality::Legal)
        return legalityText(physical);
    const Undo undo = position_.make(move);
    const Verdict verdict = position_.verdictAfter(undo);
    // Fouls are judged only after the move is made. On a foul the move is unmade, so a refused
    // move leaves the position as it was before the call.
    if (const MoveLegality foul = legalityOf(verdict); foul != MoveLegality::Legal) {
        position_.unmake(undo);
        return legalityText(foul);
    }
    mated_ = verdict == Verdict::Mate;
    ++movesPlayed_;
    return {};
}

Referee::Piece Referee::at(int suji, int dan) const {
    const Square square{static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)};
    // An off-board square reads like an empty one: side 0.
    if (!square.onBoard()) return {};
    const kesuramo::Piece piece = position_.at(square);
    if (!piece) return {};
    return {tebanOf(piece.side()), static_cast<int>(piece.kind()), piece.promoted()};
}

int Referee::sideToMove() const {
    return tebanOf(position_.sideToMove());
}

int Referee::handCountOf(int side, int kind) const {
    return position_.hand(sideOf(side)).count(static_cast<PieceKind>(kind));
}

std::string Referee::sfen() const {
    return writeSfen(position_);
}

} // namespace kesuramo
