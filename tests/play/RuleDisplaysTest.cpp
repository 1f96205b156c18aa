/*
 * Checks three text diagrams drawn from a position against fixed text, line by line: the
 * object-number diagram of a board, the owner diagram of a position, and the attack diagram, which
 * prints gote's block before sente's.
 */
#include "play/RuleDisplays.h"

#include "tests/support/GameOnBoard.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using kesuramo::testing::evenGameOnBoard;
using kesuramo::testing::evenStart;
using kesuramo::testing::positionOf;

TEST(RuleDisplays, KomabanOfTheStartPosition) {
    const TextLines lines = objectNumberDiagram(evenGameOnBoard().board);
    // Nine lines come out, one per rank, and each square takes three characters, so the empty
    // middle rank at index 4 is 9 × 3 = 27 characters long.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], " 31 33 35 37 40 36 34 32 30");
    EXPECT_EQ(lines[1], " 0  39 0  0  0  0  0  38 0 ");
    EXPECT_EQ(lines[4], std::string(" 0 ").append(" 0  0  0  0  0  0  0  0 "));
    EXPECT_EQ(lines[4].size(), 27u);
    EXPECT_EQ(lines[6], " 9  8  7  6  5  4  3  2  1 ");
}

TEST(RuleDisplays, TegomaOfTheStartPosition) {
    const TextLines lines = ownerDiagram(evenStart());
    // Each square is a space and one digit, so a row is 18 characters; an empty square reads 0.
    const TextLines expected = {" 2 2 2 2 2 2 2 2 2", " 0 2 0 0 0 0 0 2 0", " 2 2 2 2 2 2 2 2 2",
                                " 0 0 0 0 0 0 0 0 0", " 0 0 0 0 0 0 0 0 0", " 0 0 0 0 0 0 0 0 0",
                                " 1 1 1 1 1 1 1 1 1", " 0 1 0 0 0 0 0 1 0", " 1 1 1 1 1 1 1 1 1"};
    EXPECT_EQ(lines, expected);
}

// Kings alone in two corners: each attacks its three neighbours.
TEST(RuleDisplays, KoukaPrintsGoteThenSente) {
    const TextLines lines = attackDiagram(positionOf({{"K", 9, 9}, {"k", 1, 1}}, SENTE));
    // Nine lines for gote, an empty line at index 9, then nine lines for sente: 9 + 1 + 9 = 19.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], " 0 0 0 0 0 0 0 1 0");
    EXPECT_EQ(lines[1], " 0 0 0 0 0 0 0 1 1");
    EXPECT_EQ(lines[2], " 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[17], " 1 1 0 0 0 0 0 0 0");
    EXPECT_EQ(lines[18], " 0 1 0 0 0 0 0 0 0");
    EXPECT_EQ(lines[18].size(), 18u);
}
