// The squares shown for a held piece: exactly the moves the game would take without a foul.
#include "board/LegalMoves.h"
#include "tests/support/GameOnBoard.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kesuramo;
using kesuramo::testing::evenGameOnBoard;
using kesuramo::testing::GameOnBoard;
using kesuramo::testing::onBoard;
using kesuramo::testing::positionOf;

namespace {

std::vector<Square> sorted(std::vector<Square> squares) {
    std::sort(squares.begin(), squares.end(),
              [](Square a, Square b) { return a.file * 10 + a.rank < b.file * 10 + b.rank; });
    return squares;
}

std::vector<Square> destinations(const GameOnBoard& g, int object) {
    return legalDestinations(g.board, g.game.position, object);
}

struct StartCase {
    const char* name;
    uint8_t file, rank;
    std::vector<Square> expected;
};

} // namespace

TEST(LegalDestinations, PiecesOfTheEvenGameGoWhereTheyMay) {
    const GameOnBoard g = evenGameOnBoard();
    const StartCase cases[] = {
        {"pawn 7g", 7, 7, {{7, 6}}},
        {"bishop boxed in", 8, 8, {}},
        {"rook along its rank up to the bishop", 2, 8, {{1, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}},
        {"king between its golds", 5, 9, {{4, 8}, {5, 8}, {6, 8}}},
        {"gote's pawn, not its turn", 3, 3, {}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(destinations(g, g.board.objectAt({c.file, c.rank}))), sorted(c.expected));
    }
}

// 王手放置: a gold pinned against its king by a rook may only step along the line of the pin.
TEST(LegalDestinations, APinnedPieceKeepsToThePin) {
    const GameOnBoard g =
        onBoard(positionOf({{"K", 5, 9}, {"G", 5, 8}, {"r", 5, 1}, {"k", 1, 1}}, SENTE, "-", GOTE));
    EXPECT_EQ(destinations(g, g.board.objectAt({5, 8})), (std::vector<Square>{{5, 7}}));
}

// 二歩 and 行き所のない駒: a pawn in hand goes on every empty square but its own pawn's file and
// the last rank.
TEST(LegalDestinations, APawnInHandAvoidsASecondPawnOnItsFileAndTheLastRank) {
    const GameOnBoard g = onBoard(positionOf({{"K", 5, 9}, {"P", 5, 7}, {"k", 1, 1}}, SENTE, "P", GOTE));
    const int pawn = g.board.standSlot(SENTE, PieceKind::Pawn, 1);
    ASSERT_NE(pawn, 0);
    const std::vector<Square> squares = destinations(g, pawn);
    for (uint8_t file = 1; file <= 9; ++file)
        for (uint8_t rank = 1; rank <= 9; ++rank) {
            const bool shown = std::count(squares.begin(), squares.end(), Square{file, rank}) == 1;
            const bool expected = g.board.objectAt({file, rank}) == 0 && file != 5 && rank != 1;
            EXPECT_EQ(shown, expected) << int(file) << int(rank);
        }
}
