#include "match/Statistics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace kesuramo {
namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();
// The normal distribution's 97.5 % quantile: a 95 % interval is the mean ± this many deviations.
constexpr double Z_975 = 1.959963984540054;
// fishtest's stand-in for an outcome never seen.
constexpr double UNSEEN = 1e-3;

// An outcome's score (0 to 1) and its share of the results.
struct Outcome {
    double score;
    double share;
};

// The shares of the outcomes, scored evenly from 0 to 1, and the number of results they stand for.
std::vector<Outcome> distributionOf(std::span<const int> counts, double& results) {
    results = 0;
    for (const int count : counts) results += count > 0 ? count : UNSEEN;
    std::vector<Outcome> outcomes;
    for (size_t i = 0; i < counts.size(); ++i)
        outcomes.push_back(
            {double(i) / double(counts.size() - 1), (counts[i] > 0 ? counts[i] : UNSEEN) / results});
    return outcomes;
}

// The x in (-1 / max a, -1 / min a) with sum p a / (1 + x a) = 0, where a is each outcome's score
// less `mean` (some below, some above it). The sum falls as x grows, so halving the interval finds it.
double solveSecular(const std::vector<Outcome>& outcomes, double mean) {
    double lowest = INFINITE, highest = -INFINITE;
    for (const Outcome& outcome : outcomes) {
        lowest = std::min(lowest, outcome.score - mean);
        highest = std::max(highest, outcome.score - mean);
    }
    assert(lowest < 0 && highest > 0);
    const auto sum = [&](double x) {
        double total = 0;
        for (const Outcome& outcome : outcomes) {
            const double a = outcome.score - mean;
            total += outcome.share * a / (1 + x * a);
        }
        return total;
    };
    constexpr double margin = 1e-9; // keeps 1 + x a away from 0 at the ends
    double low = -1 / highest + margin, high = -1 / lowest - margin;
    for (int step = 0; step < 200 && low < high; ++step) {
        const double middle = (low + high) / 2;
        if (middle == low || middle == high) break;
        (sum(middle) > 0 ? low : high) = middle;
    }
    return (low + high) / 2;
}

// The distribution closest to the observed one (maximum likelihood) whose expected score is `mean`.
std::vector<double> likeliestShares(const std::vector<Outcome>& outcomes, double mean) {
    const double x = solveSecular(outcomes, mean);
    std::vector<double> shares;
    for (const Outcome& outcome : outcomes)
        shares.push_back(outcome.share / (1 + x * (outcome.score - mean)));
    return shares;
}

SprtState decide(const SprtParameters& parameters, double llr) {
    SprtState state{llr, parameters.lowerBound(), parameters.upperBound(), SprtDecision::Continue};
    if (llr > state.upperBound)
        state.decision = SprtDecision::AcceptH1;
    else if (llr < state.lowerBound)
        state.decision = SprtDecision::AcceptH0;
    return state;
}

} // namespace

double ScoreCounts::score() const {
    return games() == 0 ? 0.5 : (wins + draws / 2.0) / games();
}

ScoreCounts& ScoreCounts::operator+=(const ScoreCounts& other) {
    wins += other.wins;
    draws += other.draws;
    losses += other.losses;
    return *this;
}

double eloOfScore(double score) {
    if (score <= 0) return -INFINITE;
    if (score >= 1) return INFINITE;
    return -400 * std::log10(1 / score - 1);
}

double scoreOfElo(double elo) {
    return 1 / (1 + std::pow(10.0, -elo / 400));
}

std::optional<EloEstimate> estimateElo(const ScoreCounts& counts) {
    const int games = counts.games();
    if (games == 0) return std::nullopt;
    const double mean = counts.score();
    const double win = double(counts.wins) / games, draw = double(counts.draws) / games,
                 loss = double(counts.losses) / games;
    const double variance =
        win * (1 - mean) * (1 - mean) + draw * (0.5 - mean) * (0.5 - mean) + loss * mean * mean;
    const double deviation = std::sqrt(variance / games);
    return EloEstimate{eloOfScore(mean), eloOfScore(mean - Z_975 * deviation),
                       eloOfScore(mean + Z_975 * deviation)};
}

std::optional<double> likelihoodOfSuperiority(const ScoreCounts& counts) {
    const int decisive = counts.wins + counts.losses;
    if (decisive == 0) return std::nullopt;
    return 0.5 + 0.5 * std::erf((counts.wins - counts.losses) / std::sqrt(2.0 * decisive));
}

double SprtParameters::lowerBound() const {
    return std::log(beta / (1 - alpha));
}

double SprtParameters::upperBound() const {
    return std::log((1 - beta) / alpha);
}

double logLikelihoodRatio(const SprtParameters& parameters, std::span<const int> counts) {
    assert(counts.size() >= 2);
    if (std::all_of(counts.begin(), counts.end(), [](int count) { return count == 0; })) return 0;
    double results = 0;
    const std::vector<Outcome> observed = distributionOf(counts, results);
    const std::vector<double> h0 = likeliestShares(observed, scoreOfElo(parameters.elo0));
    const std::vector<double> h1 = likeliestShares(observed, scoreOfElo(parameters.elo1));
    double perResult = 0;
    for (size_t i = 0; i < observed.size(); ++i)
        perResult += observed[i].share * (std::log(h1[i]) - std::log(h0[i]));
    return results * perResult;
}

SprtState sprt(const SprtParameters& parameters, const Pentanomial& pairs) {
    return decide(parameters, logLikelihoodRatio(parameters, pairs));
}

SprtState sprt(const SprtParameters& parameters, const ScoreCounts& games) {
    const std::array<int, 3> counts{games.losses, games.draws, games.wins};
    return decide(parameters, logLikelihoodRatio(parameters, counts));
}

} // namespace kesuramo
