// Option declarations and the values sent for them, the 棋力 levels, the per-engine settings file
// and the info lines of the engine's thinking.
#include "engine/UsiOption.h"
#include "engine/EngineProfiles.h"
#include "engine/InfoLine.h"
#include "engine/Strength.h"

#include <gtest/gtest.h>

using namespace kesuramo;

namespace {

// Tests for reading USI option declarations, checking and sending their values, mapping 棋力 levels
// onto strength options, choosing the setoption lines of the handshake, reading and rewriting
// Engines.INI profiles, and parsing info lines. Declaration lines go through parseOptionLine into
// UsiOption values, and those feed optionValueProblem, setoptionLine, strengthValues and
// handshakeOptions. The helper here reports a refused declaration as a test failure and then
// returns a default UsiOption, so the other checks still run. The engine option lists below are
// built from the same helper before any test starts.
UsiOption parsed(const std::string& line) {
    auto result = parseOptionLine(line);
    if (auto* problem = std::get_if<std::string>(&result)) ADD_FAILURE() << line << ": " << *problem;
    return std::get_if<UsiOption>(&result) ? std::get<UsiOption>(result) : UsiOption{};
}

// ---- Declarations ------------------------------------------------------------------------------

struct DeclarationCase {
    // Used both by PrintTo and by the instantiation's name lambda, so it must be a valid gtest
    // test name made of letters, digits and underscores.
    const char* name;
    std::string line;
    UsiOption expected;
};
// Without this overload gtest would print the whole parameter as raw bytes when naming a failing
// case; this prints only its name.
void PrintTo(const DeclarationCase& c, std::ostream* os) {
    *os << c.name;
}
class Declaration : public ::testing::TestWithParam<DeclarationCase> {};

// Compares the whole UsiOption, so the name, type, default text, min, max and choices must all
// match, in the order the cases list them.
TEST_P(Declaration, ReadsEveryType) {
    EXPECT_EQ(parsed(GetParam().line), GetParam().expected);
}

// Types other than spin expect min and max of 0. "<empty>" reads as an empty default, and a string
// default keeps words like "var" and "min" as text. Blanks between keywords collapse, but the name
// "A  B" keeps its inner blanks. Without a default, spin N takes its min 2 and combo C takes its
// first var "x".
INSTANTIATE_TEST_SUITE_P(
    Types, Declaration,
    ::testing::Values(
        DeclarationCase{"Spin",
                        "option name Skill Level type spin default 20 min -20 max 20",
                        {"Skill Level", OptionType::Spin, "20", -20, 20, {}}},
        DeclarationCase{"Check",
                        "option name Ponder type check default false",
                        {"Ponder", OptionType::Check, "false", 0, 0, {}}},
        DeclarationCase{
            "ComboWithBlanksInAVar",
            "option name Analysis Contempt type combo default Both var Both var Off var White side",
            {"Analysis Contempt", OptionType::Combo, "Both", 0, 0, {"Both", "Off", "White side"}}},
        DeclarationCase{
            "Button", "option name Clear Hash type button", {"Clear Hash", OptionType::Button, "", 0, 0, {}}},
        DeclarationCase{"StringEmptyMark",
                        "option name SyzygyPath type string default <empty>",
                        {"SyzygyPath", OptionType::String, "", 0, 0, {}}},
        DeclarationCase{"StringWithNothingAfterDefault",
                        "option name Debug Log File type string default ",
                        {"Debug Log File", OptionType::String, "", 0, 0, {}}},
        DeclarationCase{"StringDefaultKeepsKeywords",
                        "option name Book type string default my var min book.db",
                        {"Book", OptionType::String, "my var min book.db", 0, 0, {}}},
        DeclarationCase{"Filename",
                        "option name EvalDir type filename default eval/nn.bin",
                        {"EvalDir", OptionType::Filename, "eval/nn.bin", 0, 0, {}}},
        DeclarationCase{"RepeatedBlanksAndTabs",
                        "option  name\tA  B type  spin default 3 min 1  max 9",
                        {"A  B", OptionType::Spin, "3", 1, 9, {}}},
        DeclarationCase{"SpinWithoutDefaultStartsAtMin",
                        "option name N type spin min 2 max 5",
                        {"N", OptionType::Spin, "2", 2, 5, {}}},
        DeclarationCase{"ComboWithoutDefaultStartsAtFirstVar",
                        "option name C type combo var x var y",
                        {"C", OptionType::Combo, "x", 0, 0, {"x", "y"}}}),
    [](const auto& info) { return info.param.name; });

struct MalformedCase {
    const char* name;
    std::string line;
    // The reason is compared verbatim, so a changed message fails its case.
    std::string problem;
};
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}
class MalformedDeclaration : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDeclaration, IsRefusedWithAReason) {
    const auto result = parseOptionLine(GetParam().line);
    // Asserting first stops the test when a line is accepted, instead of letting std::get throw
    // bad_variant_access.
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), GetParam().problem);
}

