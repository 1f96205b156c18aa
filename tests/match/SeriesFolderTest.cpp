// Series folders: prepared from the settings, and the folders of a series' shards merged into the
// statistics one machine playing every game would have given.

#include "match/SeriesFolder.h"

#include "match/SeriesReport.h"
#include "records/Record.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace kesuramo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Real engines the set-up installs; preparing a folder only checks that they can be run.
SeriesSettings settingsFor(const fs::path& out, Shard shard = {}) {
    SeriesSettings settings;
    settings.engines = {SeriesEngine{"/usr/games/fairy-stockfish", {{"Skill Level", "5"}}},
                        SeriesEngine{"/usr/games/gpsusi", {}}};
    settings.games = 40;
    settings.time.byoyomiMs = 1000;
    settings.seed = 11;
    settings.shard = shard;
    settings.sprt = SprtParameters{0, 30, 0.05, 0.05};
    settings.out = out;
    return settings;
}

// A result for every game of the schedule: pair p ends as the first engine's pentanomial
// outcome p mod 6 says (two losses, a loss and a draw, two draws, a win and a loss, a win and a
// draw, two wins), sente winning or losing as that needs.
FinishedGame playedGame(const ScheduledGame& scheduled) {
    using enum GameWinner;
    static const GameWinner byOutcome[6][2] = {{Gote, Sente},  {Gote, Draw},  {Draw, Draw},
                                               {Sente, Sente}, {Sente, Draw}, {Sente, Gote}};
    FinishedGame game;
    game.number = scheduled.number;
    game.pair = scheduled.pair;
    game.senteEngine = scheduled.senteEngine;
    game.start = scheduled.start;
    game.sente = scheduled.senteEngine == 1 ? "Fairy-Stockfish" : "gpsfish";
    game.gote = scheduled.senteEngine == 1 ? "gpsfish" : "Fairy-Stockfish";
    game.result = byOutcome[scheduled.pair % 6][scheduled.number % 2 == 1 ? 0 : 1];
    game.reason = game.result == GameWinner::Draw ? GameEndReason::Sennichite : GameEndReason::Resign;
    game.moves = {"7g7f"};
    return game;
}

// Plays a shard's part of the series on paper: its folder prepared, then its games written as
// they would end (the second game of a pair first, to show the order does not matter).
std::vector<FinishedGame> writeShard(const SeriesSettings& settings) {
    const auto prepared = prepareSeriesFolder(settings);
    EXPECT_FALSE(std::holds_alternative<SeriesFolderProblem>(prepared))
        << seriesFolderProblemText(std::get<SeriesFolderProblem>(prepared));
    const auto& starts = std::get<std::vector<std::string>>(prepared);
    std::vector<FinishedGame> games;
    for (const ScheduledGame& scheduled :
         gamesOfShard(scheduleSeries(starts, settings.games, settings.seed), settings.shard))
        games.push_back(playedGame(scheduled));
    for (size_t i = 0; i + 1 < games.size(); i += 2) std::swap(games[i], games[i + 1]);
    for (const FinishedGame& game : games) EXPECT_TRUE(appendGame(settings.out / GAMES_FILE, game));
    return games;
}

SeriesFolderProblem mergeProblem(const std::vector<fs::path>& folders) {
    const auto merged = mergeSeriesFolders(folders);
    EXPECT_TRUE(std::holds_alternative<SeriesFolderProblem>(merged));
    return std::holds_alternative<SeriesFolderProblem>(merged) ? std::get<SeriesFolderProblem>(merged)
                                                               : SeriesFolderProblem{};
}

class SeriesFolders : public ::testing::Test {
  protected:
    TempFolder root_{"series"};
    fs::path folder(const std::string& name) const { return root_.path() / name; }
};

