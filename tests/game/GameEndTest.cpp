// The endings judged after a move: 千日手, perpetual check, the longest game, and the player's
// 入玉宣言 by the 27-point rule.

#include "game/GameEnd.h"
#include "game/Declaration.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::evenStart;
using kesuramo::testing::Placed;
using kesuramo::testing::playMoves;
using kesuramo::testing::positionOf;
using kesuramo::testing::turned;

namespace {

// The rules asked as the program asks them: the game's moves, rebuilt from its history, and its
// position now.
RuleEnding endingAfterMove(const Game& game, int maxMoves) {
    return endingAfterMove(playedMoves(game), game.position, maxMoves);
}
RuleEnding repetitionEnding(const Game& game) {
    return repetitionEnding(playedMoves(game), game.position);
}
int occurrences(const Game& game) {
    return occurrences(playedMoves(game), game.position);
}

// Both kings step forward and back: no checks.
const std::string KING_SHUFFLE = "5i5h 5a5b 5h5i 5b5a ";
// The same with gote first, after a first move that leaves the start for good.
const std::string GOTE_FIRST_SHUFFLE = "5a5b 5i5h 5b5a 5h5i ";
// Sente's rook checks gote's king on rank 1, then on rank 2; the king steps out of each check.
const std::string ROOK_CHECKS = "9b9a 1a1b 9a9b 1b1a ";
// The same king and rook, with no check: sente's king steps instead of the rook.
const std::string QUIET_CYCLE = "5i5h 1a2a 5h5i 2a1a ";
// The rook-check position turned round: gote's rook checks sente's king.
const std::string TURNED_ROOK_CHECKS = "1h1i 9i9h 1i1h 9h9i ";
// The rook comes from rank 3 with a check, and the round starts with gote's move: the fourth
// occurrence comes with sente's move.
const std::string ROOK_CHECKS_FROM_RANK_3 =
    "9c9a " + std::string("1a1b 9a9b 1b1a 9b9a ") + "1a1b 9a9b 1b1a 9b9a " + "1a1b 9a9b 1b1a 9b9a ";
const std::string TURNED_ROOK_CHECKS_FROM_RANK_7 =
    "1g1i " + std::string("9i9h 1i1h 9h9i 1h1i ") + "9i9h 1i1h 9h9i 1h1i " + "9i9h 1i1h 9h9i 1h1i ";

Game rookAndKings() {
    return positionOf({{"K", 5, 9}, {"R", 9, 2}, {"k", 1, 1}}, SENTE);
}

Game rookOnRank3AndKings() {
    return positionOf({{"K", 5, 9}, {"R", 9, 3}, {"k", 1, 1}}, SENTE);
}

struct RepetitionCase {
    const char* name;
    Game (*start)();
    std::string moves;
    int endsAtMove; // 0: the game never ends
    RuleEnding ending;
};

const RepetitionCase REPETITIONS[] = {
    {"PlainLastMoveByGote",
     evenStart,
     KING_SHUFFLE + KING_SHUFFLE + KING_SHUFFLE,
     12,
     {GameEnd::SENNICHITE, 0}},
    {"PlainLastMoveBySente",
     evenStart,
     "7g7f " + GOTE_FIRST_SHUFFLE + GOTE_FIRST_SHUFFLE + GOTE_FIRST_SHUFFLE,
     13,
     {GameEnd::SENNICHITE, 0}},
    {"ThirdOccurrenceGoesOn", evenStart, KING_SHUFFLE + KING_SHUFFLE + "5i5h 5a5b 5h5i", 0, {}},
    {"SenteChecksLastMoveByGote",
     rookAndKings,
     ROOK_CHECKS + ROOK_CHECKS + ROOK_CHECKS,
     12,
     {GameEnd::PERPETUAL_CHECK, SENTE}},
    {"SenteChecksLastMoveBySente",
     rookOnRank3AndKings,
     ROOK_CHECKS_FROM_RANK_3,
     13,
     {GameEnd::PERPETUAL_CHECK, SENTE}},
    {"GoteChecksLastMoveBySente",
     [] { return turned(rookAndKings()); },
     TURNED_ROOK_CHECKS + TURNED_ROOK_CHECKS + TURNED_ROOK_CHECKS,
     12,
     {GameEnd::PERPETUAL_CHECK, GOTE}},
    {"GoteChecksLastMoveByGote",
     [] { return turned(rookOnRank3AndKings()); },
     TURNED_ROOK_CHECKS_FROM_RANK_7,
     13,
     {GameEnd::PERPETUAL_CHECK, GOTE}},
    // One quiet move of the checking side between the first and fourth occurrence: a plain draw.
    {"ChecksInterruptedOnce",
     rookAndKings,
     ROOK_CHECKS + QUIET_CYCLE + ROOK_CHECKS,
     12,
     {GameEnd::SENNICHITE, 0}},
};

class RepetitionTest : public ::testing::TestWithParam<RepetitionCase> {};

TEST_P(RepetitionTest, EndsOnTheMoveThatCausesItAndNotBefore) {
    const RepetitionCase& c = GetParam();
    Game game = c.start();
    std::istringstream words(c.moves);
    int played = 0;
    for (std::string move; words >> move;) {
        playMoves(game, move);
        ++played;
        const RuleEnding ending = endingAfterMove(game, DEFAULT_MAX_MOVES);
        if (played == c.endsAtMove) {
            EXPECT_EQ(ending.kind, c.ending.kind) << "move " << played;
            EXPECT_EQ(ending.loser, c.ending.loser) << "move " << played;
            EXPECT_EQ(occurrences(game), 4);
        } else {
            EXPECT_EQ(ending.kind, GameEnd::NONE) << "move " << played << " " << move;
        }
    }
    if (c.endsAtMove == 0) {
        EXPECT_EQ(occurrences(game), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, RepetitionTest, ::testing::ValuesIn(REPETITIONS),
                         [](const auto& info) { return std::string(info.param.name); });

// Each round drops a sente pawn that gote's gold takes, and brings the board back as it was: the
// same board with other hands is another position, and the count starts again.
TEST(Repetition, EqualBoardsWithDifferentHandsAreDifferentPositions) {
    Game game = positionOf({{"K", 5, 9}, {"k", 5, 1}, {"g", 2, 1}}, SENTE);
    const std::string pawnTaken = "P*2b 2a2b 5i5h 2b2a 5h4i 5a5b 4i5i 5b5a ";
    playMoves(game, KING_SHUFFLE + KING_SHUFFLE);
    EXPECT_EQ(occurrences(game), 3);
    playMoves(game, pawnTaken);
    EXPECT_EQ(occurrences(game), 1);
    playMoves(game, KING_SHUFFLE + KING_SHUFFLE);
    EXPECT_EQ(occurrences(game), 3);
    EXPECT_EQ(repetitionEnding(game).kind, GameEnd::NONE);
    playMoves(game, KING_SHUFFLE);
    EXPECT_EQ(repetitionEnding(game).kind, GameEnd::SENNICHITE);
}

TEST(MaxMoves, TheMoveThatReachesTheLengthEndsTheGame) {
    Game game = evenStart();
    playMoves(game, "7g7f 3c3d 2g2f");
    EXPECT_EQ(endingAfterMove(game, 4).kind, GameEnd::NONE);
    playMoves(game, "8c8d");
    EXPECT_EQ(endingAfterMove(game, 4), (RuleEnding{GameEnd::MAX_MOVES, 0}));
    EXPECT_EQ(endingAfterMove(game, DEFAULT_MAX_MOVES).kind, GameEnd::NONE);
}

// Sente's king in gote's camp with ten pieces (rook and bishop among them: 18 points) and
// `hands` in hand; everything else in gote's hand. A change moves the first piece of its letter
// (promoted or not) or adds a piece.
Game declarationPosition(std::string_view hands, std::vector<Placed> changes = {}, int teban = SENTE) {
    std::vector<Placed> pieces = {{"K", 5, 2}, {"k", 5, 9}, {"R", 1, 1}, {"B", 9, 1},
                                  {"G", 4, 1}, {"G", 6, 1}, {"S", 3, 1}, {"S", 7, 1},
                                  {"N", 2, 1}, {"N", 8, 1}, {"P", 2, 3}, {"P", 3, 3}};
    for (const Placed& change : changes) {
        bool moved = false;
        for (Placed& piece : pieces)
            if (piece.piece.back() == change.piece.back() && !moved) {
                piece = change;
                moved = true;
            }
        if (!moved) pieces.push_back(change);
    }
    return positionOf(pieces, teban, hands, GOTE);
}

struct DeclarationCase {
    const char* name;
    std::string_view hands;
    std::vector<Placed> changes;
    int teban;
    bool timeLeft;
    DeclarationProblem problem;
};

const DeclarationCase DECLARATIONS[] = {
    {"Valid", "10P", {}, SENTE, true, DeclarationProblem::NONE},
    {"NotOnTurn", "10P", {}, GOTE, true, DeclarationProblem::NOT_ON_TURN},
    {"KingOutsideTheCamp", "10P", {{"K", 5, 4}}, SENTE, true, DeclarationProblem::KING_NOT_IN_CAMP},
    {"NinePiecesInTheCamp", "11P", {{"P", 2, 4}}, SENTE, true, DeclarationProblem::TOO_FEW_PIECES},
    {"SenteNeedsTwentyEight", "9P", {}, SENTE, true, DeclarationProblem::TOO_FEW_POINTS},
    {"InCheck", "10P", {{"r", 5, 6}}, SENTE, true, DeclarationProblem::IN_CHECK},
    {"NoTimeLeft", "10P", {}, SENTE, false, DeclarationProblem::NO_TIME_LEFT},
};

class DeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(DeclarationTest, EachConditionFailsAlone) {
    const DeclarationCase& c = GetParam();
    const Game game = declarationPosition(c.hands, c.changes, c.teban);
    EXPECT_EQ(declarationProblem(game.position, Side::Sente, c.timeLeft), c.problem);
}

INSTANTIATE_TEST_SUITE_P(Conditions, DeclarationTest, ::testing::ValuesIn(DECLARATIONS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Declaration, GoteNeedsTwentySeven) {
    Game sente27 = declarationPosition("9P");
    EXPECT_EQ(declarationPoints(sente27.position, Side::Sente), 27);
    Game gote27 = turned(sente27);
    EXPECT_EQ(declarationPoints(gote27.position, Side::Gote), 27);
    EXPECT_EQ(declarationProblem(gote27.position, Side::Gote, true), DeclarationProblem::NONE);
    Game gote26 = turned(declarationPosition("8P"));
    EXPECT_EQ(declarationProblem(gote26.position, Side::Gote, true), DeclarationProblem::TOO_FEW_POINTS);
}

TEST(Declaration, PointsCountTheCampAndTheHandNotTheKing) {
    // A promoted rook counts 5 like a rook; pieces outside the camp count nothing.
    Game game = declarationPosition("2P", {{"+R", 1, 1}, {"P", 2, 5}});
    EXPECT_EQ(declarationPoints(game.position, Side::Sente), 5 + 5 + 6 + 1 + 2);
    // Gote holds a rook and a bishop and 24 other pieces in hand, and nothing in sente's camp.
    EXPECT_EQ(declarationPoints(game.position, Side::Gote), 10 + 24);
}

} // namespace
