// Japanese notation of USI moves, read on a copy of the position; and moves as KI2 writes them,
// told apart from the other pieces that could go, written and read on a Position.
#include "game/JapaneseMove.h"

#include "game/Notation.h"
#include "game/Sfen.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using kesuramo::testing::evenStart;

namespace {

// Moves written in USI from the even start, and the Japanese texts japaneseLine must give for
// them; the second list is shorter where reading stops.
struct LineCase {
    const char* name;
    std::vector<std::string> usi;
    std::vector<std::string> japanese;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}
class JapaneseLine : public ::testing::TestWithParam<LineCase> {};

// The game is const, so japaneseLine must read the moves without changing the game it is given.
TEST_P(JapaneseLine, FromTheStartPosition) {
    const Game game = evenStart();
    EXPECT_EQ(japaneseLine(game, GetParam().usi), GetParam().japanese);
}

// The last four cases stop early: a repeated 7g7f whose origin is now empty, a pawn drop with no
// pawn in hand, a promoting gold, and a bishop taking the king; each keeps only the texts of the
// moves before the refused one.
INSTANTIATE_TEST_SUITE_P(
    Cases, JapaneseLine,
    ::testing::Values(
        LineCase{"SameSquarePromotionAndDrop",
                 {"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"},
                 {"▲７六歩", "△３四歩", "▲２二角成", "△同銀", "▲４五角打"}},
        LineCase{"PromotionDeclinedInTheZone",
                 {"2g2f", "8c8d", "2f2e", "8d8e", "2e2d", "8e8f", "2d2c"},
                 {"▲２六歩", "△８四歩", "▲２五歩", "△８五歩", "▲２四歩", "△８六歩", "▲２三歩不成"}},
        LineCase{"PromotedPieceMovesUnderItsOwnName",
                 {"7g7f", "3c3d", "8h2b+", "4a3b", "2b1a"},
                 {"▲７六歩", "△３四歩", "▲２二角成", "△３二金", "▲１一馬"}},
        LineCase{"GoteCapturesAndPromotes",
                 {"2g2f", "8c8d", "2f2e", "8d8e", "2e2d", "8e8f", "1g1f", "8f8g+"},
                 {"▲２六歩", "△８四歩", "▲２五歩", "△８五歩", "▲２四歩", "△８六歩", "▲１六歩", "△８七歩成"}},
        LineCase{"StopsAtTheFirstMoveThatDoesNotRead", {"7g7f", "7g7f", "3c3d"}, {"▲７六歩"}},
        LineCase{"DropOfAPieceNotInHandStops", {"P*5e"}, {}},
        LineCase{"PromotionOfAGoldStops", {"6i5h+"}, {}},
        LineCase{"CaptureOfTheKingStops", {"7g7f", "3c3d", "8h5a"}, {"▲７六歩", "△３四歩"}}),
    [](const auto& info) { return info.param.name; });

// With an empty history lastDestination has nothing to give; after one history entry whose
// destination is 7f, a new line's first move to 7f is written as a same-square move.
TEST(JapaneseLine, TheFirstMoveIsSameSquareAfterTheGamesLastMove) {
    Game game = evenStart();
    EXPECT_EQ(lastDestination(game), std::nullopt);
    MoveUndo last; // only its destination is read
    last.positionUndo.move.toFile = 7;
    last.positionUndo.move.toRank = 6;
    game.history.push_back(last);
    EXPECT_EQ(lastDestination(game), (BoardSquare{7, 6}));
    EXPECT_EQ(japaneseLine(game, {"7g7f"}), std::vector<std::string>{"▲同歩"});
}

// A promoted rook for gote on 5e; the false argument leaves out the side mark that the default
// call puts in front.
TEST(JapaneseMoveText, WithoutMarkAndEveryPieceName) {
    JapaneseMove move;
    move.side = GOTE;
    move.to = {5, 5};
    move.kind = static_cast<int>(PieceKind::Rook);
    move.wasPromoted = true;
    EXPECT_EQ(japaneseMoveText(move, false), "５五龍");
    EXPECT_EQ(japaneseMoveText(move), "△５五龍");
    // The names are indexed by kind - 1 across the loop from Pawn to King, which fits the eight
    // entries only if Pawn is 1 and King is 8; gold and king have no promoted name and keep their
    // own.
    const char* const plain[] = {"歩", "香", "桂", "銀", "金", "角", "飛", "玉"};
    const char* const turned[] = {"と", "成香", "成桂", "成銀", "金", "馬", "龍", "玉"};
    for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::King); ++kind) {
        EXPECT_EQ(pieceName(kind, false), plain[kind - 1]);
        EXPECT_EQ(pieceName(kind, true), turned[kind - 1]);
    }
}

