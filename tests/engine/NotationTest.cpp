#include "game/Notation.h"
#include "game/Setup.h"

#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using kesuramo::testing::evenStart;

namespace {

// Moves piece koma to a square without any rule, for building test positions.
void place(Game& game, int koma, int suji, int dan) {
    const Ichi from = game.KomaIchi[koma];
    if (from.Suji <= 9) game.Ban[from.Suji][from.Dan] = 0;
    game.Ban[suji][dan] = koma;
    game.KomaIchi[koma] = {uint8_t(suji), uint8_t(dan)};
}

void putInHand(Game& game, int koma, int side, int slot) {
    const Ichi from = game.KomaIchi[koma];
    if (from.Suji <= 9) game.Ban[from.Suji][from.Dan] = 0;
    const int kind = game.KomaShurui[koma];
    game.Mochigoma[side][kind][slot] = koma;
    game.KomaIchi[koma] = {uint8_t(10 + side), uint8_t(slot)};
    game.KomaTeban[koma] = side;
    game.KomaMoji[koma] = pieceLetter(static_cast<PieceKind>(kind), sideOf(side));
    game.KomaNari[koma] = kind == KIN ? '+' : '-';
}

} // namespace

TEST(BoardField, RunsOfEmptySquares) {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    Shokika(game);
    place(game, 20, 5, 9);
    place(game, 40, 1, 1); // only piece of rank 1 on file 1: "8k"
    place(game, 21, 9, 3); // only piece of rank 3 on file 9: "p8"
    CommandBan(game);
    EXPECT_EQ(game.SfenBan, "8k/9/p8/9/9/9/9/9/4K4");
}

TEST(HandsField, CountsAndOrder) {
    struct Case {
        const char* name;
        void (*fill)(Game&);
        const char* hands;
    };
    const Case cases[] = {
        {"both stands empty", [](Game&) {}, "-"},
        {"two pawns and a bishop for sente, a silver for gote",
         [](Game& g) {
             putInHand(g, 21, SENTE, 1);
             putInHand(g, 22, SENTE, 2);
             putInHand(g, 38, SENTE, 1);
             putInHand(g, 14, GOTE, 1);
         },
         "B2Ps"},
        {"eighteen pawns in gote's hand",
         [](Game& g) {
             for (int n = 1; n <= 18; ++n) putInHand(g, n <= 9 ? n : n + 11, GOTE, n);
         },
         "18p"},
        {"both rooks",
         [](Game& g) {
             putInHand(g, 39, SENTE, 1);
             putInHand(g, 19, GOTE, 1);
         },
         "Rr"},
    };
    for (const Case& c : cases) {
        Game game = evenStart();
        c.fill(game);
        CommandKomadai(game);
        EXPECT_EQ(game.SfenMochigoma, c.hands) << c.name;
    }
}

TEST(PositionLine, BothForms) {
    Game game = evenStart();
    const std::string start = "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
    EXPECT_EQ(positionLineWithoutMoves(game), start);
    EXPECT_EQ(positionLine(game), start + " moves");
    game.records.moveRecord = {"START", "7g7f", "3c3d", "8h2b+", "3a2b"};
    game.Tesuu = 3; // stepped back over the last recorded move
    EXPECT_EQ(positionLine(game), start + " moves 7g7f 3c3d 8h2b+");
}

TEST(MoveText, WrittenAndReadBack) {
    const struct {
        Move move;
        const char* text;
    } cases[] = {
        {{7, 7, 7, 6, 0, false}, "7g7f"},  {{8, 8, 2, 2, 0, true}, "8h2b+"},
        {{0, 0, 5, 5, FU, false}, "P*5e"}, {{0, 0, 1, 9, HISYA, false}, "R*1i"},
        {{9, 1, 1, 9, 0, false}, "9a1i"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usiText(c.move), c.text);
        const MoveReading read = readUsiMove(c.text);
        ASSERT_TRUE(read.move) << c.text << ": " << read.error;
        EXPECT_EQ(*read.move, c.move) << c.text;
    }
}

TEST(Bestmove, MoveAndPonder) {
    const struct {
        const char* line;
        const char* move;
        const char* ponder;
    } cases[] = {
        {"bestmove 7g7f", "7g7f", ""},
        {"bestmove 8h2b+", "8h2b+", ""},
        {"bestmove 7g7f ponder 3c3d", "7g7f", "3c3d"},
        {"bestmove P*5e ponder", "P*5e", ""},
        {"bestmove resign", "resign", ""},
        {"bestmove", "", ""},
        {"info depth 3", "", ""},
    };
    for (const auto& c : cases) {
        const Bestmove read = readBestmove(c.line);
        EXPECT_EQ(read.move, c.move) << c.line;
        EXPECT_EQ(read.ponder, c.ponder) << c.line;
    }
}

TEST(MoveText, UnreadableTextIsNoMove) {
    const char* cases[] = {
        "",      "win",  "x7f",  "a7g7f", "7j7f", "7g0f", "7g7z", "0g7f", "7g7f=",
        "7g7f ",                 // a ponder move behind belongs to the bestmove reader, not here
        "K*5e",  "p*5e", "X*5e", // drop letters other than P L N S G B R
        "P@8b",                  // another program's drop notation
        "P*5e+",
    };
    for (const char* text : cases) {
        const MoveReading read = readUsiMove(text);
        EXPECT_FALSE(read.move) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
}

TEST(FullSfen, ShowsPromotionSideHandsAndMoveNumber) {
    Game game = evenStart();
    EXPECT_EQ(fullSfen(game), "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
    putInHand(game, 38, SENTE, 1);
    place(game, 18, 2, 2);
    game.KomaNari[18] = '+';
    game.Teban = GOTE;
    game.Tesuu = 3;
    EXPECT_EQ(fullSfen(game), "lnsgkgsnl/1r5+B1/ppppppppp/9/9/9/PPPPPPPPP/7R1/LNSGKGSNL w B 4");
}