// An overflowing max such as 99999999999999999999 is refused with the same reason as the non-whole
// "1e3". A line starting "optional" is not taken as "option".
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDeclaration,
    ::testing::Values(
        MalformedCase{"NoName", "option name type spin min 1 max 2", "option without a name"},
        MalformedCase{"NoType", "option name Hash", "option without a type"},
        MalformedCase{"NoTypeWord", "option name Hash type", "option without a type"},
        MalformedCase{"UnknownType", "option name X type slider", "unknown option type \"slider\""},
        MalformedCase{"SpinWithoutMax", "option name X type spin default 1 min 0",
                      "spin without min and max"},
        MalformedCase{"SpinMinAboveMax", "option name X type spin min 5 max 1", "spin with min above max"},
        MalformedCase{"SpinDefaultOutside", "option name X type spin default 9 min 0 max 5",
                      "default: 0〜5 の範囲の外です"},
        MalformedCase{"SpinNumberNotWhole", "option name X type spin min 0 max 1e3",
                      "max is not a whole number"},
        MalformedCase{"SpinHugeNumber", "option name X type spin min 0 max 99999999999999999999",
                      "max is not a whole number"},
        MalformedCase{"CheckDefaultNotBool", "option name X type check default yes",
                      "default: true か false ではありません"},
        MalformedCase{"ComboWithoutVar", "option name X type combo default a", "combo without var"},
        MalformedCase{"ComboDefaultNotAVar", "option name X type combo default c var a var b",
                      "default: 選択肢のどれでもありません"},
        MalformedCase{"StrayWordAfterTheType", "option name X type check step 1", "unexpected word \"step\""},
        MalformedCase{"NotAnOption", "optional name X type check", "not \"option name ...\""}),
    [](const auto& info) { return info.param.name; });

// ---- Values ------------------------------------------------------------------------------------

TEST(OptionValue, IsCheckedAgainstItsDeclaration) {
    const UsiOption spin = parsed("option name Skill Level type spin default 20 min -20 max 20");
    const UsiOption check = parsed("option name Ponder type check default false");
    const UsiOption combo = parsed("option name Protocol type combo default usi var uci var usi");
    const UsiOption text = parsed("option name Path type string default <empty>");
    // Holds a reference to one of the four declarations above, which outlive the rows in this
    // scope.
    struct Row {
        const UsiOption& option;
        std::string value;
        // std::nullopt means the value is admitted; otherwise it is the exact reason given.
        std::optional<std::string> problem;
    };
    // Spin accepts -20 and refuses 21 against its range of -20 to 20, and refuses "5.5" and "" as
    // non-integers. Check accepts only lowercase "true" or "false", and combo only a declared
    // choice. A string may be empty or hold blanks and slashes, but a line break is refused, since
    // "a\nisready" would add a second command line to the setoption.
    const Row rows[] = {
        {spin, "-20", std::nullopt},
        {spin, "21", "-20〜20 の範囲の外です"},
        {spin, "5.5", "整数ではありません"},
        {spin, "", "整数ではありません"},
        {check, "true", std::nullopt},
        {check, "TRUE", "true か false ではありません"},
        {combo, "uci", std::nullopt},
        {combo, "xboard", "選択肢のどれでもありません"},
        {text, "", std::nullopt},
        {text, "a b/c", std::nullopt},
        {text, "a\nisready", "値に改行は使えません"},
        {text, "a\r", "値に改行は使えません"},
    };
    // Streaming the value labels which row failed.
    for (const Row& row : rows)
        EXPECT_EQ(optionValueProblem(row.option, row.value), row.problem) << row.value;
}

