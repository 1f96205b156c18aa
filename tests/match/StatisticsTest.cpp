// The statistics against figures computed elsewhere: cutechess-cli's own printouts, and
// reference_statistics.py beside this file, which computes cutechess-cli's Elo and LOS and
// fishtest's generalised log-likelihood ratio (logistic Elo bounds) from the published formulas
// with Python's standard library alone.

#include "match/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kesuramo {
namespace {

struct EloCase {
    ScoreCounts counts; // wins, draws, losses
    double elo, lower, upper, los;
};

// reference_statistics.py, to its six decimals.
const std::vector<EloCase> ELO_CASES = {
    {{1263, 1541, 1196}, 5.820090, -2.620505, 14.267563, 0.91167231},
    {{490, 232, 67}, 208.008614, 186.695004, 230.825043, 1.00000000},
    {{262, 387, 292}, -11.080341, -28.156217, 5.942147, 0.10122935},
    {{149, 238, 116}, 22.826773, 0.845934, 44.991858, 0.97867768},
};

TEST(EloEstimate, MatchesTheReferenceFormulas) {
    for (const EloCase& c : ELO_CASES) {
        SCOPED_TRACE(testing::Message() << c.counts.wins << "-" << c.counts.draws << "-" << c.counts.losses);
        const std::optional<EloEstimate> elo = estimateElo(c.counts);
        ASSERT_TRUE(elo);
        EXPECT_NEAR(elo->elo, c.elo, 1e-6);
        EXPECT_NEAR(elo->lower, c.lower, 1e-6);
        EXPECT_NEAR(elo->upper, c.upper, 1e-6);
        EXPECT_NEAR(*likelihoodOfSuperiority(c.counts), c.los, 1e-8);
    }
}

// cutechess-cli's printouts of the same four series ("Score of A vs B: W - L - D", then
// "Elo difference: 5.8 +/- 8.4, LOS: 91.2 %"), as an engine's change log quotes them. cutechess-cli
// takes its 97.5 % quantile from an approximation of the inverse error function, about 0.2 %
// smaller than the exact one: its margin may be a tenth lower.
TEST(EloEstimate, AgreesWithCutechessPrintouts) {
    struct Printed {
        ScoreCounts counts;
        double elo, margin, losPercent;
    };
    for (const Printed& p : std::vector<Printed>{{{1263, 1541, 1196}, 5.8, 8.4, 91.2},
                                                 {{490, 232, 67}, 208.0, 22.0, 100.0},
                                                 {{262, 387, 292}, -11.1, 17.0, 10.1},
                                                 {{149, 238, 116}, 22.8, 22.0, 97.9}}) {
        const EloEstimate elo = *estimateElo(p.counts);
        EXPECT_NEAR(elo.elo, p.elo, 0.05);
        EXPECT_NEAR(elo.margin(), p.margin, 0.1);
        EXPECT_NEAR(*likelihoodOfSuperiority(p.counts) * 100, p.losPercent, 0.05);
    }
}

TEST(EloEstimate, SeriesWithoutSpread) {
    EXPECT_FALSE(estimateElo({}));
    EXPECT_FALSE(likelihoodOfSuperiority({}));

    const EloEstimate allWon = *estimateElo({10, 0, 0});
    EXPECT_TRUE(std::isinf(allWon.elo) && allWon.elo > 0);
    const EloEstimate allLost = *estimateElo({0, 0, 10});
    EXPECT_TRUE(std::isinf(allLost.elo) && allLost.elo < 0);

    const EloEstimate allDrawn = *estimateElo({0, 5, 0});
    EXPECT_DOUBLE_EQ(allDrawn.elo, 0);
    EXPECT_DOUBLE_EQ(allDrawn.margin(), 0);
    EXPECT_FALSE(likelihoodOfSuperiority({0, 5, 0})); // no decisive game tells them apart
}

TEST(EloEstimate, ScoreAndEloAreInverse) {
    for (const double elo : {-800.0, -35.5, 0.0, 1.0, 240.0})
        EXPECT_NEAR(eloOfScore(scoreOfElo(elo)), elo, 1e-9);
}

struct LlrCase {
    double elo0, elo1;
    std::vector<int> counts; // losses to wins: trinomial L, D, W or pentanomial LL .. WW
    double llr;
};

// reference_statistics.py, to its eight decimals. The second and third are the pentanomials of
// fishtest's own examples in stat_util.py; the fourth has a count of 0.
const std::vector<LlrCase> LLR_CASES = {
    {0, 5, {10, 30, 45, 35, 12}, 0.17628304},
    {-3, 1, {10789, 19328, 33806, 19402, 10543}, 2.13106781},
    {0.2, 0.9, {39, 2226, 31451, 2412, 40}, 2.16254258},
    {0, 10, {0, 3, 10, 20, 9}, 1.19133580},
    {0, 50, {0, 5, 20, 40, 35}, 13.35865645},
    {0, 50, {35, 40, 20, 5, 0}, -15.42278521},
    {0, 5, {292, 387, 262}, -0.89854011},
    {-1.75, 0.25, {65804, 56553, 65388}, -0.08832114},
};

TEST(Sprt, LogLikelihoodRatioMatchesTheReference) {
    for (const LlrCase& c : LLR_CASES) {
        SCOPED_TRACE(testing::Message() << c.elo0 << ".." << c.elo1 << ", " << c.counts.size()
                                        << " counts from " << c.counts[0]);
        EXPECT_NEAR(logLikelihoodRatio({c.elo0, c.elo1, 0.05, 0.05}, c.counts), c.llr, 1e-7);
    }
}

TEST(Sprt, DecidesAtTheBoundsOfAlphaAndBeta) {
    const SprtParameters wide{0, 50, 0.05, 0.05};
    EXPECT_NEAR(wide.lowerBound(), -2.944438979, 1e-9);
    EXPECT_NEAR(wide.upperBound(), 2.944438979, 1e-9);
    const SprtParameters uneven{0, 50, 0.05, 0.1};
    EXPECT_NEAR(uneven.lowerBound(), std::log(0.1 / 0.95), 1e-12);
    EXPECT_NEAR(uneven.upperBound(), std::log(0.9 / 0.05), 1e-12);

    EXPECT_EQ(sprt(wide, Pentanomial{0, 5, 20, 40, 35}).decision, SprtDecision::AcceptH1);
    EXPECT_EQ(sprt(wide, Pentanomial{35, 40, 20, 5, 0}).decision, SprtDecision::AcceptH0);
    EXPECT_EQ(sprt({0, 5, 0.05, 0.05}, Pentanomial{10, 30, 45, 35, 12}).decision, SprtDecision::Continue);
    const SprtState none = sprt(wide, Pentanomial{});
    EXPECT_EQ(none.llr, 0);
    EXPECT_EQ(none.decision, SprtDecision::Continue);
}

TEST(Sprt, TrinomialCountsLossesDrawsWins) {
    // The same games as {262, 387, 292} wins, draws, losses of the reference's trinomial case.
    EXPECT_NEAR(sprt({0, 5, 0.05, 0.05}, ScoreCounts{262, 387, 292}).llr, -0.89854011, 1e-7);
}

} // namespace
} // namespace kesuramo
