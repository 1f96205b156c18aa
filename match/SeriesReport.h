#pragma once
// The finished games of a series counted for the statistics, and the statistics as text: the same
// printout at the end of a series and after merging the folders of its shards.

#include "match/GamesFile.h"
#include "match/Statistics.h"

#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

// The first engine's games against the second.
struct SeriesTally {
    ScoreCounts asSente; // the games in which the first engine had sente
    ScoreCounts asGote;
    Pentanomial pairs{}; // the pairs whose two games have both ended
    bool paired = false; // some game belongs to a pair: the SPRT counts pairs, else single games

    ScoreCounts total() const;
    int senteWins() const { return asSente.wins + asGote.losses; }
    int goteWins() const { return asSente.losses + asGote.wins; }
    bool operator==(const SeriesTally&) const = default;
};

SeriesTally tallyGames(const std::vector<FinishedGame>& games);

// The SPRT over the pairs when the games are paired, else over the single games.
SprtState sprtOf(const SprtParameters& parameters, const SeriesTally& tally);

// The statistics of the series in a few lines, in the interface language: the score, by colour
// and in total, how often sente won, the Elo difference with its interval, LOS and the draw
// ratio, the pentanomial counts, and the SPRT when the series has one.
std::string seriesReport(const SeriesTally& tally, const std::string& firstEngine,
                         const std::string& secondEngine, const std::optional<SprtParameters>& sprt);

// One line on the course of a series (the first engine's wins, draws and losses, the Elo
// difference with its margin once a game has ended, the LLR with its bounds when the series has an
// SPRT), without a line break: "12/100 +5 =4 -3 Elo 58.4 ± 120.1 LLR 0.41 [-2.94, 2.94]".
std::string seriesProgressLine(int done, int total, const SeriesTally& tally,
                               const std::optional<SprtParameters>& sprt);

// The first and second engine's names as the games give them, `fallback` where no game does; "#1"
// and "#2" after them when they are the same.
std::pair<std::string, std::string> engineNames(const std::vector<FinishedGame>& games,
                                                const std::pair<std::string, std::string>& fallback);

} // namespace kesuramo
