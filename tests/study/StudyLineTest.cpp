// Engine lines checked by the rules before anything shows them, and mate lines checked as mates.

#include "study/StudyLine.h"
#include "game/Sfen.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kesuramo {
namespace {

// Splits on whitespace; empty text gives no words, which the NoMoves case expects to be reported
// as Empty.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

Position at(const std::string& sfen) {
    // Dereferences the position directly, so every SFEN given here must be readable.
    return *readSfen(sfen).position;
}

struct LineCase {
    const char* name;
    const char* sfen;
    const char* moves;
    bool mate; // checked as a mate line
    LineProblem problem;
    // Index of the first faulty move, or −1 when the fault is not in one move (a clean line, an
    // empty line, or a line that does not end in mate).
    int badMove;
};

class LineCheck : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCheck, FindsTheFirstFault) {
    const LineCase& c = GetParam();
    const Position position = at(c.sfen);
    // Mate cases go through checkMateLine, which also requires checks and a mate at the end.
    const CheckedLine line =
        c.mate ? checkMateLine(position, words(c.moves)) : checkLine(position, words(c.moves));
    EXPECT_EQ(line.problem, c.problem) << lineProblemText(line);
    EXPECT_EQ(line.badMove, c.badMove);
    // A clean line keeps every move it was given.
    if (c.problem == LineProblem::None) {
        EXPECT_EQ(line.moves.size(), words(c.moves).size());
    }
}

const char* const START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
const char* const ONE_MOVE_MATE = "4k4/9/4P4/9/9/9/9/9/4K4 b G 1";   // G*5b
const char* const THREE_MOVE_MATE = "8k/9/8P/9/9/9/9/9/4K4 b RS 1";  // R*1b 1a2a S*3b
const char* const PAWN_DROP_MATE = "k8/2S6/1G7/9/9/9/9/9/4K4 b P 1"; // P*9b would be 打ち歩詰め

// In BlockedPath the bishop's way from 8h to 1a passes 2b, where gote's bishop still stands, so
// move 2 fails; in MoveOfTheWrongSide 3c3d is gote's move with sente to move. QuietMoveInAMate
// fails at move 0 because a gold on 5c is two squares from the king on 5a and gives no check; G*4b
// in ChecksThatDoNotMate does check (5a is diagonally forward of 4b) but the king can escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCheck,
    ::testing::Values(
        LineCase{"LegalLine", START, "7g7f 3c3d 8h2b+ 3a2b", false, LineProblem::None, -1},
        LineCase{"WordThatIsNoMove", START, "7g7f hello", false, LineProblem::Unreadable, 1},
        LineCase{"MoveOfTheWrongSide", START, "3c3d", false, LineProblem::Illegal, 0},
        LineCase{"BlockedPath", START, "7g7f 3c3d 8h1a", false, LineProblem::Illegal, 2},
        LineCase{"NoMoves", START, "", false, LineProblem::Empty, -1},
        LineCase{"PawnDropMateIsIllegal", PAWN_DROP_MATE, "P*9b", true, LineProblem::Illegal, 0},
        LineCase{"OneMoveMate", ONE_MOVE_MATE, "G*5b", true, LineProblem::None, -1},
        LineCase{"ThreeMoveMate", THREE_MOVE_MATE, "R*1b 1a2a S*3b", true, LineProblem::None, -1},
        LineCase{"QuietMoveInAMate", "4k4/9/9/9/9/9/9/9/4K4 b 2G 1", "G*5c 5a4a G*4b", true,
                 LineProblem::NotCheck, 0},
        LineCase{"LineStopsShortOfMate", THREE_MOVE_MATE, "R*1b 1a2a", true, LineProblem::NotMate, -1},
        LineCase{"ChecksThatDoNotMate", ONE_MOVE_MATE, "G*4b", true, LineProblem::NotMate, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineCheck, WritesTheLineInJapanese) {
    const CheckedLine line = checkLine(at(START), words("7g7f 3c3d 8h2b+ 3a2b"));
    // The recapture on 2b is written 同 followed by a full-width space, as the move before landed
    // on the same square.
    EXPECT_EQ(line.japanese, (std::vector<std::string>{"▲７六歩", "△３四歩", "▲２二角成", "△同　銀"}));
}

} // namespace
} // namespace kesuramo
