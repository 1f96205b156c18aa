// usi-replay: one position command in, a verdict per move and the position reached out.

#include "tools/usi-replay/UsiReplay.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kesuramo;

namespace {

// Board part of the even start in SFEN, used to build both commands and expected output.
constexpr const char* START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL";

struct ReplayCase {
    const char* name;
    std::string input;
    std::string out;
};

// gtest shows a case by its name rather than its bytes.
void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

class Replay : public ::testing::TestWithParam<ReplayCase> {};

// exitStatus 0 means the command was read, even when a move in it turns out invalid; err is shown
// if not.
TEST_P(Replay, PrintsVerdictsAndThePositionReached) {
    const ReplayCase& c = GetParam();
    const ReplayOutcome outcome = replayPositionCommand(c.input);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.out);
}

// Each replayed move prints its number, the move and a verdict, then one sfen line with the
// position reached; in these cases 0 follows a quiet move, 1 a check, 2 a mate, 3 leaving a check
// and 4 a second pawn, and replay stops after a game-ending move. An invalid move prints invalid
// and the sfen shows the position before it with the move number unchanged.
INSTANTIATE_TEST_SUITE_P(
    Commands, Replay,
    ::testing::Values(
        ReplayCase{"StartposWithoutMoves", "position startpos\n", std::string("sfen ") + START + " b - 1\n"},
        ReplayCase{
            "SfenOfTheStartWithMoves", std::string("position sfen ") + START + " b - 1 moves 7g7f 3c3d\r\n",
            "1 7g7f 0\n2 3c3d 0\nsfen lnsgkgsnl/1r5b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b - 3\n"},
        ReplayCase{"CaptureAndPromotion", "position startpos moves 7g7f 3c3d 8h2b+ 3a2b 1g1f 5a4b 1f1e",
                   "1 7g7f 0\n2 3c3d 0\n3 8h2b+ 0\n4 3a2b 0\n5 1g1f 0\n6 5a4b 0\n7 1f1e 0\n"
                   "sfen lnsg1g1nl/1r3k1s1/pppppp1pp/6p2/8P/2P6/PP1PPPPP1/7R1/LNSGKGSNL w Bb 8\n"},
        ReplayCase{"SecondPawnOnAFileEndsTheGame",
                   "position startpos moves 7g7f 3c3d 7f7e 3d3e 7e7d 7c7d 2g2f P*3d 1g1f",
                   "1 7g7f 0\n2 3c3d 0\n3 7f7e 0\n4 3d3e 0\n5 7e7d 0\n6 7c7d 0\n7 2g2f 0\n8 P*3d 4\n"
                   "sfen lnsgkgsnl/1r5b1/pp1ppp1pp/2p3p2/6p2/7P1/PP1PPPP1P/1B5R1/LNSGKGSNL b - 9\n"},
        ReplayCase{"CheckIgnoredEndsTheGame", "position startpos moves 7g7f 3c3d 5i6h 2b7g+ 1g1f",
                   "1 7g7f 0\n2 3c3d 0\n3 5i6h 0\n4 2b7g+ 1\n5 1g1f 3\n"
                   "sfen lnsgkgsnl/1r7/pppppp1pp/6p2/9/2P5P/PP+bPPPPP1/1B1K3R1/LNSG1GSNL w - 6\n"},
        ReplayCase{"InvalidMoveStopsBeforeIt", "position startpos moves 7g7f 3c3d 7f7e+ 1c1d",
                   "1 7g7f 0\n2 3c3d 0\n3 7f7e+ invalid\n"
                   "sfen lnsgkgsnl/1r5b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b - 3\n"},
        ReplayCase{"PieceThatCannotGoThere", "position startpos moves 2h2c",
                   "1 2h2c invalid\nsfen " + std::string(START) + " b - 1\n"},
        ReplayCase{
            "PawnMustPromoteOnTheLastRank",
            "position startpos moves 2g2f 2c2d 2f2e 2d2e 2h2e 1c1d P*2c 1d1e 2c2b 1e1f 2b2a",
            "1 2g2f 0\n2 2c2d 0\n3 2f2e 0\n4 2d2e 0\n5 2h2e 0\n6 1c1d 0\n7 P*2c 0\n8 1d1e 0\n9 2c2b 0\n"
            "10 1e1f 0\n11 2b2a invalid\n"
            "sfen lnsgkgsnl/1r5P1/ppppppp2/9/7R1/8p/PPPPPPP1P/1B7/LNSGKGSNL b Bp 11\n"},
        ReplayCase{"FewerThanFortyPieces", "position sfen 4k4/9/9/9/9/9/9/9/4K4 b G 1 moves G*5b",
                   "1 G*5b 1\nsfen 4k4/4G4/9/9/9/9/9/9/4K4 w - 2\n"},
        ReplayCase{"MateProblemWithoutTheAttackersKing",
                   "position sfen 4k4/9/4P4/9/9/9/9/9/9 b G 1 moves G*5b",
                   "1 G*5b 2\nsfen 4k4/4G4/4P4/9/9/9/9/9/9 w - 2\n"},
        ReplayCase{"NotationErrorIsAnInvalidMove", "position startpos moves 7g7f 3c3dx",
                   "1 7g7f 0\n2 3c3dx invalid\n"
                   "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL w - 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused command gives exitStatus 2, nothing on out and a single line on err starting with the
// tool's prefix: an empty or non-position input, a second line, moves without the moves word, a
// board of the wrong shape, an unknown side letter or piece, a promoted king, or more pawns than a
// set holds.
TEST(Replay, RefusesAnythingButOnePositionCommandOfAPosition) {
    for (const char* input :
         {"", "\n", "go\n", "position startpos\nposition startpos\n", "position startpos 7g7f\n",
          "position sfen 9/9/9/9/4k4/9/9/9/4K4/9 b - 1\n", "position startpos moves 7g7f\nquit\n",
          "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL x - 1\n",
          "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL/9 b - 1\n",
          "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSN b L 1\n",
          "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b P 1\n",
          "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSG+KGSNL b - 1\n",
          "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGXGSNL b - 1\n",
          "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL1 b - 1\n"}) {
        const ReplayOutcome outcome = replayPositionCommand(input);
        EXPECT_EQ(outcome.exitStatus, 2) << input;
        EXPECT_EQ(outcome.out, "") << input;
        EXPECT_NE(outcome.err.find("usi-replay: "), std::string::npos);
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line";
    }
}

// The last line of a move and the position after it.
std::string lastMoveAndPosition(const std::string& out) {
    const size_t sfen = out.rfind("sfen ");
    const size_t move = out.rfind('\n', sfen - 2);
    return out.substr(move == std::string::npos ? 0 : move + 1);
}

// The reached sfen loses its move number and gets 1, so replaying from it must give the same
// board, hands and side to move as replaying the whole game, compared without the move count.
TEST(Replay, StartsFromAnyPositionWithAllPieces) {
    const std::string opening = "7g7f 3c3d 8h2b+ 3a2b";
    const ReplayOutcome first = replayPositionCommand("position startpos moves " + opening);
    const std::string reached = first.out.substr(first.out.rfind("sfen ") + 5);
    const std::string board = reached.substr(0, reached.rfind(' '));
    const ReplayOutcome fromThere = replayPositionCommand("position sfen " + board + " 1 moves B*5e 5a4b");
    const ReplayOutcome whole = replayPositionCommand("position startpos moves " + opening + " B*5e 5a4b");
    ASSERT_EQ(fromThere.exitStatus, 0) << fromThere.err;
    EXPECT_EQ(fromThere.out.substr(0, fromThere.out.find('\n')), "1 B*5e 0");
    // The same position, the move count aside.
    const std::string wholeEnd = whole.out.substr(whole.out.rfind("sfen "));
    const std::string fromThereEnd = fromThere.out.substr(fromThere.out.rfind("sfen "));
    EXPECT_EQ(fromThereEnd.substr(0, fromThereEnd.rfind(' ')), wholeEnd.substr(0, wholeEnd.rfind(' ')));
}

// moves is the number of the move that ends the game, so the output holds moves plus one lines.
struct EndingCase {
    const char* name;
    std::string command;
    int moves; // the move that ends the game, the last one replayed
    std::string lastLines;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

// Both kings step forward and back, four plies ending where they began; three rounds make the
// start position recur for the fourth time on move 12, and the added 7g7f is never replayed.
const std::string SHUFFLE = " 5i5h 5a5b 5h5i 5b5a";
// Sente's rook on 9b checks gote's king on 1a on rank 1, then on rank 2; everything else in sente's hand.
const std::string ROOK_CHECKS = "position sfen 8k/R8/9/9/9/9/9/9/4K4 b R2B4G4S4N4L18P 1 moves";
// The rook checks the king on rank 1 from 9a, then on rank 2 from 9b, while the king steps between
// 1a and 1b; each round returns to the start, and after three the repetition is judged as
// perpetual check by sente, the trailing 9b9a never played.
const std::string ROOK_ROUND = " 9b9a 1a1b 9a9b 1b1a";
// The same turned round: gote's rook checks sente's king.
const std::string TURNED_ROOK_CHECKS = "position sfen 4k4/9/9/9/9/9/9/8r/K8 w r2b4g4s4n4l18p 1 moves";
const std::string TURNED_ROOK_ROUND = " 1h1i 9i9h 1i1h 9h9i";

class ReplayEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ReplayEnding, TheMoveThatEndsTheGameSaysHowAndNothingFollows) {
    const EndingCase& c = GetParam();
    const ReplayOutcome outcome = replayPositionCommand(c.command);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_EQ(lastMoveAndPosition(outcome.out), c.lastLines);
    // One line per move plus the sfen line, so no move after the ending one is printed.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), c.moves + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Repetitions, ReplayEnding,
    ::testing::Values(
        EndingCase{"Sennichite", "position startpos moves" + SHUFFLE + SHUFFLE + SHUFFLE + " 7g7f", 12,
                   "12 5b5a 0 sennichite\nsfen " + std::string(START) + " b - 13\n"},
        EndingCase{"PerpetualCheckBySente", ROOK_CHECKS + ROOK_ROUND + ROOK_ROUND + ROOK_ROUND + " 9b9a", 12,
                   "12 1b1a 0 perpetual-check sente\nsfen 8k/R8/9/9/9/9/9/9/4K4 b R2B4G4S4N4L18P 13\n"},
        EndingCase{"PerpetualCheckByGote",
                   TURNED_ROOK_CHECKS + TURNED_ROOK_ROUND + TURNED_ROOK_ROUND + TURNED_ROOK_ROUND, 12,
                   "12 9h9i 0 perpetual-check gote\nsfen 4k4/9/9/9/9/9/9/8r/K8 w r2b4g4s4n4l18p 13\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads one command per non-empty line from the fixtures folder; a missing file yields an empty
// vector, which the size assertions then catch.
std::vector<std::string> fixtureLines(const std::string& name) {
    std::ifstream file(std::string(KESURAMO_REFEREE_FIXTURES) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// fairy-stockfish, offered the fourth repetition after both kings stepped forward and back three
// times, takes it as gote: that move ends the game as 千日手; one move earlier nothing ends.
TEST(Replay, RealEngineTakesTheRepetition) {
    const std::vector<std::string> games = fixtureLines("fairy-stockfish-sennichite.usi");
    ASSERT_GE(games.size(), 5u);
    for (const std::string& game : games) {
        SCOPED_TRACE(game);
        const ReplayOutcome whole = replayPositionCommand(game);
        ASSERT_EQ(whole.exitStatus, 0) << whole.err;
        const std::string lastMove = game.substr(game.rfind(' ') + 1);
        // A command "position startpos moves m1 ... mn" holds n plus two spaces, so this is the
        // move count for that form.
        const size_t moves = size_t(std::count(game.begin(), game.end(), ' ')) - 2;
        const std::string last = lastMoveAndPosition(whole.out);
        EXPECT_EQ(last.substr(0, last.find('\n')), std::to_string(moves) + " " + lastMove + " 0 sennichite");
        EXPECT_EQ(size_t(std::count(whole.out.begin(), whole.out.end(), '\n')), moves + 1);
        // Without its last move the same game must not yet end in repetition.
        const ReplayOutcome before = replayPositionCommand(game.substr(0, game.rfind(' ')));
        EXPECT_EQ(before.out.find("sennichite"), std::string::npos) << "the third time goes on";
    }
}

// 512 quiet moves without a fourth repetition: the 512th ends the game as 持将棋, the 511th does not.
TEST(Replay, TheLongestGameEndsOnItsLastMove) {
    const std::vector<std::string> games = fixtureLines("quiet-512-moves.usi");
    ASSERT_EQ(games.size(), 1u);
    const ReplayOutcome outcome = replayPositionCommand(games[0]);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    const std::string last = lastMoveAndPosition(outcome.out);
    // The 512th move is judged max-moves, printed once, with 513 lines in all and no repetition.
    EXPECT_TRUE(last.starts_with("512 ") && last.find(" 0 max-moves\nsfen ") != std::string::npos) << last;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 513);
    EXPECT_EQ(outcome.out.find("max-moves"), outcome.out.rfind("max-moves"));
    EXPECT_EQ(outcome.out.find("sennichite"), std::string::npos);
}

TEST(Replay, RealEngineGameEndsInMateOnItsLastMove) {
    std::ifstream file(std::string(KESURAMO_REFEREE_FIXTURES) + "/fairy-stockfish-vs-gpsusi-1.usi");
    std::string command;
    std::getline(file, command);
    const ReplayOutcome outcome = replayPositionCommand(command);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    std::istringstream lines(outcome.out);
    int judged = 0;
    // Counts move lines until the sfen line; the verdict is the last character of each, 0 or 1
    // until the 98th, which must be mate.
    for (std::string line; std::getline(lines, line) && !line.starts_with("sfen");) {
        ++judged;
        const char verdict = line.back();
        EXPECT_TRUE(judged == 98 ? verdict == '2' : verdict == '0' || verdict == '1') << line;
    }
    EXPECT_EQ(judged, 98);
    EXPECT_TRUE(outcome.out.ends_with(
        "sfen lnkg5/2s1g4/p1ppp3p/7p1/7n1/P1P+B1PPl1/2KG1s1LP/1r+r3+bS1/1+p1P3NL b SNg5p 99\n"));
}

} // namespace
