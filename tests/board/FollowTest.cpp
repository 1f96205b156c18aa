// The board following the rules over real games: every move made by makeMove and followed, the
// board model and the poses agreeing with the position after each, and every move taken back
// exactly; the drop's slot.

#include "board/BoardModel.h"
#include "board/Invariants.h"
#include "game/GameMove.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "tests/support/GameOnBoard.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::evenGameOnBoard;
using kesuramo::testing::fixtureGames;
using kesuramo::testing::GameOnBoard;
using kesuramo::testing::onBoard;
using kesuramo::testing::positionOf;

namespace {

// The board as it stood before a move: its model and every pose.
struct BoardState {
    BoardModel board;
    ScenePoses scene;
};

bool samePoses(const ScenePoses& a, const ScenePoses& b) {
    for (int n = 1; n <= PIECE_OBJECT_COUNT; ++n)
        if (!(a.poses[n] == b.poses[n])) return false;
    return true;
}

// Follows a fixture game to its end or its first impossible move, checking the board against the
// position after every move; returns the board before each move made.
std::vector<BoardState> follow(GameOnBoard& g, const std::string& moves) {
    std::vector<BoardState> before;
    std::istringstream words(moves);
    for (std::string text; words >> text;) {
        const MoveReading read = readUsiMove(text);
        if (!read.move || !moveProblem(g.game, *read.move).empty()) break;
        before.push_back({g.board, g.scene});
        g.board.follow(makeMove(g.game, *read.move), g.scene);
        EXPECT_EQ(boardInconsistency(g.board, g.game.position), "") << "after " << text;
        if (endsGame(g.game.verdict)) break;
    }
    return before;
}

TEST(Follow, RealGamesAreTakenBackExactlyAndFollowedAgain) {
    const std::vector<std::string> games = fixtureGames(KESURAMO_REFEREE_FIXTURES);
    ASSERT_GT(games.size(), 10u);
    size_t moves = 0;
    for (const std::string& line : games) {
        GameOnBoard g = evenGameOnBoard();
        const std::vector<BoardState> before = follow(g, line);
        if (::testing::Test::HasFailure()) return;
        moves += before.size();
        const BoardState end{g.board, g.scene};
        std::vector<Move> made;
        for (const MoveUndo& undo : g.game.history) made.push_back(undo.positionUndo.move);

        for (size_t i = before.size(); i-- > 0;) {
            g.board.takeBack(unmakeMove(g.game), g.scene);
            ASSERT_TRUE(g.board == before[i].board) << line << "\nback over move " << i + 1;
            ASSERT_EQ(boardInconsistency(g.board, g.game.position), "") << "back over move " << i + 1;
            // Every piece stands, faces and leans as it did.
            for (int n = 1; n <= PIECE_OBJECT_COUNT; ++n)
                ASSERT_EQ(g.scene.poses[n], before[i].scene.poses[n])
                    << "back over move " << i + 1 << ", piece " << n;
        }

        for (const Move& move : made) g.board.follow(makeMove(g.game, move), g.scene);
        EXPECT_TRUE(g.board == end.board) << line;
        EXPECT_TRUE(samePoses(g.scene, end.scene)) << line;
    }
    EXPECT_GT(moves, 10000u);
}

TEST(Follow, DropTakesTheHighestSlotOfTheSideToMove) {
    GameOnBoard g = onBoard(positionOf({{"K", 5, 9}, {"k", 5, 1}}, GOTE, "2p", SENTE));
    ASSERT_EQ(g.board.topSlot(GOTE, PieceKind::Pawn), 2);
    const int top = g.board.standSlot(GOTE, PieceKind::Pawn, 2);
    g.play("P*5e"); // upper case for either side
    EXPECT_EQ(g.board.objectAt({5, 5}), top);
    EXPECT_EQ(g.board.standSlot(GOTE, PieceKind::Pawn, 2), 0);
    EXPECT_NE(g.board.standSlot(GOTE, PieceKind::Pawn, 1), 0);
    EXPECT_EQ(g.board.handCount(GOTE, PieceKind::Pawn), 1);
    EXPECT_EQ(g.board.handCount(SENTE, PieceKind::Pawn), 16) << "the other side's hand is not touched";
    EXPECT_EQ(boardInconsistency(g.board, g.game.position), "");
}

// The last move's two squares are marked, the from-square only for a move from the board; the
// king a move checks is marked where it stands, and the mark goes with the next move or the move
// taken back.
TEST(Follow, MarksTheLastMovesSquaresAndTheKingInCheck) {
    GameOnBoard g = onBoard(positionOf({{"K", 5, 9}, {"k", 5, 1}, {"G", 4, 3}}, SENTE, "-", SENTE));
    g.play("4c4b"); // 王手
    EXPECT_EQ(g.scene.lastMoveFrom, squareCentre(4, 3));
    EXPECT_EQ(g.scene.check, squareCentre(5, 1));
    g.play("5a4b"); // the king takes the gold: no check
    EXPECT_EQ(g.scene.lastMoveFrom, squareCentre(5, 1));
    EXPECT_FALSE(g.scene.check);
    g.play("G*4c"); // a drop that checks again
    EXPECT_FALSE(g.scene.lastMoveFrom);
    EXPECT_EQ(g.scene.check, squareCentre(4, 2));
    g.board.takeBack(unmakeMove(g.game), g.scene);
    EXPECT_FALSE(g.scene.check);
    EXPECT_FALSE(g.scene.lastMoveFrom);
}

} // namespace
