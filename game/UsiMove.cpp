/*
 * Reads USI text into a move first and returns its read error as it is, then puts Position's
 * physical legality into words.
 */
#include "game/UsiMove.h"

#include "game/Notation.h"

namespace kesuramo {

std::string moveProblem(const Game& game, const Move& move) {
    return legalityText(game.position.physicalLegality(move));
}

std::string usiMoveProblem(const Game& game, std::string_view sashite) {
    const MoveReading reading = readUsiMove(sashite);
    if (!reading.move) return reading.error;
    return moveProblem(game, *reading.move);
}

} // namespace kesuramo
