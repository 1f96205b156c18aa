/*
 * Tests readMatchArguments, which turns a match tool's argument words into a MatchCommand variant:
 * SeriesSettings for a series of games, MergeRequest, HelpRequest, or an ArgumentProblem holding
 * the error kind, the option and the offending value. One test sets every option, one covers
 * defaults, the other time forms, per-engine time odds and the merge and help commands, and a
 * table pins the exact problem for each bad input. argumentProblemText must give a non-empty
 * message for every problem.
 */
#include "match/MatchCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kesuramo {
namespace {

// Splits on whitespace, so no value can hold a space; the engine option with a spaced name is
// therefore built directly as a vector element.
std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// MINIMAL holds what a series needs at least: two engines, a game count, a time control and an
// output folder.
const std::string ENGINES = "--engine /usr/games/fairy-stockfish --engine /usr/games/gpsusi ";
const std::string MINIMAL = ENGINES + "--games 10 --byoyomi 1000 --out results";

TEST(MatchArguments, ReadsEveryOption) {
    // A comma separates the engine path from its USI options, each Name=Value, and a name may
    // contain a space.
    std::vector<std::string> arguments = {"--engine", "/usr/games/fairy-stockfish,Skill Level=5,USI_Hash=64",
                                          "--engine", "/usr/games/gpsusi"};
    // The seed takes the largest unsigned 64-bit value; "60000+500" is main time plus increment
    // and makes a Fischer control.
    for (const std::string& word :
         words("--games 200 --time 60000+500 --starts openings.sfen --seed 18446744073709551615 "
               "--concurrency 2 --shard 3/8 --sprt -1.5,4,0.05,0.1 --max-moves 320 "
               "--resign-adjudication 1500,3 --out /tmp/series"))
        arguments.push_back(word);
    const MatchCommand command = readMatchArguments(arguments);
    ASSERT_TRUE(std::holds_alternative<SeriesSettings>(command))
        << argumentProblemText(std::get<ArgumentProblem>(command));
    const SeriesSettings& settings = std::get<SeriesSettings>(command);
    EXPECT_EQ(settings.engines[0],
              (SeriesEngine{"/usr/games/fairy-stockfish", {{"Skill Level", "5"}, {"USI_Hash", "64"}}}));
    EXPECT_EQ(settings.engines[1], (SeriesEngine{"/usr/games/gpsusi", {}}));
    EXPECT_EQ(settings.games, 200);
    // Fields as used here: kind, byoyomi, main, increment, nodes, depth.
    EXPECT_EQ(settings.time, (SeriesTimeControl{SeriesTimeControl::Kind::Fischer, 0, 60000, 500, 0, 0}));
    EXPECT_EQ(settings.startsFile, "openings.sfen");
    EXPECT_EQ(settings.seed, 18446744073709551615ULL);
    EXPECT_EQ(settings.concurrency, 2);
    EXPECT_EQ(settings.shard, (Shard{3, 8}));
    EXPECT_EQ(settings.sprt, (SprtParameters{-1.5, 4, 0.05, 0.1}));
    EXPECT_EQ(settings.maxMoves, 320);
    EXPECT_EQ(settings.resignAdjudication, (ResignAdjudication{1500, 3}));
    EXPECT_EQ(settings.out, "/tmp/series");
}

TEST(MatchArguments, DefaultsAndOtherForms) {
    const SeriesSettings plain = std::get<SeriesSettings>(readMatchArguments(words(MINIMAL)));
    // Without options the seed and SPRT are empty, concurrency 1, shard 1 of 1, and the move limit
    // 512.
    EXPECT_EQ(plain.time, (SeriesTimeControl{SeriesTimeControl::Kind::Byoyomi, 1000, 0, 0, 0, 0}));
    EXPECT_TRUE(plain.startsFile.empty() && plain.handicap.empty()); // the even start
    EXPECT_FALSE(plain.seed);
    EXPECT_FALSE(plain.sprt);
    EXPECT_EQ(plain.concurrency, 1);
    EXPECT_EQ(plain.shard, (Shard{1, 1}));
    EXPECT_EQ(plain.maxMoves, 512);

    const auto timeOf = [](const std::string& option) {
        return std::get<SeriesSettings>(readMatchArguments(words(ENGINES + "--games 2 --out o " + option)))
            .time;
    };
    EXPECT_EQ(timeOf("--nodes 100000"),
              (SeriesTimeControl{SeriesTimeControl::Kind::Nodes, 0, 0, 0, 100000, 0}));
    EXPECT_EQ(timeOf("--depth 12"), (SeriesTimeControl{SeriesTimeControl::Kind::Depth, 0, 0, 0, 0, 12}));
    // "1+0" is a valid Fischer control, while "0+100" and "60000" without a plus are BadTime.
    EXPECT_EQ(timeOf("--time 1+0"), (SeriesTimeControl{SeriesTimeControl::Kind::Fischer, 0, 1, 0, 0, 0}));
    EXPECT_EQ(std::get<SeriesSettings>(readMatchArguments(words(MINIMAL + " --handicap 角落ち"))).handicap,
              "角落ち");

    // Time odds: an engine's own limit, given before or after the engines, in any of the four forms.
    const SeriesSettings odds = std::get<SeriesSettings>(
        readMatchArguments(words("--engine-time 2:time=30000+250 " + MINIMAL + " --engine-time 1:depth=7")));
    EXPECT_EQ(odds.time, plain.time);
    EXPECT_EQ(odds.engines[0].time, (SeriesTimeControl{SeriesTimeControl::Kind::Depth, 0, 0, 0, 0, 7}));
    EXPECT_EQ(odds.engines[1].time,
              (SeriesTimeControl{SeriesTimeControl::Kind::Fischer, 0, 30000, 250, 0, 0}));
    EXPECT_EQ(timeControlOf(odds, 1).mainMs, 30000);
    EXPECT_FALSE(plain.engines[0].time || plain.engines[1].time);

    // The word merge followed by folders asks for a merge, --help alone for help.
    EXPECT_EQ(readMatchArguments({"merge", "a", "b/c"}), MatchCommand(MergeRequest{{"a", "b/c"}}));
    EXPECT_EQ(readMatchArguments({"--help"}), MatchCommand(HelpRequest{}));
}

TEST(MatchArguments, ProblemsNameTheArgument) {
    struct Case {
        std::string arguments;
        ArgumentProblem problem;
    };
    // Zero and non-numeric values are both BadNumber; a third engine is reported with its path,
    // too few engines with no value, even for an empty argument list; an engine number past two,
    // an unknown kind or a zero byoyomi in --engine-time is BadEngineTime, and a second one for
    // the same engine is RepeatedOption.
    const std::vector<Case> cases = {
        {MINIMAL + " --gmaes 4", {ArgumentError::UnknownOption, "--gmaes", {}}},
        {MINIMAL + " --seed", {ArgumentError::MissingValue, "--seed", {}}},
        {MINIMAL + " --games 12", {ArgumentError::RepeatedOption, "--games", {}}},
        {ENGINES + "--games ten --byoyomi 1000 --out o", {ArgumentError::BadNumber, "--games", "ten"}},
        {ENGINES + "--games 0 --byoyomi 1000 --out o", {ArgumentError::BadNumber, "--games", "0"}},
        {ENGINES + "--games 7 --byoyomi 1000 --out o", {ArgumentError::GamesOdd, "--games", "7"}},
        {MINIMAL + " --concurrency 0", {ArgumentError::BadNumber, "--concurrency", "0"}},
        {MINIMAL + " --max-moves 10x", {ArgumentError::BadNumber, "--max-moves", "10x"}},
        {MINIMAL + " --seed -1", {ArgumentError::BadNumber, "--seed", "-1"}},
        {"--engine a --games 10 --byoyomi 1000 --out o", {ArgumentError::EngineCount, "--engine", {}}},
        {ENGINES + "--engine c " + "--games 10", {ArgumentError::EngineCount, "--engine", "c"}},
        {"--engine ,Hash=1 --engine b --games 10", {ArgumentError::EngineWithoutPath, "--engine", ",Hash=1"}},
        {"--engine a,Hash --engine b --games 10", {ArgumentError::BadEngineOption, "--engine", "Hash"}},
        {"--engine a,=3 --engine b --games 10", {ArgumentError::BadEngineOption, "--engine", "=3"}},
        {ENGINES + "--byoyomi 1000 --out o", {ArgumentError::GamesMissing, "--games", {}}},
        {ENGINES + "--games 10 --out o", {ArgumentError::NoTimeControl, {}, {}}},
        {MINIMAL + " --nodes 1000", {ArgumentError::TwoTimeControls, "--nodes", "1000"}},
        {ENGINES + "--games 10 --time 60000 --out o", {ArgumentError::BadTime, "--time", "60000"}},
        {ENGINES + "--games 10 --time 0+100 --out o", {ArgumentError::BadTime, "--time", "0+100"}},
        {ENGINES + "--games 10 --byoyomi 0 --out o", {ArgumentError::BadNumber, "--byoyomi", "0"}},
        {MINIMAL + " --engine-time 3:nodes=10",
         {ArgumentError::BadEngineTime, "--engine-time", "3:nodes=10"}},
        {MINIMAL + " --engine-time 1:moves=10",
         {ArgumentError::BadEngineTime, "--engine-time", "1:moves=10"}},
        {MINIMAL + " --engine-time 1:byoyomi=0",
         {ArgumentError::BadEngineTime, "--engine-time", "1:byoyomi=0"}},
        {MINIMAL + " --engine-time 2:time=500",
         {ArgumentError::BadEngineTime, "--engine-time", "2:time=500"}},
        {MINIMAL + " --engine-time nodes=10", {ArgumentError::BadEngineTime, "--engine-time", "nodes=10"}},
        {MINIMAL + " --engine-time 1:depth=3 --engine-time 1:depth=4",
         {ArgumentError::RepeatedOption, "--engine-time", "1:depth=4"}},
        {MINIMAL + " --shard 5/4", {ArgumentError::BadShard, "--shard", "5/4"}},
        {MINIMAL + " --shard 0/4", {ArgumentError::BadShard, "--shard", "0/4"}},
        {MINIMAL + " --shard 2", {ArgumentError::BadShard, "--shard", "2"}},
        {MINIMAL + " --sprt 0,5,0.05", {ArgumentError::BadSprt, "--sprt", "0,5,0.05"}},
        {MINIMAL + " --sprt 5,0,0.05,0.05", {ArgumentError::BadSprt, "--sprt", "5,0,0.05,0.05"}},
        {MINIMAL + " --sprt 0,5,0.5,0.5", {ArgumentError::BadSprt, "--sprt", "0,5,0.5,0.5"}},
        {MINIMAL + " --sprt 0,5,0,0.05", {ArgumentError::BadSprt, "--sprt", "0,5,0,0.05"}},
        {MINIMAL + " --sprt 0,5,x,0.05", {ArgumentError::BadSprt, "--sprt", "0,5,x,0.05"}},
        {MINIMAL + " --resign-adjudication 1500",
         {ArgumentError::BadAdjudication, "--resign-adjudication", "1500"}},
        {MINIMAL + " --resign-adjudication 1500,0",
         {ArgumentError::BadAdjudication, "--resign-adjudication", "1500,0"}},
        {MINIMAL + " --resign-adjudication -5,3",
         {ArgumentError::BadAdjudication, "--resign-adjudication", "-5,3"}},
        {MINIMAL + " --handicap 九枚落ち", {ArgumentError::UnknownHandicap, "--handicap", "九枚落ち"}},
        {MINIMAL + " --handicap 香落ち --starts s.sfen",
         {ArgumentError::StartsAndHandicap, "--handicap", {}}},
        {ENGINES + "--games 10 --byoyomi 1000", {ArgumentError::OutMissing, "--out", {}}},
        {"", {ArgumentError::EngineCount, "--engine", {}}},
        {"merge", {ArgumentError::NoFolders, "merge", {}}},
    };
    // Each case must yield a problem equal in kind, option and value, with a non-empty message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const MatchCommand command = readMatchArguments(words(c.arguments));
        ASSERT_TRUE(std::holds_alternative<ArgumentProblem>(command));
        EXPECT_EQ(std::get<ArgumentProblem>(command), c.problem);
        EXPECT_FALSE(argumentProblemText(c.problem).empty());
    }
}

} // namespace
} // namespace kesuramo
