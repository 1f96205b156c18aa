/*
 * Checks the text the engine dialogue writes and reads: SFEN position lines built from a game, USI
 * move text in both directions, the parsing of bestmove lines, and the full SFEN of a position in
 * play. Positions are set up directly with put and setHandCount and then turned into a game with
 * startFrom, or played from the even start with playMoves. Squares are given as file then rank,
 * with rank 1 as letter a and rank 9 as letter i.
 */
#include "game/Notation.h"

#include "game/GameMove.h"

#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using kesuramo::testing::evenStart;
using kesuramo::testing::playMoves;

TEST(PositionLine, StartsFromTheSetOutPositionWithRunsOfEmptySquares) {
    Position start;
    start.put({5, 9}, Piece(Side::Sente, PieceKind::King));
    start.put({1, 1}, Piece(Side::Gote, PieceKind::King)); // only piece of rank 1 on file 1: "8k"
    start.put({9, 3}, Piece(Side::Gote, PieceKind::Pawn)); // only piece of rank 3 on file 9: "p8"
    start.setPly(7);
    Game game;
    startFrom(game, start);
    // Squares are written rank 1 first, file 9 to file 1 within each rank, so the king on 5 9
    // gives 4K4.
    EXPECT_EQ(positionLineWithoutMoves(game), "position sfen 8k/9/p8/9/9/9/9/9/4K4 b - 1");
}

// Sente's pieces come before gote's in upper case, the bishop before the pawn, with a count only
// above one, as in B2Ps, and 18p; empty hands give a dash.
TEST(PositionLine, HandsCountsAndOrder) {
    struct Case {
        const char* name;
        void (*fill)(Position&);
        const char* hands;
    };
    const Case cases[] = {
        {"both hands empty", [](Position&) {}, "-"},
        {"two pawns and a bishop for sente, a silver for gote",
         [](Position& p) {
             p.setHandCount(Side::Sente, PieceKind::Pawn, 2);
             p.setHandCount(Side::Sente, PieceKind::Bishop, 1);
             p.setHandCount(Side::Gote, PieceKind::Silver, 1);
         },
         "B2Ps"},
        {"eighteen pawns in gote's hand",
         [](Position& p) { p.setHandCount(Side::Gote, PieceKind::Pawn, 18); }, "18p"},
        {"both rooks",
         [](Position& p) {
             p.setHandCount(Side::Sente, PieceKind::Rook, 1);
             p.setHandCount(Side::Gote, PieceKind::Rook, 1);
         },
         "Rr"},
    };
    for (const Case& c : cases) {
        Position start;
        c.fill(start);
        Game game;
        startFrom(game, start);
        EXPECT_EQ(positionLineWithoutMoves(game),
                  std::string("position sfen 9/9/9/9/9/9/9/9/9 b ") + c.hands + " 1")
            << c.name;
    }
}

TEST(PositionLine, BothForms) {
    Game game = evenStart();
    const std::string start = "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
    EXPECT_EQ(positionLineWithoutMoves(game), start);
    // positionLine adds moves even when none have been played.
    EXPECT_EQ(positionLine(game), start + " moves");
    playMoves(game, "7g7f 3c3d 8h2b+");
    game.records.moveRecord = {"START", "7g7f", "3c3d", "8h2b+", "3a2b"}; // stepped back over the last
    // Only as many record entries as moves actually played are written, so 3a2b is left out.
    EXPECT_EQ(positionLine(game), start + " moves 7g7f 3c3d 8h2b+");
}

TEST(MoveText, WrittenAndReadBack) {
    const struct {
        Move move;
        const char* text;
    } cases[] = {
        {{7, 7, 7, 6, 0, false}, "7g7f"},
        {{8, 8, 2, 2, 0, true}, "8h2b+"},
        {{0, 0, 5, 5, static_cast<int>(PieceKind::Pawn), false}, "P*5e"},
        {{0, 0, 1, 9, static_cast<int>(PieceKind::Rook), false}, "R*1i"},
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
        // Every rejected text also carries a reason in error.
        EXPECT_FALSE(read.error.empty()) << text;
    }
}

TEST(FullSfen, ShowsPromotionSideHandsAndMoveNumber) {
    Game game = evenStart();
    EXPECT_EQ(fullSfen(game), "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
    playMoves(game, "7g7f 3c3d 8h2b+");
    // After 8h2b+ the promoted bishop shows as +B on 2b, sente holds gote's bishop, gote is to
    // move, and the move number is 4, one past the three plies played.
    EXPECT_EQ(fullSfen(game), "lnsgkgsnl/1r5+B1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/7R1/LNSGKGSNL w B 4");
}