// A position from SFEN with USI moves played on it; the last of them is returned as `previous`.
Position played(const char* sfen, const std::vector<const char*>& moves, std::optional<Move>& previous) {
    // value() throws if the SFEN does not read, so a bad case fails at once instead of going on
    // with no position.
    Position position = readSfen(sfen).position.value();
    for (const char* usi : moves) {
        // previous is overwritten by each move, so it ends as the last one played, or stays empty
        // when moves is empty; each text must read as USI, since the reading is dereferenced
        // unchecked.
        previous = *readUsiMove(usi).move;
        position.make(*previous);
    }
    return position;
}

// Dereferences the reading without checking, so it is only for texts known to read.
Move usiMove(const char* text) {
    return *readUsiMove(text).move;
}

Move turnedMove(Move move) {
    // Turning round maps each coordinate n to 10 - n, so 7g, file 7 rank 7, becomes 3c; 0 stays 0,
    // so a drop's empty origin stays empty.
    const auto turn = [](uint8_t n) { return static_cast<uint8_t>(n ? 10 - n : 0); };
    move.fromFile = turn(move.fromFile), move.fromRank = turn(move.fromRank);
    move.toFile = turn(move.toFile), move.toRank = turn(move.toRank);
    return move;
}

constexpr const char* START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

struct KifuCase {
    const char* name;
    const char* sfen;
    // USI moves played before the tested one; the last of them is the move a same-square text
    // refers to.
    std::vector<const char*> before;
    const char* usi;
    // The KI2 text of the move, with the side mark in front.
    const char* text;
};
void PrintTo(const KifuCase& c, std::ostream* os) {
    *os << c.name;
}
class KifuMoveText : public ::testing::TestWithParam<KifuCase> {};

// Written as the case says, read back as the same move, and told apart the same way for gote in
// the position turned round.
TEST_P(KifuMoveText, WrittenReadAndTurned) {
    // The move must be legal, be written as the case's text, read back from that text as the same
    // move with no problem, and get the same distinction when the position and move are turned
    // round for gote.
    const KifuCase& c = GetParam();
    std::optional<Move> previous;
    const Position position = played(c.sfen, c.before, previous);
    const Move move = usiMove(c.usi);
    ASSERT_EQ(position.legality(move), MoveLegality::Legal);
    // A pointer to the previous move only when the case played one; otherwise null, and no
    // same-square text is possible.
    EXPECT_EQ(kifuMoveText(position, move, previous ? &*previous : nullptr), c.text);
    const KifuMoveReading reading = readKifuMove(position, c.text, previous ? &*previous : nullptr);
    EXPECT_EQ(reading.problem, KifuMoveProblem::None);
    EXPECT_EQ(reading.move, move);
    EXPECT_EQ(moveDistinction(kesuramo::testing::turned(position), turnedMove(move)),
              moveDistinction(position, move));
}