TEST_F(SeriesFolders, FourShardsMergeIntoTheWholeSeries) {
    const std::vector<FinishedGame> whole = writeShard(settingsFor(folder("whole")));
    std::vector<fs::path> shards;
    for (int index = 1; index <= 4; ++index) {
        shards.push_back(folder("shard" + std::to_string(index)));
        writeShard(settingsFor(shards.back(), {index, 4}));
    }
    const auto merged = mergeSeriesFolders(shards);
    ASSERT_TRUE(std::holds_alternative<MergedSeries>(merged))
        << seriesFolderProblemText(std::get<SeriesFolderProblem>(merged));
    const MergedSeries& series = std::get<MergedSeries>(merged);
    ASSERT_EQ(series.games.size(), 40u);
    for (size_t i = 0; i < series.games.size(); ++i) EXPECT_EQ(series.games[i].number, int(i) + 1);

    const SeriesTally expected = tallyGames(whole);
    EXPECT_EQ(tallyGames(series.games), expected);
    EXPECT_EQ(seriesReport(tallyGames(series.games), "Fairy-Stockfish", "gpsfish", series.header.sprt),
              seriesReport(expected, "Fairy-Stockfish", "gpsfish", settingsFor("").sprt));
    EXPECT_EQ(expected.pairs, (Pentanomial{3, 4, 7, 3, 3}));
}

TEST_F(SeriesFolders, MergeRefusesWhatIsNotOneSeries) {
    for (int index = 1; index <= 2; ++index)
        writeShard(settingsFor(folder("s" + std::to_string(index)), {index, 2}));

    SeriesSettings otherSeed = settingsFor(folder("other"), {2, 2});
    otherSeed.seed = 12;
    writeShard(otherSeed);
    SeriesFolderProblem problem = mergeProblem({folder("s1"), folder("other")});
    EXPECT_EQ(problem.error, SeriesFolderError::OtherSeries);
    EXPECT_EQ(problem.part, "seed");
    EXPECT_EQ(problem.path, folder("other"));

    problem = mergeProblem({folder("s1"), folder("s2"), folder("s1")});
    EXPECT_EQ(problem.error, SeriesFolderError::GameTwice);
    EXPECT_EQ(problem.game, 2); // the first line: each pair's second game was written first
    EXPECT_EQ(problem.otherPath, folder("s1"));

    // A game copied into the folder of a shard that does not play it.
    const GamesReading games = readGamesFile(folder("s1") / GAMES_FILE);
    ASSERT_TRUE(appendGame(folder("s2") / GAMES_FILE, games.games.front()));
    problem = mergeProblem({folder("s2")});
    EXPECT_EQ(problem.error, SeriesFolderError::GameOutsideSeries);
    EXPECT_EQ(problem.part, "shard");

    fs::create_directories(folder("empty"));
    EXPECT_EQ(mergeProblem({folder("s1"), folder("empty")}).error, SeriesFolderError::NoSeriesFile);
    writeFile(folder("empty") / SERIES_FILE, "{\"games\": 40}\n");
    EXPECT_EQ(mergeProblem({folder("empty")}).error, SeriesFolderError::BadSeriesFile);

    writeFile(folder("s1") / GAMES_FILE, readFile(folder("s1") / GAMES_FILE) + "{\"game\":\n");
    problem = mergeProblem({folder("s1")});
    EXPECT_EQ(problem.error, SeriesFolderError::BadGamesFile);
    EXPECT_EQ(problem.games.error, GamesFileError::NotJson);
    EXPECT_EQ(problem.games.line, 21); // the twenty games of shard 1, then the bad line
}

TEST_F(SeriesFolders, AShardNotYetStartedHasNoGames) {
    writeShard(settingsFor(folder("s1"), {1, 2}));
    ASSERT_FALSE(
        std::holds_alternative<SeriesFolderProblem>(prepareSeriesFolder(settingsFor(folder("s2"), {2, 2}))));
    const auto merged = mergeSeriesFolders({folder("s1"), folder("s2")});
    ASSERT_TRUE(std::holds_alternative<MergedSeries>(merged));
    EXPECT_EQ(std::get<MergedSeries>(merged).games.size(), 20u);
}