TEST(OptionValue, SetoptionLines) {
    // A button gets no value part, and an empty string value is written as the same <empty> mark
    // that declarations use.
    EXPECT_EQ(setoptionLine(parsed("option name Skill Level type spin default 1 min 0 max 9"), "3"),
              "setoption name Skill Level value 3");
    EXPECT_EQ(setoptionLine(parsed("option name Clear Hash type button"), ""), "setoption name Clear Hash");
    EXPECT_EQ(setoptionLine(parsed("option name Log type string default x"), ""),
              "setoption name Log value <empty>");
}

// ---- 棋力 ------------------------------------------------------------------------------------

const std::vector<UsiOption> FAIRY = {
    parsed("option name Skill Level type spin default 20 min -20 max 20"),
    parsed("option name UCI_LimitStrength type check default false"),
    parsed("option name UCI_Elo type spin default 1350 min 1350 max 2850"),
};
// Copies of UCI_LimitStrength and UCI_Elo without Skill Level, so the level must use the Elo pair.
const std::vector<UsiOption> ELO_ONLY = {FAIRY[1], FAIRY[2]};
// A depth-limit option whose range of 4 to 10 is narrow enough to show the mapping clamped at its
// min.
const std::vector<UsiOption> GPS = {parsed("option name LimitDepth type spin default 10 min 4 max 10")};
const std::vector<UsiOption> DEPTH = {parsed("option name DepthLimit type spin default 0 min 0 max 1000")};
const std::vector<UsiOption> NODES = {parsed("option name NodesLimit type spin default 0 min 0 max 500")};

TEST(Strength, LevelsMapOntoTheFirstStrengthOptionDeclared) {
    using V = std::vector<OptionValue>;
    // The full-strength level sends nothing. FAIRY uses only Skill Level, its first strength
    // option: level 1 gives 10 and level 4 gives the min, -20. For the Elo pair, level 2 gives
    // 2100, the middle of 1350 to 2850, and level 4 gives 1350, each with UCI_LimitStrength set to
    // true. LimitDepth gives 8 at level 1 and its min 4 at level 4. A Hash option alone offers no
    // strength and gives nothing.
    EXPECT_EQ(strengthValues(FAIRY, STRENGTH_FULL), V{});
    EXPECT_EQ(strengthValues(FAIRY, 1), (V{{"Skill Level", "10"}}));
    EXPECT_EQ(strengthValues(FAIRY, 4), (V{{"Skill Level", "-20"}}));
    EXPECT_EQ(strengthValues(ELO_ONLY, 2), (V{{"UCI_LimitStrength", "true"}, {"UCI_Elo", "2100"}}));
    EXPECT_EQ(strengthValues(ELO_ONLY, 4), (V{{"UCI_LimitStrength", "true"}, {"UCI_Elo", "1350"}}));
    EXPECT_EQ(strengthValues(GPS, 1), (V{{"LimitDepth", "8"}}));
    EXPECT_EQ(strengthValues(GPS, 4), (V{{"LimitDepth", "4"}}));
    EXPECT_EQ(strengthValues(DEPTH, 3), (V{{"DepthLimit", "2"}}));
    EXPECT_EQ(strengthValues(NODES, 1), (V{{"NodesLimit", "500"}})); // kept inside the declared range
    EXPECT_EQ(strengthValues({parsed("option name Hash type spin default 16 min 1 max 1024")}, 2), V{});
    EXPECT_FALSE(offersStrength({}));
    EXPECT_TRUE(offersStrength(GPS));
}

// ---- What the handshake sends ------------------------------------------------------------------

