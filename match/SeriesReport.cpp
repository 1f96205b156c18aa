/*
 * Counts a series' finished games for the first engine and turns those counts into text.
 * tallyGames splits each game's result by the colour the first engine had and, for games with a
 * pair number, collects both games of a pair into pentanomial counts. sprtOf runs the SPRT over
 * those pairs once any game is paired, else over single games. seriesReport and seriesProgressLine
 * both take a tally and the optional SPRT settings and call sprtOf, so the full report and the
 * progress line agree. engineNames orders the two names the same way the tally does.
 */
#include "match/SeriesReport.h"

#include "game/Translation.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace kesuramo {
namespace {

// The first engine's points in a game, in half points: 2 a win, 1 a draw, 0 a loss.
int halfPointsOfFirst(const FinishedGame& game) {
    // A draw is worth 1 whichever engine had sente. Otherwise the first engine won exactly when
    // its colour matches the winner's: sente won and senteEngine is 2 gives true == false, so 0.
    if (game.result == GameWinner::Draw) return 1;
    const bool senteWon = game.result == GameWinner::Sente;
    return senteWon == (game.senteEngine == 1) ? 2 : 0;
}

std::string formatted(const char* format, double value) {
    // Infinities are caught before snprintf so that every caller prints the same "inf" text for an
    // Elo of a score of 0 or 1.
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // -0.0 compares equal to 0, so this assignment turns it into +0.0.
    if (value == 0) value = 0; // an even score is "0.0", not "-0.0"
    char text[32];
    // snprintf cuts the text at 31 characters plus the terminator.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string percent(std::optional<double> share) {
    // 0.537 gives "53.7 %"; no value gives "-".
    return share ? formatted("%.1f", *share * 100) + " %" : "-";
}

std::string decisionText(SprtDecision decision) {
    switch (decision) {
    case SprtDecision::Continue:
        return translate("Match", "続行");
    case SprtDecision::AcceptH0:
        return translate("Match", "H0 採択");
    case SprtDecision::AcceptH1:
        return translate("Match", "H1 採択");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

std::string eloLine(const ScoreCounts& total) {
    const std::optional<EloEstimate> elo = estimateElo(total);
    if (!elo) return {};
    // Cannot divide by zero: estimateElo returns nothing without games, and the line returns early
    // then.
    const double drawRatio = double(total.draws) / total.games();
    return fillIn(translate("Match", "Elo 差: %1 ± %2 (95 %: %3 〜 %4)、LOS: %5、引き分け率: %6"),
                  {formatted("%.1f", elo->elo), formatted("%.1f", elo->margin()),
                   formatted("%.1f", elo->lower), formatted("%.1f", elo->upper),
                   percent(likelihoodOfSuperiority(total)), percent(drawRatio)}) +
           "\n";
}

std::string pairsLine(const Pentanomial& pairs) {
    // The slot index is the first engine's points in the pair, so the counts print from two losses
    // to two wins.
    return fillIn(translate("Match", "組 (0〜2 点): %1 %2 %3 %4 %5"),
                  {std::to_string(pairs[0]), std::to_string(pairs[1]), std::to_string(pairs[2]),
                   std::to_string(pairs[3]), std::to_string(pairs[4])}) +
           "\n";
}

std::string sprtLine(const SprtParameters& parameters, const SeriesTally& tally) {
    const SprtState state = sprtOf(parameters, tally);
    return fillIn(translate("Match", "SPRT (Elo %1 〜 %2, α %3, β %4): LLR %5 [%6, %7] %8"),
                  {formatted("%g", parameters.elo0), formatted("%g", parameters.elo1),
                   formatted("%g", parameters.alpha), formatted("%g", parameters.beta),
                   formatted("%.2f", state.llr), formatted("%.2f", state.lowerBound),
                   formatted("%.2f", state.upperBound), decisionText(state.decision)}) +
           "\n";
}

} // namespace

ScoreCounts SeriesTally::total() const {
    ScoreCounts total = asSente;
    total += asGote;
    return total;
}

SeriesTally tallyGames(const std::vector<FinishedGame>& games) {
    SeriesTally tally;
    std::map<int, std::vector<int>> pointsByPair;
    for (const FinishedGame& game : games) {
        const int points = halfPointsOfFirst(game);
        // The game goes to the first engine's sente or gote counts. The half points from
        // halfPointsOfFirst pick wins, draws or losses.
        ScoreCounts& counts = game.senteEngine == 1 ? tally.asSente : tally.asGote;
        (points == 2 ? counts.wins : points == 1 ? counts.draws : counts.losses) += 1;
        // A pair number of 0 or below marks an unpaired game. One paired game is enough to switch
        // the SPRT to pairs, even before any pair is complete; with all pentanomial counts 0 the
        // LLR is 0.
        if (game.pair > 0) {
            tally.paired = true;
            pointsByPair[game.pair].push_back(points);
        }
    }
    for (const auto& [pair, points] : pointsByPair)
        if (points.size() == 2) ++tally.pairs[size_t(points[0] + points[1])];
    return tally;
}

SprtState sprtOf(const SprtParameters& parameters, const SeriesTally& tally) {
    return tally.paired ? sprt(parameters, tally.pairs) : sprt(parameters, tally.total());
}

std::string seriesReport(const SeriesTally& tally, const std::string& firstEngine,
                         const std::string& secondEngine, const std::optional<SprtParameters>& sprt) {
    const ScoreCounts total = tally.total();
    // With no ended game the report is this one line; the score and Elo lines would have nothing
    // to show.
    if (total.games() == 0)
        return fillIn(translate("Match", "%1 対 %2: 終わった対局はまだありません"),
                      {firstEngine, secondEngine}) +
               "\n";
    std::string report = fillIn(translate("Match", "%1 対 %2: %3 局、%4 勝 %5 敗 %6 分 (得点率 %7)"),
                                {firstEngine, secondEngine, std::to_string(total.games()),
                                 std::to_string(total.wins), std::to_string(total.losses),
                                 std::to_string(total.draws), formatted("%.3f", total.score())}) +
                         "\n";
    report += fillIn(translate("Match", "  %1 の先手番: %2 勝 %3 敗 %4 分、後手番: %5 勝 %6 敗 %7 分"),
                     {firstEngine, std::to_string(tally.asSente.wins), std::to_string(tally.asSente.losses),
                      std::to_string(tally.asSente.draws), std::to_string(tally.asGote.wins),
                      std::to_string(tally.asGote.losses), std::to_string(tally.asGote.draws)}) +
              "\n";
    // Sente won when the first engine won as sente or lost as gote, so these counts are by colour,
    // not by engine.
    report += fillIn(translate("Match", "  先手の勝ち %1、後手の勝ち %2、引き分け %3"),
                     {std::to_string(tally.senteWins()), std::to_string(tally.goteWins()),
                      std::to_string(total.draws)}) +
              "\n";
    // eloLine gives an empty string when there is nothing to estimate.
    report += eloLine(total);
    if (tally.paired) report += pairsLine(tally.pairs);
    if (sprt) report += sprtLine(*sprt, tally);
    return report;
}

std::string seriesProgressLine(int done, int total, const SeriesTally& tally,
                               const std::optional<SprtParameters>& sprt) {
    const ScoreCounts counts = tally.total();
    // Gives e.g. "12/100 +5 =4 -3". done and total are printed as given.
    std::string line = std::to_string(done) + "/" + std::to_string(total) + " +" +
                       std::to_string(counts.wins) + " =" + std::to_string(counts.draws) + " -" +
                       std::to_string(counts.losses);
    // The Elo part is left out until a game has ended.
    if (const std::optional<EloEstimate> elo = estimateElo(counts))
        line += " Elo " + formatted("%.1f", elo->elo) + " ± " + formatted("%.1f", elo->margin());
    if (sprt) {
        const SprtState state = sprtOf(*sprt, tally);
        line += " LLR " + formatted("%.2f", state.llr) + " [" + formatted("%.2f", state.lowerBound) + ", " +
                formatted("%.2f", state.upperBound) + "]";
    }
    return line;
}

std::pair<std::string, std::string> engineNames(const std::vector<FinishedGame>& games,
                                                const std::pair<std::string, std::string>& fallback) {
    std::pair<std::string, std::string> names = fallback;
    if (!games.empty()) {
        const FinishedGame& game = games.front();
        // The first game decides the order. If it has senteEngine 2, sente "A" and gote "B", the
        // first engine is "B".
        names = game.senteEngine == 1 ? std::pair{game.sente, game.gote} : std::pair{game.gote, game.sente};
    }
    // One engine against itself with other options: the printout must still tell them apart.
    if (names.first == names.second) {
        // The suffixes apply to fallback names too, so "X" against "X" prints as "X #1" and "X
        // #2".
        names.first += " #1";
        names.second += " #2";
    }
    return names;
}

} // namespace kesuramo
