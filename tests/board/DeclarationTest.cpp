// 入玉宣言 judged on a Position, against the judgement on the game tables: the same condition
// fails first, and the points agree, on positions of both sides that pass and fail each condition.
#include "game/Declaration.h"

#include "board/PieceScene.h"
#include "board/SfenPosition.h"
#include "game/Nyuugyoku.h"
#include "game/Sfen.h"

#include <gtest/gtest.h>

using namespace kesuramo;

namespace {

struct DeclarationCase {
    const char* name;
    const char* sfen;
    Side declarer;
    bool timeLeft;
    SengenProblem problem;
    int points;
};

// Sente: nine tokins on rank 1, rook and bishop beside the king on 5b, pawns in hand.
const DeclarationCase CASES[] = {
    {"sente with 28 points", "+P+P+P+P+P+P+P+P+P/R3K3B/9/9/9/9/9/9/4k4 b 9P 1", Side::Sente, true,
     SengenProblem::NONE, 28},
    {"sente with 27 points", "+P+P+P+P+P+P+P+P+P/R3K3B/9/9/9/9/9/9/4k4 b 8P 1", Side::Sente, true,
     SengenProblem::TOO_FEW_POINTS, 27},
    {"gote with 27 points", "4K4/9/9/9/9/9/9/r3k3b/+p+p+p+p+p+p+p+p+p w 8p 1", Side::Gote, true,
     SengenProblem::NONE, 27},
    {"king outside the camp", "+P+P+P+P+P+P+P+P+P/R7B/9/4K4/9/9/9/9/4k4 b 9P 1", Side::Sente, true,
     SengenProblem::KING_NOT_IN_CAMP, 28},
    {"nine pieces in the camp", "+P+P+P+P+P+P+P2/R3K3B/9/9/9/9/9/9/4k4 b 9P 1", Side::Sente, true,
     SengenProblem::TOO_FEW_PIECES, 26},
    {"in check", "+P+P+P+P+P+P+P+P+P/R3K3B/4g4/9/9/9/9/9/4k4 b 9P 1", Side::Sente, true,
     SengenProblem::IN_CHECK, 28},
    {"not on turn", "+P+P+P+P+P+P+P+P+P/R3K3B/9/9/9/9/9/9/4k4 w 9P 1", Side::Sente, true,
     SengenProblem::NOT_ON_TURN, 28},
    {"time gone", "+P+P+P+P+P+P+P+P+P/R3K3B/9/9/9/9/9/9/4k4 b 9P 1", Side::Sente, false,
     SengenProblem::NO_TIME_LEFT, 28},
};

TEST(Declaration, AgreesWithTheJudgementOnTheGameTables) {
    for (const DeclarationCase& c : CASES) {
        const SfenReading reading = readPlayableSfen(c.sfen);
        ASSERT_TRUE(reading.position) << c.name;
        EXPECT_EQ(declarationProblem(*reading.position, c.declarer, c.timeLeft), c.problem) << c.name;
        EXPECT_EQ(declarationPoints(*reading.position, c.declarer), c.points) << c.name;

        Game game;
        ScenePoses scene;
        ASSERT_FALSE(setUpSfen(game, scene, c.sfen)) << c.name;
        EXPECT_EQ(sengenProblem(game, tebanOf(c.declarer), c.timeLeft), c.problem) << c.name;
        EXPECT_EQ(sengenPoints(game, tebanOf(c.declarer)), c.points) << c.name;
    }
}

} // namespace