TEST(HandshakeOptions, SendsAdmittedValuesAndDropsTheRestWithANote) {
    // Adds a button and a spin to FAIRY so that a valueless option and a range check both appear
    // among the chosen values.
    std::vector<UsiOption> declared = FAIRY;
    declared.push_back(parsed("option name Clear Hash type button"));
    declared.push_back(parsed("option name Threads type spin default 1 min 1 max 512"));
    const HandshakeOptions result = handshakeOptions(
        declared,
        {{"Threads", "2"}, {"Clear Hash", ""}, {"Gone", "1"}, {"Threads", "9999"}, {"Skill Level", "3"}},
        STRENGTH_FULL);
    // Lines follow the order of the chosen list. The first Threads value is sent and the repeated
    // 9999 is dropped with its own note. Clear Hash goes without a value. Skill Level 3 is sent
    // because the full level sets no strength option.
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"setoption name Threads value 2", "setoption name Clear Hash",
                                        "setoption name Skill Level value 3"}));
    // Each dropped value gives one note: "Gone" is not declared, and 9999 lies outside 1 to 512.
    EXPECT_EQ(result.notes,
              (std::vector<std::string>{
                  "エンジンが宣言していないオプション \"Gone\" は送りません",
                  "オプション \"Threads\" の値 \"9999\" は送りません（1〜512 の範囲の外です）"}));
}

// fairy-stockfish declares its variants and protocols; a chess variant chosen there would break
// every later game.
TEST(HandshakeOptions, OptionsAShogiGameDependsOnAreNeverSent) {
    // All four declared names are ones the program sets itself, apart from Threads.
    const std::vector<UsiOption> declared = {
        parsed("option name UCI_Variant type combo default shogi var chess var shogi var xiangqi"),
        parsed("option name Protocol type combo default usi var uci var usi var xboard"),
        parsed("option name USI_Ponder type check default false"),
        parsed("option name USI_Hash type spin default 16 min 1 max 1024"),
        parsed("option name Threads type spin default 1 min 1 max 512")};
    const HandshakeOptions result = handshakeOptions(
        declared, {{"UCI_Variant", "chess"}, {"Protocol", "uci"}, {"USI_Hash", "64"}, {"Threads", "2"}},
        STRENGTH_FULL);
    // Only Threads survives. UCI_Variant, Protocol and USI_Hash were chosen and each gives a note,
    // which makes three. USI_Ponder was not chosen, so it gives none.
    EXPECT_EQ(result.lines, std::vector<std::string>{"setoption name Threads value 2"});
    EXPECT_EQ(result.notes.size(), 3u);
    for (const char* name : {"UCI_Variant", "Protocol", "USI_Ponder", "USI_Hash"})
        EXPECT_TRUE(setByTheProgram(name)) << name;
    EXPECT_FALSE(setByTheProgram("Threads"));
}

TEST(HandshakeOptions, TheLevelReplacesAChosenValueOfTheSameOption) {
    // Level 4 replaces the chosen Skill Level 3 with -20, and the replaced value gets no note.
    const HandshakeOptions result = handshakeOptions(FAIRY, {{"Skill Level", "3"}}, 4);
    EXPECT_EQ(result.lines, std::vector<std::string>{"setoption name Skill Level value -20"});
    EXPECT_TRUE(result.notes.empty());
}

// ---- Config/Engines.INI ------------------------------------------------------------------------

TEST(EngineProfiles, RoundTripKeepsEveryFieldAndUnknownKeys) {
    // CRLF lines, a blank line between sections, and a path that itself holds brackets. "name=x=y"
    // splits at the first '=', and "Path value a value b" splits at the first " value ". The
    // unknown key time-fields is kept in otherKeys, and the declared= lines are stored so
    // declaredOptions can rebuild two options.
    const std::string text = "[/usr/games/fairy-stockfish]\r\n"
                             "name=Fairy-Stockfish 11.1 LB 64\r\n"
                             "author=Fabian Fichter\r\n"
                             "strength=2\r\n"
                             "setoption=Skill Level value 5\r\n"
                             "setoption=Clear Hash\r\n"
                             "setoption=Path value a value b\r\n"
                             "time-fields=swapped\r\n"
                             "declared=option name Skill Level type spin default 20 min -20 max 20\r\n"
                             "declared=option name Clear Hash type button\r\n"
                             "\r\n"
                             "[/opt/engine [new]]\r\n"
                             "name=x=y\r\n";
    const EngineProfiles read = parseEngineProfiles(text, "Engines.INI");
    EXPECT_TRUE(read.problems.empty()) << ::testing::PrintToString(read.problems);
    ASSERT_EQ(read.profiles.size(), 2u);
    const EngineProfile& fairy = read.profiles[0];
    EXPECT_EQ(fairy.name, "Fairy-Stockfish 11.1 LB 64");
    EXPECT_EQ(fairy.strength, 2);
    EXPECT_EQ(fairy.chosen,
              (std::vector<OptionValue>{{"Skill Level", "5"}, {"Clear Hash", ""}, {"Path", "a value b"}}));
    EXPECT_EQ(fairy.otherKeys, (std::vector<OptionValue>{{"time-fields", "swapped"}}));
    EXPECT_EQ(fairy.declaredOptions().size(), 2u);
    EXPECT_EQ(read.profiles[1].path, "/opt/engine [new]");
    EXPECT_EQ(read.profiles[1].name, "x=y");

    std::string written;
    // Each written line gets CRLF appended, so equality with the input requires the blank
    // separator to come back as an empty line and every key to keep its place.
    for (const std::string& line : engineProfileLines(read)) written += line + "\r\n";
    std::string expected = text;
    EXPECT_EQ(written, expected);
}

