#pragma once
// The figures engine authors read off a series between two engines, for the first engine against
// the second: wins, draws and losses, the Elo difference with its 95 % interval and the likelihood
// of superiority as cutechess-cli computes them from the score of single games, and the sequential
// probability ratio test (SPRT) as fishtest runs it, over the pentanomial counts of game pairs from
// the same start (or the trinomial counts of single games when the games are not paired).
//
// The SPRT's bounds are logistic Elo, the same scale as the Elo difference printed beside it: the
// hypotheses say that the first engine's expected score per game is 1 / (1 + 10^(-elo / 400)) for
// elo0 and elo1. The log-likelihood ratio is the generalised one (the maximum likelihood
// distribution with that expected score, found through the secular equation), not a normal
// approximation.

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace kesuramo {

// One engine's games: each win counts 1, each draw 1/2.
struct ScoreCounts {
    int wins = 0;
    int draws = 0;
    int losses = 0;

    int games() const { return wins + draws + losses; }
    // The points per game, 0 to 1; 0.5 without games.
    double score() const;
    ScoreCounts& operator+=(const ScoreCounts& other);
    bool operator==(const ScoreCounts&) const = default;
};

// Game pairs from the same start with the colours swapped, counted by the first engine's points in
// the pair: [0] two losses, [1] a loss and a draw, [2] two draws or a win and a loss, [3] a win and
// a draw, [4] two wins. fishtest's "Ptnml(0-2)".
using Pentanomial = std::array<int, 5>;

// The Elo difference p = 1 / (1 + 10^(-elo / 400)) gives, for a score p; infinite at 0 and 1.
double eloOfScore(double score);
double scoreOfElo(double elo);

struct EloEstimate {
    double elo = 0;   // infinite when every game was won or every game was lost
    double lower = 0; // the 95 % interval of the score, in Elo
    double upper = 0;
    // Half the interval's width, cutechess-cli's "±"; infinite when the interval reaches a score of
    // 0 or 1.
    double margin() const {
        // Both ends infinite when every game was won (or lost): their difference is no number.
        if (std::isinf(lower) || std::isinf(upper)) return std::numeric_limits<double>::infinity();
        return (upper - lower) / 2;
    }
};

// From the mean score and the standard deviation of single games' scores, as cutechess-cli
// computes it (with the normal distribution's exact 97.5 % quantile). Nothing without games.
std::optional<EloEstimate> estimateElo(const ScoreCounts& counts);

// The likelihood of superiority (0 to 1) from the decisive games, as cutechess-cli computes it;
// nothing when no game was decisive.
std::optional<double> likelihoodOfSuperiority(const ScoreCounts& counts);

struct SprtParameters {
    double elo0 = 0; // logistic Elo of H0
    double elo1 = 5; // logistic Elo of H1, above elo0
    double alpha = 0.05;
    double beta = 0.05;

    // The bounds on the log-likelihood ratio: below the lower H0 is accepted, above the upper H1.
    double lowerBound() const;
    double upperBound() const;
    bool operator==(const SprtParameters&) const = default;
};

enum class SprtDecision { Continue, AcceptH0, AcceptH1 };

struct SprtState {
    double llr = 0;
    double lowerBound = 0;
    double upperBound = 0;
    SprtDecision decision = SprtDecision::Continue;
};

// The log-likelihood ratio of H1 against H0 for counts of outcomes scored evenly from 0 to 1:
// three counts for losses, draws, wins; five for a pentanomial. Counts of 0 take 0.001 instead, as
// fishtest does, so that every outcome has a probability. 0 without results.
double logLikelihoodRatio(const SprtParameters& parameters, std::span<const int> counts);

SprtState sprt(const SprtParameters& parameters, const Pentanomial& pairs);
SprtState sprt(const SprtParameters& parameters, const ScoreCounts& games);

} // namespace kesuramo
