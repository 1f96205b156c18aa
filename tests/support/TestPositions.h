#pragma once
// Positions for rule tests, written as pieces on squares, set out on the game tables the way the
// program sets out any position (setOutPosition): kings are always 20 and 40, the other pieces
// numbered by kind; every piece not placed lies in hand.

#include "board/PieceScene.h"
#include "game/GameState.h"

#include <string_view>
#include <vector>

namespace kesuramo::testing {

struct Placed {
    std::string_view piece; // USI letter, upper case sente, lower case gote; "+" before a promoted one
    int suji;
    int dan;
};

// The even game's start, sente to move, as a game begins.
Game evenStart();

// `hands` is a SFEN hands field ("-", "2Pr", ...); the pieces left over go to `restTo`'s hand (0
// leaves them to the side to move, the attacker in most rule tests). Both kings must be placed.
Game positionOf(const std::vector<Placed>& pieces, int teban, std::string_view hands = "-", int restTo = 0);

// The same position turned round: every piece on the opposite square, owners, hands and the side
// to move swapped. A rule that holds for sente must hold for gote in the turned position.
Position turned(const Position& position);
Game turned(const Game& game);

// Plays USI moves from the position as the move input would (capture, promotion, drop) through
// KomaIdou. Each move must be one the rules let the piece make.
void playMoves(Game& game, PieceScene& scene, std::string_view moves);

} // namespace kesuramo::testing
