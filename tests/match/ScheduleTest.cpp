/*
 * Tests the series schedule and what feeds it. SeriesRandom is pinned to known outputs, and
 * scheduleSeries turns starts and a game count into numbered games in colour-swapped pairs.
 * gamesOfShard must split one schedule among shards without splitting a pair. readStartsFile turns
 * a text file of positions and opening lines into start SFENs, or gives a StartsFileProblem naming
 * the line. someStarts gives distinct labelled strings for the schedule tests, which only compare
 * starts, and startsOf reduces a schedule to its starts for order comparisons.
 */
#include "match/Schedule.h"

#include "records/Record.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace kesuramo {
namespace {

using testing::TempFolder;
using testing::writeFile;

std::vector<std::string> someStarts(int count) {
    std::vector<std::string> starts;
    for (int i = 0; i < count; ++i) starts.push_back("start " + std::to_string(i));
    return starts;
}

std::vector<std::string> startsOf(const std::vector<ScheduledGame>& schedule) {
    std::vector<std::string> starts;
    for (const ScheduledGame& game : schedule) starts.push_back(game.start);
    return starts;
}

TEST(SeriesRandom, IsSplitmix64) {
    // The first outputs of the reference splitmix64.c for the seed 0.
    SeriesRandom random(0);
    // Pinning exact outputs means any change to the generator would change every seeded schedule.
    EXPECT_EQ(random.next(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(random.next(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(random.next(), 0x06c45d188009454fULL);
    // Only the range of below(7) is checked over the 1000 draws, not how evenly it spreads.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(random.below(7), 7u);
}

TEST(Schedule, PairsPlayEachStartWithColoursSwapped) {
    // Three starts and eight games make four pairs: pairs 1 to 3 use starts 0 to 2, then pair 4
    // wraps back to start 0.
    const std::vector<ScheduledGame> schedule = scheduleSeries(someStarts(3), 8, std::nullopt);
    ASSERT_EQ(schedule.size(), 8u);
    for (size_t i = 0; i < schedule.size(); ++i) {
        const ScheduledGame& game = schedule[i];
        EXPECT_EQ(game.number, int(i) + 1);
        // The number counts from 1, and the pair is the 0-based index halved plus one, so indices
        // 6 and 7 are games 7 and 8 of pair 4.
        EXPECT_EQ(game.pair, int(i) / 2 + 1);
        EXPECT_EQ(game.senteEngine, game.number % 2 == 1 ? 1 : 2); // the first engine has sente in odd games
    }
    // In order without a seed, and from the first again once every start was played.
    EXPECT_EQ(startsOf(schedule), (std::vector<std::string>{"start 0", "start 0", "start 1", "start 1",
                                                            "start 2", "start 2", "start 0", "start 0"}));
}

TEST(Schedule, TheSeedAloneFixesTheShuffle) {
    const std::vector<std::string> starts = someStarts(20);
    // 20 starts and 80 games make 40 pairs, which is two full rounds of 20.
    const std::vector<ScheduledGame> first = scheduleSeries(starts, 80, 42);
    EXPECT_EQ(first, scheduleSeries(starts, 80, 42));
    // Another seed, or no seed, must give another order of starts.
    EXPECT_NE(startsOf(first), startsOf(scheduleSeries(starts, 80, 43)));
    EXPECT_NE(startsOf(first), startsOf(scheduleSeries(starts, 80, std::nullopt)));
    // Each round of 20 pairs plays every start once, in a new order.
    for (int round = 0; round < 2; ++round) {
        std::set<std::string> played;
        // 2 * (20 * round + pair) is the index of the first game of each pair; its partner plays
        // the same start, so checking one game per pair is enough.
        for (int pair = 0; pair < 20; ++pair) played.insert(first[size_t(2 * (20 * round + pair))].start);
        EXPECT_EQ(played.size(), 20u) << "round " << round;
    }
    // The second round is reshuffled rather than repeating the first round's order.
    EXPECT_NE(std::vector(first.begin(), first.begin() + 40), std::vector(first.begin() + 40, first.end()));
}

TEST(Shards, AreDisjointAndCoverTheSeriesWithPairsTogether) {
    // 5 starts and 26 games make 13 pairs. The shard counts include 1, counts that do not divide
    // 13, 13 itself, and 20, which is more shards than pairs, so some shards get nothing.
    const std::vector<ScheduledGame> series = scheduleSeries(someStarts(5), 26, 7);
    for (const int count : {1, 2, 3, 4, 7, 13, 20}) {
        SCOPED_TRACE(count);
        std::map<int, int> shardOfGame;
        for (int index = 1; index <= count; ++index)
            for (const ScheduledGame& game : gamesOfShard(series, {index, count})) {
                EXPECT_EQ(game, series[size_t(game.number - 1)]); // each game keeps its number and start
                // emplace fails on a number already present, so a game given to two shards shows
                // up here.
                EXPECT_TRUE(shardOfGame.emplace(game.number, index).second)
                    << "game " << game.number << " twice";
            }
        // Together with there being no repeats, the size shows that the shards cover the whole
        // series.
        EXPECT_EQ(shardOfGame.size(), series.size());
        // Games 2p - 1 and 2p of each pair must land in the same shard.
        for (int pair = 1; pair <= 13; ++pair) EXPECT_EQ(shardOfGame[2 * pair - 1], shardOfGame[2 * pair]);
    }
}

TEST(StartsFile, ReadsPositionsAndOpeningLines) {
    TempFolder folder("starts");
    const auto file = folder.path() / "starts.sfen";
    // The file mixes a comment, a bare SFEN, a blank line, a position after the sfen word with a
    // CRLF ending, and startpos or sfen lines followed by moves.
    writeFile(file, "# openings\n"
                    "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1\n"
                    "\n"
                    "sfen lnsgkgsn1/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1\r\n"
                    "startpos moves 7g7f 3c3d\n"
                    "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves 2g2f\n");
    const StartsReading reading = readStartsFile(file);
    ASSERT_FALSE(reading.problem) << startsFileProblemText(file, *reading.problem);
    // A line with moves yields the position after playing them, so the move number rises: two
    // moves from move 1 give move 3, and one move gives move 2. The CRLF sfen line must equal what
    // handicapSfen gives for that handicap.
    EXPECT_EQ(reading.starts, (std::vector<std::string>{
                                  HIRATE_SFEN, handicapSfen("香落ち"),
                                  "lnsgkgsnl/1r5b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b - 3",
                                  "lnsgkgsnl/1r5b1/ppppppppp/9/9/7P1/PPPPPPP1P/1B5R1/LNSGKGSNL w - 2"}));
}

TEST(StartsFile, NamesTheLineAndTheReason) {
    // An expected problem holds the line, the error, the SFEN reader's own problem, the move text
    // and the move's legality; fields that do not apply stay default.
    struct Case {
        const char* name;
        std::string text;
        StartsFileProblem problem;
    };
    const std::string even = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
    // The nested SFEN problems come from the SFEN readers themselves. This pins which reader
    // checks what: readSfen for a bad piece letter, readPlayableSfen for a position with a single
    // king.
    StartsFileProblem badLetter{2, StartsFileError::BadSfen, {}, {}, MoveLegality::Legal};
    badLetter.sfen = readSfen("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNX b - 1").problem;
    StartsFileProblem noKing{1, StartsFileError::BadSfen, {}, {}, MoveLegality::Legal};
    noKing.sfen = readPlayableSfen("4k4/9/9/9/9/9/9/9/9 b - 1").problem;
    const std::vector<Case> cases = {
        {"a bad piece letter",
         even + "\n" + "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNX b - 1\n", badLetter},
        {"one king only", "4k4/9/9/9/9/9/9/9/9 b - 1\n", noKing},
        {"words after the position", "startpos 7g7f\n", {1, StartsFileError::MovesWordMissing, {}, {}, {}}},
        {"no move", "# x\nstartpos moves 7g7f 3c\n", {2, StartsFileError::UnreadableMove, {}, "3c", {}}},
        {"an illegal move",
         "startpos moves 7g7f 3c3d 3c3d\n",
         {1, StartsFileError::IllegalMove, {}, "3c3d", MoveLegality::EmptyOrigin}},
        {"a mated side to move",
         "sfen 4k4/4G4/4P4/9/9/9/9/9/4K4 w - 1\n",
         {1, StartsFileError::GameOver, {}, {}, {}}},
        {"nothing but comments", "# none\n\n", {0, StartsFileError::NoStart, {}, {}, {}}},
    };
    TempFolder folder("bad-starts");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.path() / "starts.sfen";
        writeFile(file, c.text);
        const StartsReading reading = readStartsFile(file);
        ASSERT_TRUE(reading.problem);
        EXPECT_EQ(*reading.problem, c.problem) << startsFileProblemText(file, *reading.problem);
        // On any problem no starts come back, not even those read before the bad line, as in the
        // bad-letter case whose first line is good.
        EXPECT_TRUE(reading.starts.empty());
    }
    const StartsReading missing = readStartsFile(folder.path() / "none.sfen");
    ASSERT_TRUE(missing.problem);
    EXPECT_EQ(missing.problem->error, StartsFileError::CannotOpen);
}

TEST(StartsFile, ProblemTextNamesFileAndLine) {
    const std::string text =
        startsFileProblemText("openings.sfen", {12, StartsFileError::MovesWordMissing, {}, {}, {}});
    // Checks only the file:line: prefix of the text.
    EXPECT_EQ(text.rfind("openings.sfen:12: ", 0), 0u) << text;
}

} // namespace
} // namespace kesuramo
