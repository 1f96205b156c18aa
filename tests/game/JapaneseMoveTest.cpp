// Japanese notation of USI moves, read on a copy of the position.
#include "game/JapaneseMove.h"

#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using kesuramo::testing::evenStart;

namespace {

struct LineCase {
    const char* name;
    std::vector<std::string> usi;
    std::vector<std::string> japanese;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}
class JapaneseLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(JapaneseLine, FromTheStartPosition) {
    const Game game = evenStart();
    EXPECT_EQ(japaneseLine(game, GetParam().usi), GetParam().japanese);
}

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

TEST(JapaneseMoveText, WithoutMarkAndEveryPieceName) {
    JapaneseMove move;
    move.side = GOTE;
    move.to = {5, 5};
    move.kind = HISYA;
    move.wasPromoted = true;
    EXPECT_EQ(japaneseMoveText(move, false), "５五龍");
    EXPECT_EQ(japaneseMoveText(move), "△５五龍");
    const char* const plain[] = {"歩", "香", "桂", "銀", "金", "角", "飛", "玉"};
    const char* const turned[] = {"と", "成香", "成桂", "成銀", "金", "馬", "龍", "玉"};
    for (int kind = FU; kind <= GYOKU; ++kind) {
        EXPECT_EQ(pieceName(kind, false), plain[kind - 1]);
        EXPECT_EQ(pieceName(kind, true), turned[kind - 1]);
    }
}

} // namespace
