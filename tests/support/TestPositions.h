#pragma once
// Positions for rule tests, written as pieces on squares, as games of the rules alone: no board,
// no scene (tests/support/GameOnBoard.h sets them out on the board).

#include "game/GameState.h"

#include <filesystem>
#include <functional>
#include <string>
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
// The side to move is the human's.
Game positionOf(const std::vector<Placed>& pieces, int teban, std::string_view hands = "-", int restTo = 0);

// The same position turned round: every piece on the opposite square, owners, hands and the side
// to move swapped. A rule that holds for sente must hold for gote in the turned position.
Position turned(const Position& position);
Game turned(const Game& game);

// Plays USI moves on the rules alone (makeMove), each for the side to move as its human would.
// Each move must be one the rules let the piece make.
void playMoves(Game& game, std::string_view moves);

// Calls `play` with each move of the text as playMoves plays them, the test hand-over done: the
// same person plays each side in turn, and a check does not stop the game. `play` returns why the
// move cannot be played, or nothing; either ends the test with an exception.
void eachMove(Game& game, std::string_view moves, const std::function<std::string(const std::string&)>& play);

// The USI moves of every "position … moves …" line of the recorded games in `folder`, one string a
// game: the referee's fixtures, played from the even start.
std::vector<std::string> fixtureGames(const std::filesystem::path& folder);

} // namespace kesuramo::testing