// Most cases put two or three of sente's pieces within reach of one square and give the words that
// tell the moving piece apart; SameSquare and GoteMark check gote's mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, KifuMoveText,
    ::testing::Values(
        KifuCase{"Plain", START, {}, "7g7f", "▲７六歩"},
        KifuCase{"SameSquare", START, {"7g7f", "3c3d", "8h2b+"}, "3a2b", "△同　銀"},
        KifuCase{"PromotedOnTheSameSquare", START, {"7g7f", "3c3d"}, "8h2b+", "▲２二角成"},
        KifuCase{"RightOfTwoGolds", START, {}, "4i5h", "▲５八金右"},
        KifuCase{"LeftOfTwoGolds", START, {}, "6i5h", "▲５八金左"},
        KifuCase{"StraightUp", "4k4/9/9/9/9/9/9/9/K2GGG3 b - 1", {}, "5i5h", "▲５八金直"},
        KifuCase{"LeftOfThree", "4k4/9/9/9/9/9/9/9/K2GGG3 b - 1", {}, "6i5h", "▲５八金左"},
        KifuCase{"Up", "4k4/9/9/9/9/9/9/5G3/K2G5 b - 1", {}, "6i5h", "▲５八金上"},
        KifuCase{"Sideways", "4k4/9/9/9/9/9/9/5G3/K2G5 b - 1", {}, "4h5h", "▲５八金寄"},
        KifuCase{"Back", "4k4/9/9/9/9/9/5S3/9/K2S5 b - 1", {}, "4g5h", "▲５八銀引"},
        KifuCase{"LeftAndUp", "4k4/9/9/9/9/9/3S5/9/K2S1S3 b - 1", {}, "6i5h", "▲５八銀左上"},
        KifuCase{"RightWithoutUp", "4k4/9/9/9/9/9/3S5/9/K2S1S3 b - 1", {}, "4i5h", "▲５八銀右"},
        KifuCase{"BackOfThree", "4k4/9/9/9/9/9/3S5/9/K2S1S3 b - 1", {}, "6g5h", "▲５八銀引"},
        KifuCase{"KnightFromTheRight", "4k4/9/9/9/9/9/9/9/K5N1N b - 1", {}, "1i2g", "▲２七桂右"},
        KifuCase{"DragonFromTheLeft", "4k4/1+R5+R1/9/9/9/9/9/9/K8 b - 1", {}, "8b5b", "▲５二龍左"},
        KifuCase{"DragonFromTheRight", "4k4/1+R5+R1/9/9/9/9/9/9/K8 b - 1", {}, "2b5b", "▲５二龍右"},
        // Of two dragons the one going straight up is named by where it stands, never 直.
        KifuCase{"DragonStraightUpStandsRight", "k8/9/3+R5/9/9/9/9/4+R4/K8 b - 1", {}, "5h5b", "▲５二龍右"},
        KifuCase{"DragonAsideStandsLeft", "k8/9/3+R5/9/9/9/9/4+R4/K8 b - 1", {}, "6c5b", "▲５二龍左"},
        KifuCase{"DropWhereABoardPieceCouldGo", "4k4/9/9/9/9/9/9/9/K2G5 b G 1", {}, "G*5h", "▲５八金打"},
        KifuCase{"BoardMoveBesideADrop", "4k4/9/9/9/9/9/9/9/K2G5 b G 1", {}, "6i5h", "▲５八金"},
        KifuCase{"DropAlone", "4k4/9/9/9/9/9/9/9/K2G5 b G 1", {}, "G*5e", "▲５五金"},
        KifuCase{"PromotionDeclined", "4k4/9/9/7P1/9/9/9/9/K8 b - 1", {}, "2d2c", "▲２三歩不成"},
        KifuCase{"Promotion", "4k4/9/9/7P1/9/9/9/9/K8 b - 1", {}, "2d2c+", "▲２三歩成"},
        // The pinned gold still counts, as the other readers of KI2 count it.
        KifuCase{"PinnedPieceCounts", "k3r4/9/9/9/9/9/9/4G4/4KG3 b - 1", {}, "4i4h", "▲４八金上"},
        KifuCase{"GoteMark", START, {"7g7f"}, "4a5b", "△５二金左"}),
    [](const auto& info) { return info.param.name; });

// Forms other writers use are read too; what does not name one move says why.
TEST(KifuMoveReading, OtherFormsAndProblems) {
    // Texts in other writers' forms and texts that do not name one move, each with the USI move it
    // should read as, or none, and the problem reported.
    const struct {
        const char* sfen;
        const char* text;
        std::optional<const char*> usi;
        KifuMoveProblem problem;
    } cases[] = {
        {START, "７六歩", "7g7f", KifuMoveProblem::None},
        {START, "☗76歩", "7g7f", KifuMoveProblem::None},
        {START, "▲ ７ 六　歩 ", "7g7f", KifuMoveProblem::None},
        {"4k4/9/9/9/9/9/9/5G3/K2G5 b - 1", "▲５八金行", "6i5h", KifuMoveProblem::None},
        {START, "▲７六歩(77)", "7g7f", KifuMoveProblem::None},
        // Writers that count only legal moves leave out what tells the pinned piece apart.
        {"k3r4/9/9/9/9/9/9/4G4/4KG3 b - 1", "▲４八金", "4i4h", KifuMoveProblem::None},
        {START, "△７六歩", std::nullopt, KifuMoveProblem::NotSideToMove},
        {START, "▲５八金", std::nullopt, KifuMoveProblem::Ambiguous},
        {START, "▲５五角", std::nullopt, KifuMoveProblem::NoSuchPiece},
        {START, "▲７六金(77)", std::nullopt, KifuMoveProblem::NoSuchPiece},
        {START, "▲同　歩", std::nullopt, KifuMoveProblem::NoPreviousMove},
        {START, "▲７六", std::nullopt, KifuMoveProblem::Unreadable},
        {START, "▲７六歩X", std::nullopt, KifuMoveProblem::Unreadable},
        {"4k4/9/9/9/9/9/9/9/K2G5 b G 1", "▲５八金右打", std::nullopt, KifuMoveProblem::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No previous move is given, so a same-square text has nothing to refer to and is refused
        // as NoPreviousMove.
        const KifuMoveReading reading = readKifuMove(readSfen(c.sfen).position.value(), c.text, nullptr);
        EXPECT_EQ(reading.problem, c.problem);
        // A reading with a problem must carry no move at all, and a reading without one must carry
        // exactly the expected move.
        EXPECT_EQ(reading.move, c.usi ? std::optional<Move>(usiMove(*c.usi)) : std::nullopt);
    }
}

} // namespace
