#include "engine/Notation.h"
#include "game/Invariants.h"
#include "game/Setup.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kesuramo;

namespace {

Game startPosition() {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    game.SfenTeban = "b";
    return game;
}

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
    const char upper = "?PLNSGBRK"[kind];
    game.KomaMoji[koma] = side == SENTE ? upper : char(upper - 'A' + 'a');
    game.KomaNari[koma] = kind == KIN ? '+' : '-';
}

bool sameTables(const Game& a, const Game& b) {
    return !std::memcmp(a.Ban, b.Ban, sizeof a.Ban) &&
           !std::memcmp(a.Mochigoma, b.Mochigoma, sizeof a.Mochigoma) &&
           !std::memcmp(a.KomaTeban, b.KomaTeban, sizeof a.KomaTeban) &&
           !std::memcmp(a.KomaIchi, b.KomaIchi, sizeof a.KomaIchi) &&
           !std::memcmp(a.KomaMoji, b.KomaMoji, sizeof a.KomaMoji) &&
           !std::memcmp(a.KomaNari, b.KomaNari, sizeof a.KomaNari) && a.SentakuKoma == b.SentakuKoma &&
           a.Suji == b.Suji && a.Dan == b.Dan && a.NariFlag == b.NariFlag;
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
        Game game = startPosition();
        c.fill(game);
        CommandKomadai(game);
        EXPECT_EQ(game.SfenMochigoma, c.hands) << c.name;
    }
}

TEST(PositionLine, BothForms) {
    Game game = startPosition();
    const std::string start = "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
    EXPECT_EQ(positionLineWithoutMoves(game), start);
    EXPECT_EQ(positionLine(game), start + " moves");
    game.SfenMoves = " 7g7f 3c3d 8h2b+";
    EXPECT_EQ(positionLine(game), start + " moves 7g7f 3c3d 8h2b+");
}

TEST(MoveText, HumanMoves) {
    EXPECT_EQ(boardMoveText(7, 7, 7, 6, false), "7g7f");
    EXPECT_EQ(boardMoveText(8, 8, 2, 2, true), "8h2b+");
    EXPECT_EQ(dropMoveText('p', 5, 5), "P*5e");
    EXPECT_EQ(dropMoveText('R', 1, 9), "R*1i");
}

TEST(EngineMove, SashiteIsCharactersTenToFifteen) {
    EXPECT_EQ(sashiteFromBestmove("bestmove 7g7f"), "7g7f");
    EXPECT_EQ(sashiteFromBestmove("bestmove 8h2b+"), "8h2b+");
    EXPECT_EQ(sashiteFromBestmove("bestmove 7g7f ponder 3c3d"), "7g7f p");
    EXPECT_EQ(sashiteFromBestmove("bestmove P*5e"), "P*5e");
    EXPECT_EQ(sashiteFromBestmove("bestmove"), "");
}

TEST(EngineMove, BoardMoveVacatesOriginAndSetsTarget) {
    Game game = startPosition();
    game.Sashite = "7g7f p"; // a ponder move behind: the fifth character is a blank, no promotion
    const EngineMove move = takeEngineMove(game);
    ASSERT_TRUE(move.valid) << move.error;
    EXPECT_EQ(game.SentakuKoma, 7);
    EXPECT_EQ(game.Ban[7][7], 0);
    EXPECT_EQ(game.Suji, 7);
    EXPECT_EQ(game.Dan, 6);
    EXPECT_EQ(game.NariFlag, 0);
    EXPECT_EQ(game.KomaNari[7], '-');
    EXPECT_EQ(game.Ban[7][6], 0) << "the target is not touched when reading";
}

TEST(EngineMove, PromotionMarksThePiece) {
    Game game = startPosition();
    place(game, 18, 3, 4); // sente's bishop, free to go to 2c
    game.Sashite = "3d2c+";
    ASSERT_TRUE(takeEngineMove(game).valid);
    EXPECT_EQ(game.SentakuKoma, 18);
    EXPECT_EQ(game.NariFlag, 1);
    EXPECT_EQ(game.KomaNari[18], '+');
}

TEST(EngineMove, DropTakesHighestSlotOfTheSideToMove) {
    Game game = startPosition();
    putInHand(game, 1, GOTE, 1);
    putInHand(game, 2, GOTE, 2);
    putInHand(game, 3, SENTE, 5);
    game.Teban = GOTE;
    game.Sashite = "P*5e"; // upper case for either side
    ASSERT_TRUE(takeEngineMove(game).valid);
    EXPECT_EQ(game.SentakuKoma, 2);
    EXPECT_EQ(game.Mochigoma[GOTE][FU][2], 0);
    EXPECT_EQ(game.Mochigoma[GOTE][FU][1], 1);
    EXPECT_EQ(game.Mochigoma[SENTE][FU][5], 3);
    EXPECT_EQ(game.Suji, 5);
    EXPECT_EQ(game.Dan, 5);
}

TEST(EngineMove, InvalidMovesLeaveTablesUnchanged) {
    const char* cases[] = {
        "",      "win",  "x7f",  "a7g7f", "7j7f", "7g0f", "7g7z", "0g7f", "7g7f=",
        "5e5d",                  // empty source square
        "3c3d",                  // the other side's piece
        "P*5e",                  // no pawn in hand
        "K*5e",  "p*5e", "X*5e", // drop letters other than P L N S G B R
        "P@8b",                  // another program's drop notation
        "P*5a",                  // drop onto an occupied square (and no pawn in hand)
        "9i9g",                  // onto the mover's own pawn
        "6i5i",                  // onto the mover's own king
        "4i4h+",                 // a gold cannot promote
        "5i5h+",                 // nor a king
        "P*5e+",
    };
    for (const char* sashite : cases) {
        Game game = startPosition();
        game.Sashite = sashite;
        const Game before = game;
        const EngineMove move = takeEngineMove(game);
        EXPECT_FALSE(move.valid) << sashite;
        EXPECT_FALSE(move.error.empty()) << sashite;
        EXPECT_TRUE(sameTables(game, before)) << sashite;
        EXPECT_EQ(tableInconsistency(game), "") << sashite;
    }
}

TEST(EngineMove, KingIsNeverCaptured) {
    Game game = startPosition();
    place(game, 39, 5, 8); // gote's rook in front of sente's king
    game.Teban = GOTE;
    game.Sashite = "5h5i+";
    EXPECT_FALSE(takeEngineMove(game).valid);
}

TEST(FullSfen, ShowsPromotionSideHandsAndMoveNumber) {
    Game game = startPosition();
    EXPECT_EQ(fullSfen(game), "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
    putInHand(game, 38, SENTE, 1);
    place(game, 18, 2, 2);
    game.KomaNari[18] = '+';
    game.Teban = GOTE;
    game.Tesuu = 3;
    EXPECT_EQ(fullSfen(game), "lnsgkgsnl/1r5+B1/ppppppppp/9/9/9/PPPPPPPPP/7R1/LNSGKGSNL w B 4");
}