TEST(EngineProfiles, UnreadableLinesAreNotedAndSkipped) {
    const EngineProfiles read =
        parseEngineProfiles("name=orphan\n[/e]\nno equals sign\nstrength=7\nname=E\n", "Engines.INI");
    EXPECT_EQ(read.problems,
              (std::vector<std::string>{"Engines.INI の 1 行目: 最初の [エンジンのパス] より前にあります",
                                        "Engines.INI の 3 行目: key=value の形ではありません",
                                        "Engines.INI の 4 行目: strength が 0〜4 ではありません"}));
    ASSERT_EQ(read.profiles.size(), 1u);
    EXPECT_EQ(read.profiles[0].name, "E");
    // The refused strength leaves the profile at STRENGTH_FULL.
    EXPECT_EQ(read.profiles[0].strength, STRENGTH_FULL);
}

// ---- Info lines --------------------------------------------------------------------------------

TEST(InfoLine, ReadsTheFieldsAPlayerSees) {
    // multipv and tbhits are read past without being checked; pv takes every word after it.
    const auto info = parseInfoLine("info depth 5 seldepth 7 multipv 1 score cp -254 upperbound nodes 761 "
                                    "nps 38050 tbhits 0 time 20 pv 3a3b 7i7h");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->depth, 5);
    EXPECT_EQ(info->seldepth, 7);
    EXPECT_EQ(info->nodes, 761);
    EXPECT_EQ(info->nps, 38050);
    EXPECT_EQ(info->timeMs, 20);
    // Built from a default Score so the whole score is compared; the default kind must therefore
    // be the one "cp" gives.
    Score score;
    score.value = -254;
    score.upperBound = true;
    EXPECT_EQ(info->score, score);
    EXPECT_EQ(info->pv, (std::vector<std::string>{"3a3b", "7i7h"}));
}

TEST(InfoLine, MateScoresStringsAndDamagedFields) {
    // "mate -3" gives value -3 and mateSign -1; "mate +" with no number still gives sign 1.
    const auto mate = parseInfoLine("info score mate -3 pv 5a4b");
    ASSERT_TRUE(mate && mate->score);
    EXPECT_EQ(mate->score->kind, Score::Kind::Mate);
    EXPECT_EQ(mate->score->value, -3);
    EXPECT_EQ(mate->score->mateSign, -1);
    EXPECT_EQ(parseInfoLine("info score mate +")->score->mateSign, 1);
    // "string" takes the rest of the line as text, so "depth 99" and "pv" after it are not read as
    // fields.
    const auto text = parseInfoLine("info depth 3 string depth 99 pv is not a move");
    EXPECT_EQ(text->depth, 3);
    EXPECT_EQ(text->text, "depth 99 pv is not a move");
    EXPECT_TRUE(text->pv.empty());
    // An unreadable depth leaves depth empty without stopping the parse. currmove and its move are
    // passed over, and "score cp" with no number leaves no score.
    const auto damaged = parseInfoLine("info depth x nodes 12 currmove 7g7f score cp");
    EXPECT_FALSE(damaged->depth);
    EXPECT_EQ(damaged->nodes, 12);
    EXPECT_FALSE(damaged->score);
    // The first word must be exactly "info"; any other line gives no result.
    EXPECT_FALSE(parseInfoLine("infodepth 3"));
    EXPECT_FALSE(parseInfoLine("bestmove 7g7f"));
}

} // namespace
