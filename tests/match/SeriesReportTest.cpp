/*
 * Checks how finished games are tallied from the first engine's side, how the SPRT picks its
 * counts and how the report names the two engines. Each test builds games with the helper below
 * and compares the results with figures worked out by hand. Results are counted by colour and,
 * where a pair has both of its games, by pair.
 */
#include "match/SeriesReport.h"

#include <gtest/gtest.h>

namespace kesuramo {
namespace {

// Fills only numbering, colours and result. Engine 1 is always called "first", so sente and gote
// names follow senteEngine.
FinishedGame game(int number, int pair, int senteEngine, GameWinner result) {
    FinishedGame game;
    game.number = number;
    game.pair = pair;
    game.senteEngine = senteEngine;
    game.sente = senteEngine == 1 ? "first" : "second";
    game.gote = senteEngine == 1 ? "second" : "first";
    game.result = result;
    return game;
}

TEST(SeriesTally, CountsTheFirstEngineByColourAndPairs) {
    using enum GameWinner;
    // Game 2 is a sente win with engine 2 as sente, so the first engine loses as gote; game 4 is
    // its win as gote. Pair 1 scores a win and a loss (index 2) and pair 2 a win and a draw (index
    // 3). Pair 3 has one game, so it adds no pentanomial count.
    const SeriesTally tally = tallyGames({
        game(1, 1, 1, Sente), game(2, 1, 2, Sente), // a win and a loss
        game(3, 2, 1, Draw), game(4, 2, 2, Gote),   // a draw and a win
        game(5, 3, 1, Gote),                        // a loss, its pair not ended
    });
    EXPECT_EQ(tally.asSente, (ScoreCounts{1, 1, 1}));
    EXPECT_EQ(tally.asGote, (ScoreCounts{1, 0, 1}));
    EXPECT_EQ(tally.total(), (ScoreCounts{2, 1, 2}));
    EXPECT_EQ(tally.senteWins(), 2);
    EXPECT_EQ(tally.goteWins(), 2);
    EXPECT_EQ(tally.pairs, (Pentanomial{0, 0, 1, 1, 0}));
    EXPECT_TRUE(tally.paired);
}

TEST(SeriesTally, SprtCountsPairsWhenThereAreAnyElseSingleGames) {
    using enum GameWinner;
    const SprtParameters parameters{0, 50, 0.05, 0.05};
    std::vector<FinishedGame> paired, single;
    for (int pair = 1; pair <= 6; ++pair) {
        const GameWinner second =
            pair % 3 == 0 ? Draw : Gote; // the first engine wins or draws the second game
        paired.push_back(game(2 * pair - 1, pair, 1, Sente));
        paired.push_back(game(2 * pair, pair, 2, second));
        // Pair 0 on every game is what leaves this tally unpaired.
        single.push_back(game(2 * pair - 1, 0, 1, Sente));
        single.push_back(game(2 * pair, 0, 2, second));
    }
    const SeriesTally pairs = tallyGames(paired), games = tallyGames(single);
    EXPECT_FALSE(games.paired);
    EXPECT_EQ(pairs.total(), games.total());
    EXPECT_DOUBLE_EQ(sprtOf(parameters, pairs).llr, sprt(parameters, pairs.pairs).llr);
    EXPECT_DOUBLE_EQ(sprtOf(parameters, games).llr, sprt(parameters, games.total()).llr);
    // The same games give different LLRs, so the choice in sprtOf matters.
    EXPECT_NE(sprtOf(parameters, pairs).llr, sprtOf(parameters, games).llr);
}

TEST(SeriesReport, NamesTheEnginesAsTheGamesDo) {
    using Names = std::pair<std::string, std::string>;
    EXPECT_EQ(engineNames({game(2, 1, 2, GameWinner::Draw)}, {"a", "b"}), (Names{"first", "second"}));
    EXPECT_EQ(engineNames({}, {"fairy-stockfish", "gpsusi"}), (Names{"fairy-stockfish", "gpsusi"}));
    EXPECT_EQ(engineNames({}, {"fairy-stockfish", "fairy-stockfish"}),
              (Names{"fairy-stockfish #1", "fairy-stockfish #2"}));
    EXPECT_NE(seriesReport({}, "first", "second", std::nullopt).find("first"), std::string::npos);
}

} // namespace
} // namespace kesuramo
