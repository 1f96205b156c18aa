/*
 * Builds rule-only games for tests. positionOf places pieces, fills hands from SFEN-style text and
 * hands each leftover piece of the set to one side, then setOut makes the Game with the side to
 * move as human. turned mirrors a position or game for the other side. eachMove is the shared move
 * loop, and playMoves and GameOnBoard::play supply how each move is made.
 */
#include "tests/support/TestPositions.h"

#include "game/GameMove.h"
#include "game/Notation.h"
#include "game/Piece.h"
#include "game/UsiMove.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kesuramo::testing {
namespace {

PieceKind kindOfLetter(char letter) {
    const std::optional<PieceKind> kind = pieceKindOfLetter(letter);
    if (!kind) throw std::invalid_argument("no piece letter: " + std::string(1, letter));
    return *kind;
}

// How many pieces of each kind the position holds, on the board and in both hands.
int piecesOfKind(const Position& position, PieceKind kind) {
    int count = position.hand(Side::Sente).count(kind) + position.hand(Side::Gote).count(kind);
    for (uint8_t suji = 1; suji <= 9; ++suji)
        for (uint8_t dan = 1; dan <= 9; ++dan)
            if (const Piece piece = position.at({suji, dan}); piece && piece.kind() == kind) ++count;
    return count;
}

// Every piece of the set the position leaves out goes to `side`'s hand.
void giveRestTo(Position& position, Side side) {
    // Walks the kinds from Pawn through King in enum order, so King must be the last kind.
    for (int k = static_cast<int>(PieceKind::Pawn); k <= static_cast<int>(PieceKind::King); ++k) {
        const PieceKind kind = static_cast<PieceKind>(k);
        // Example: with 18 pawns in the set and 17 placed or held, rest is 1 and one pawn goes to
        // side's hand.
        const int rest = piecesInSet(kind) - piecesOfKind(position, kind);
        if (rest < 0) throw std::invalid_argument("too many pieces of one kind");
        // Kings are never handed out: a king left over means one was not placed.
        if (kind == PieceKind::King) {
            if (rest != 0) throw std::invalid_argument("both kings must stand on the board");
            continue;
        }
        position.setHandCount(side, kind, position.hand(side).count(kind) + rest);
    }
}

// startFrom sets the position; moveRecord is then reset to just "START", and the engine gets the
// side opposite the human.
Game setOut(const Position& position, int humanSide) {
    Game game;
    startFrom(game, position);
    game.records.moveRecord = {"START"};
    game.humanSide = static_cast<uint8_t>(humanSide);
    game.engineSide = static_cast<uint8_t>(opponent(humanSide));
    return game;
}

} // namespace

Game evenStart() {
    return setOut(Position::evenStart(), SENTE);
}

Game positionOf(const std::vector<Placed>& pieces, int teban, std::string_view hands, int restTo) {
    Position position;
    for (const Placed& placed : pieces) {
        // Only a two-letter "+X" counts as promoted; the last letter gives kind and, by its case,
        // the side, so "+p" and "p" are both a gote pawn.
        const bool promoted = placed.piece.size() == 2 && placed.piece[0] == '+';
        const char letter = placed.piece.back();
        const Square square{static_cast<uint8_t>(placed.suji), static_cast<uint8_t>(placed.dan)};
        // A second piece on a square throws rather than replacing the first.
        if (position.at(square)) throw std::invalid_argument("two pieces on one square");
        position.put(square, Piece(sideOfLetter(letter), kindOfLetter(letter), promoted));
    }
    int count = 0;
    // Digits build a count and the next letter applies it, at least 1, then resets it: "2Pr" adds
    // two pawns to sente and one rook to gote; "-" is skipped. Counts add to what the hand already
    // holds.
    for (const char c : hands) {
        if (c == '-') continue;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            count = count * 10 + (c - '0');
            continue;
        }
        const Side side = sideOfLetter(c);
        const PieceKind kind = kindOfLetter(c);
        position.setHandCount(side, kind, position.hand(side).count(kind) + std::max(count, 1));
        count = 0;
    }
    // Runs after the hands, so pieces named in hands are not given twice; restTo 0 gives the rest
    // to teban.
    giveRestTo(position, sideOf(restTo ? restTo : teban));
    position.setSideToMove(sideOf(teban));
    return setOut(position, teban);
}

Position turned(const Position& original) {
    Position position;
    // 10 - n mirrors 1..9 onto 9..1, so square (2, 7) becomes (8, 3) and (5, 5) stays.
    for (uint8_t suji = 1; suji <= 9; ++suji)
        for (uint8_t dan = 1; dan <= 9; ++dan)
            if (const Piece piece = original.at({suji, dan}))
                position.put({static_cast<uint8_t>(10 - suji), static_cast<uint8_t>(10 - dan)},
                             Piece(opponent(piece.side()), piece.kind(), piece.promoted()));
    // Hands go up to Rook; a king is never held.
    for (const Side side : {Side::Sente, Side::Gote})
        for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
            position.setHandCount(opponent(side), static_cast<PieceKind>(kind),
                                  original.hand(side).count(static_cast<PieceKind>(kind)));
    position.setSideToMove(opponent(original.sideToMove()));
    // Only the side to move is swapped; the ply stays.
    position.setPly(original.ply());
    return position;
}

Game turned(const Game& game) {
    // The human turns with the position, so the same pieces stay in human hands.
    return setOut(turned(game.position), opponent(game.humanSide));
}

void eachMove(Game& game, std::string_view moves,
              const std::function<std::string(const std::string&)>& play) {
    std::istringstream words{std::string(moves)};
    std::string move;
    while (words >> move) {
        // Checked before each move, so a move that ends the game passes; only a move after it
        // throws.
        if (endsGame(game.verdict)) throw std::invalid_argument(move + ": the game is over");
        // The test hand-over: the same person plays the next move for the other side, and a check
        // does not stop the game.
        game.humanSide = static_cast<uint8_t>(game.sideToMove());
        // Cleared so that a check left by the last move does not block this one.
        game.verdict = Verdict::Quiet;
        const std::string problem = play(move);
        if (!problem.empty()) throw std::invalid_argument(move + ": " + problem);
    }
}

void playMoves(Game& game, std::string_view moves) {
    eachMove(game, moves, [&](const std::string& move) {
        std::string problem = usiMoveProblem(game, move);
        // readUsiMove's move is taken only after usiMoveProblem has found nothing wrong with the
        // text.
        if (problem.empty()) makeMove(game, *readUsiMove(move).move);
        return problem;
    });
}

std::vector<std::string> fixtureGames(const std::filesystem::path& folder) {
    std::vector<std::string> games;
    // directory_iterator gives no set order, so the games' order follows the folder listing; every
    // file is read, whatever its name.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);)
            if (line.starts_with("position")) games.push_back(line.substr(line.find(" moves") + 6));
    }
    return games;
}

} // namespace kesuramo::testing
