// The squares shown for a held piece: exactly the moves the game would take without a foul.
#include "board/LegalMoves.h"
#include "board/Setup.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kesuramo;
using kesuramo::testing::positionOf;

namespace {

std::vector<BoardSquare> sorted(std::vector<BoardSquare> squares) {
    std::sort(squares.begin(), squares.end(),
              [](BoardSquare a, BoardSquare b) { return a.suji * 10 + a.dan < b.suji * 10 + b.dan; });
    return squares;
}

Game evenGame() {
    Game game;
    ScenePoses poses;
    HirateHaichi(game, poses);
    return game;
}

struct StartCase {
    const char* name;
    int suji, dan;
    std::vector<BoardSquare> expected;
};

} // namespace

TEST(LegalDestinations, PiecesOfTheEvenGameGoWhereTheyMay) {
    const Game game = evenGame();
    const StartCase cases[] = {
        {"pawn 7g", 7, 7, {{7, 6}}},
        {"bishop boxed in", 8, 8, {}},
        {"rook along its rank up to the bishop", 2, 8, {{1, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}},
        {"king between its golds", 5, 9, {{4, 8}, {5, 8}, {6, 8}}},
        {"gote's pawn, not its turn", 3, 3, {}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(legalDestinations(game, game.Ban[c.suji][c.dan])), sorted(c.expected));
    }
}

// 王手放置: a gold pinned against its king by a rook may only step along the line of the pin.
TEST(LegalDestinations, APinnedPieceKeepsToThePin) {
    Game game = positionOf({{"K", 5, 9}, {"G", 5, 8}, {"r", 5, 1}, {"k", 1, 1}}, SENTE, "-", GOTE);
    EXPECT_EQ(legalDestinations(game, game.Ban[5][8]), (std::vector<BoardSquare>{{5, 7}}));
}

// 二歩 and 行き所のない駒: a pawn in hand goes on every empty square but its own pawn's file and
// the last rank.
TEST(LegalDestinations, APawnInHandAvoidsASecondPawnOnItsFileAndTheLastRank) {
    Game game = positionOf({{"K", 5, 9}, {"P", 5, 7}, {"k", 1, 1}}, SENTE, "P", GOTE);
    const int pawn = game.Mochigoma[SENTE][FU][1];
    ASSERT_NE(pawn, 0);
    const std::vector<BoardSquare> squares = legalDestinations(game, pawn);
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) {
            const bool shown = std::count(squares.begin(), squares.end(), BoardSquare{suji, dan}) == 1;
            const bool expected = game.Ban[suji][dan] == 0 && suji != 5 && dan != 1;
            EXPECT_EQ(shown, expected) << suji << dan;
        }
}
