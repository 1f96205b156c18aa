// The game's moves on the rules alone: makeMove and unmakeMove over real games, what a move
// reports, the position key, and what makes a move impossible before it is made.

#include "game/GameMove.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::evenStart;
using kesuramo::testing::fixtureGames;
using kesuramo::testing::playMoves;
using kesuramo::testing::positionOf;

namespace {

// Everything a move changes on the rules' side of the game.
struct RulesState {
    // The whole position, compared with the defaulted equality, so a take-back that leaves any
    // square, hand or side to move different fails the comparison.
    Position position;
    // The length of the game's history rather than its moves, which is enough to show that
    // unmakeMove removed exactly one entry.
    size_t moves;
    // The game's stored verdict, which unmakeMove must set back to the verdict of the move that is
    // now last.
    Verdict verdict;
    bool operator==(const RulesState&) const = default;
};

RulesState stateOf(const Game& game) {
    return {game.position, game.history.size(), game.verdict};
}

TEST(GameMove, RealGamesAreTakenBackExactlyAndReportWhatChanged) {
    const std::vector<std::string> games = fixtureGames(KESURAMO_REFEREE_FIXTURES);
    // More than ten games must load, so an empty or missing fixture directory fails here instead
    // of passing with nothing checked.
    ASSERT_GT(games.size(), 10u);
    size_t moves = 0;
    for (const std::string& line : games) {
        Game game = evenStart();
        std::vector<RulesState> before;
        std::vector<MoveReport> made;
        std::istringstream words(line);
        for (std::string text; words >> text;) {
            const MoveReading read = readUsiMove(text);
            // Play stops at the first move that does not read as USI or that moveProblem refuses,
            // so only moves the rules allow are made and the rest of the line is ignored.
            if (!read.move || !moveProblem(game, *read.move).empty()) break;
            // The expected moved piece is worked out before the move: for a drop, a piece of the
            // dropped kind for the side to move; otherwise whatever stands on the origin square.
            const Piece moved = read.move->isDrop()
                                    ? Piece(game.position.sideToMove(), read.move->droppedKind())
                                    : game.position.at(read.move->from());
            const Piece captured = game.position.at(read.move->to());
            // The position's own verdict, taken before the move, is what both the report and the
            // game must hold afterwards.
            const Verdict verdict = game.position.verdict(*read.move);
            // Pushed before makeMove, so before[i] is the state that taking back the move at index
            // i must restore.
            before.push_back(stateOf(game));
            const MoveReport report = made.emplace_back(makeMove(game, *read.move));
            ASSERT_EQ(report.move, *read.move) << text;
            ASSERT_EQ(report.moved, moved) << text;
            ASSERT_EQ(report.captured, captured) << text;
            ASSERT_EQ(report.verdict, verdict) << text;
            ASSERT_EQ(game.verdict, verdict) << text;
            ASSERT_EQ(game.position.inconsistency(), "") << text;
            // A verdict that ends the game stops play here, and the moves made so far are still
            // taken back below.
            if (endsGame(game.verdict)) break;
        }
        moves += before.size();
        // i-- > 0 counts down from the last move to the first without the unsigned index wrapping;
        // with three moves, i takes 2, 1, 0.
        for (size_t i = before.size(); i-- > 0;) {
            // unmakeMove returns the report of the move it takes back, which must equal what
            // makeMove returned for that move.
            ASSERT_TRUE(unmakeMove(game) == made[i]) << "the report of the move taken back";
            ASSERT_TRUE(stateOf(game) == before[i]) << line << "\nback over move " << i + 1;
        }
        EXPECT_EQ(game.position, Position::evenStart());
    }
    // Across all games, more than ten thousand moves must have been made and taken back.
    EXPECT_GT(moves, 10000u);
}

// 8h3c+ gives check and 4a4b answers it; taking back 4a4b restores the Check of 8h3c+, and taking
// back all four moves leaves the start's Quiet verdict with no moves played.
TEST(GameMove, UnmakingGivesTheVerdictOfTheMoveBefore) {
    Game game = evenStart();
    playMoves(game, "7g7f 3c3d 8h3c+");
    ASSERT_EQ(game.verdict, Verdict::Check);
    playMoves(game, "4a4b");
    EXPECT_EQ(game.verdict, Verdict::Quiet);
    unmakeMove(game);
    EXPECT_EQ(game.verdict, Verdict::Check);
    unmakeMove(game);
    unmakeMove(game);
    unmakeMove(game);
    EXPECT_EQ(game.verdict, Verdict::Quiet);
    EXPECT_EQ(game.movesPlayed(), 0);
}

TEST(PositionKey, ComesBackWithThePositionAndCountsTheSideToMove) {
    Game game = evenStart();
    const uint64_t start = game.position.key();
    // Each side moves a piece out and back, so after four moves the same side is to move on the
    // same board and the key must equal the start's.
    playMoves(game, "7i6h 3a4b 6h7i 4b3a");
    EXPECT_EQ(game.position.key(), start);
    playMoves(game, "3i4h");
    EXPECT_NE(game.position.key(), start);
    // After 3i4h gote is to move; this copy differs only in the side to move, so its key must
    // differ.
    Position sente = game.position;
    sente.setSideToMove(Side::Sente);
    EXPECT_NE(sente.key(), game.position.key()) << "the side to move counts";
}

TEST(MoveProblem, ImpossibleMovesAreRefusedWithThePositionUnchanged) {
    // Each refused move is paired with the exact text usiMoveProblem must return for it, all
    // judged from the even start.
    const struct {
        const char* move;
        const char* problem;
    } cases[] = {
        {"5e5d", "移動元に駒がありません"},
        {"3c3d", "移動元の駒は相手の駒です"},
        {"P*5e", "持駒にない駒は打てません"},
        {"P*5a", "駒のある升には打てません"},
        {"9i9g", "移動先に自分の駒があります"},
        {"6i5i", "移動先に自分の駒があります"},
        {"4i4h+", "成れない駒を成ろうとしました"},
        {"5i5h+", "成れない駒を成ろうとしました"},
        {"7g7e", "その駒はそこへ動けません"},
        {"7g7f+", "敵陣の外では成れません"},
        {"7g7f ", "指し手として読めません: \"7g7f \""},
        {"7g7", "指し手として読めません: \"7g7\""},
    };
    for (const auto& c : cases) {
        // A fresh const game for each case; the position comparison below also shows that judging
        // the move leaves the position as it was.
        const Game game = evenStart();
        EXPECT_EQ(usiMoveProblem(game, c.move), c.problem) << c.move;
        EXPECT_EQ(game.position, Position::evenStart()) << c.move;
    }
    // Gote is to move with its rook on 5h, beside sente's king on 5i, so the promoting capture
    // 5h5i+ is refused with the message for taking a king.
    const Game game = positionOf({{"K", 5, 9}, {"k", 1, 1}, {"r", 5, 8}}, GOTE);
    EXPECT_EQ(usiMoveProblem(game, "5h5i+"), "玉は取れません");
}

} // namespace