TEST_F(SeriesFolders, PreparingChecksEnginesStartsAndTheSeriesAlreadyThere) {
    const SeriesSettings settings = settingsFor(folder("s"));
    ASSERT_FALSE(std::holds_alternative<SeriesFolderProblem>(prepareSeriesFolder(settings)));
    const std::string header = readFile(folder("s") / SERIES_FILE);
    EXPECT_EQ(readSeriesFileText(header), headerOf(settings, {HIRATE_SFEN}));
    // The same series again keeps the folder as it is.
    ASSERT_FALSE(std::holds_alternative<SeriesFolderProblem>(prepareSeriesFolder(settings)));
    EXPECT_EQ(readFile(folder("s") / SERIES_FILE), header);

    const auto problemOf = [](const SeriesSettings& changed) {
        const auto prepared = prepareSeriesFolder(changed);
        EXPECT_TRUE(std::holds_alternative<SeriesFolderProblem>(prepared));
        return std::holds_alternative<SeriesFolderProblem>(prepared) ? std::get<SeriesFolderProblem>(prepared)
                                                                     : SeriesFolderProblem{};
    };
    SeriesSettings otherShard = settings;
    otherShard.shard = {1, 2};
    EXPECT_EQ(problemOf(otherShard).part, "shards");
    SeriesSettings handicap = settings;
    handicap.handicap = "角落ち";
    EXPECT_EQ(problemOf(handicap).part, "starts");

    SeriesSettings noEngine = settingsFor(folder("t"));
    noEngine.engines[1].path = (folder("t") / "no-engine").string();
    EXPECT_EQ(problemOf(noEngine).error, SeriesFolderError::EngineMissing);
    writeFile(folder("notes.txt"), "not a program\n");
    noEngine.engines[1].path = folder("notes.txt").string();
    EXPECT_EQ(problemOf(noEngine).error, SeriesFolderError::EngineNotExecutable);

    SeriesSettings badStarts = settingsFor(folder("u"));
    badStarts.startsFile = folder("starts.sfen");
    writeFile(badStarts.startsFile, "startpos\nstartpos moves 7g7g\n");
    const SeriesFolderProblem starts = problemOf(badStarts);
    EXPECT_EQ(starts.error, SeriesFolderError::BadStarts);
    EXPECT_EQ(starts.starts.line, 2);
    EXPECT_FALSE(fs::exists(folder("u"))); // nothing is made for a series that cannot be played
}

TEST(SeriesFile, HeaderReadsBackAndNamesTheFirstDifference) {
    SeriesSettings settings = settingsFor("out", {3, 4});
    settings.time = {SeriesTimeControl::Kind::Fischer, 0, 60000, 500, 0, 0};
    settings.seed = 18446744073709551615ULL;
    settings.resignAdjudication = {1500, 3};
    settings.engines[1].time = {SeriesTimeControl::Kind::Nodes, 0, 0, 0, 250000, 0};
    const SeriesHeader header = headerOf(settings, {HIRATE_SFEN, handicapSfen("香落ち")});
    EXPECT_EQ(readSeriesFileText(seriesFileText(header)), header);
    settings.engines[1].time.reset();
    settings.sprt.reset();
    settings.seed.reset();
    settings.resignAdjudication = {};
    settings.time = {SeriesTimeControl::Kind::Depth, 0, 0, 0, 0, 12};
    const SeriesHeader plain = headerOf(settings, {HIRATE_SFEN});
    EXPECT_EQ(readSeriesFileText(seriesFileText(plain)), plain);
    // A series without the rule keeps the header series had before there was one.
    EXPECT_EQ(seriesFileText(plain).find("resign_adjudication"), std::string::npos);
    EXPECT_FALSE(readSeriesFileText("{\"engines\": []}"));
    EXPECT_FALSE(readSeriesFileText("not json"));

    SeriesHeader other = header;
    other.shard.index = 1;
    EXPECT_EQ(differenceBetweenSeries(header, other), std::nullopt);
    other.engines[0].options[0].value = "6";
    EXPECT_EQ(differenceBetweenSeries(header, other), "engines");
    other = header;
    other.startDigest =
        digestOfStarts({handicapSfen("香落ち"), HIRATE_SFEN}); // the same starts in another order
    EXPECT_EQ(differenceBetweenSeries(header, other), "starts");
    other = header;
    other.maxMoves = 256;
    EXPECT_EQ(differenceBetweenSeries(header, other), "max_moves");
    other = header;
    other.resignAdjudication.moves = 4;
    EXPECT_EQ(differenceBetweenSeries(header, other), "resign_adjudication");
    other = header;
    other.engines[1].time->nodes = 1000; // the same engines at other odds
    EXPECT_EQ(differenceBetweenSeries(header, other), "time");
    other.engines[1].time.reset();
    EXPECT_EQ(differenceBetweenSeries(header, other), "time");
}

} // namespace
} // namespace kesuramo
