/*
 * Tests a position editor with one hand: a piece is taken from a square, a stand or the box, and
 * then put on a square, a stand, into the box, or back where it came from. turnOver goes through a
 * piece's faces, sfen() writes the position, and check() either gives a playable position or names
 * the first problem. Tests cover a table of edits with what check() reports, the two-pawns file,
 * face cycles, the one-king-per-side rule and the one-hand rule. A random walk of 5000 edits
 * checks that the forty pieces are neither gained nor lost.
 */
#include "play/PositionEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace kesuramo;

namespace {

// Files and ranks run from 1: sq(5, 9) is sente's king square and sq(5, 1) is gote's.
constexpr Square sq(int file, int rank) {
    return {static_cast<uint8_t>(file), static_cast<uint8_t>(rank)};
}

// The even start as sfen() writes it: sente to move, empty hands, move number 1, and no "position
// sfen" prefix.
const std::string EVEN_SFEN = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

// One piece moved by hand: taken from a square and put on another.
void carry(PositionEditor& editor, Square from, Square to) {
    ASSERT_TRUE(editor.takeFromSquare(from));
    ASSERT_TRUE(editor.putOnSquare(to));
}

struct ProblemCase {
    const char* name;
    std::function<void(PositionEditor&)> edit;
    std::optional<SfenError> problem; // nothing: a game can be played from it
};

// Edits of the even start and what check() names first.
const ProblemCase PROBLEM_CASES[] = {
    {"even start", [](PositionEditor&) {}, std::nullopt},
    {"two pawns on a file", [](PositionEditor& e) { carry(e, sq(6, 7), sq(7, 5)); }, SfenError::TwoPawns},
    {"pawn on the last rank", [](PositionEditor& e) { carry(e, sq(5, 7), sq(1, 1)); },
     SfenError::NoFurtherMove},
    {"gote knight on its last two ranks", [](PositionEditor& e) { carry(e, sq(2, 1), sq(2, 8)); },
     SfenError::NoFurtherMove},
    {"promoted pawn on the last rank",
     [](PositionEditor& e) {
         // One turn makes the sente pawn a promoted pawn, which may stand on the last rank.
         carry(e, sq(7, 7), sq(7, 1));
         e.turnOver(sq(7, 1));
     },
     std::nullopt},
    {"king put in the box",
     [](PositionEditor& e) {
         e.takeFromSquare(sq(5, 1));
         e.putInBox();
     },
     SfenError::KingMissing},
    {"king put on a stand goes to the box",
     [](PositionEditor& e) {
         // A king cannot stay on a stand; it goes to the box, so check() still names the missing
         // king.
         e.takeFromSquare(sq(5, 1));
         e.putOnStand(Side::Sente);
     },
     SfenError::KingMissing},
    {"king taken by a piece put on it", [](PositionEditor& e) { carry(e, sq(4, 1), sq(5, 1)); },
     SfenError::KingMissing},
    {"side not to move in check", [](PositionEditor& e) { carry(e, sq(2, 8), sq(5, 2)); },
     SfenError::SideNotToMoveInCheck},
    {"the side in check to move",
     [](PositionEditor& e) {
         // The rook on 5b checks gote's king on 5a. That is accepted only when gote is to move.
         carry(e, sq(2, 8), sq(5, 2));
         e.setSideToMove(Side::Gote);
     },
     std::nullopt},
};

// Each row starts again from a fresh even start, and SCOPED_TRACE names the row that fails.
TEST(PositionEditor, CheckNamesTheFirstProblem) {
    for (const ProblemCase& row : PROBLEM_CASES) {
        SCOPED_TRACE(row.name);
        PositionEditor editor(Position::evenStart());
        row.edit(editor);
        const SfenReading reading = editor.check();
        if (row.problem) {
            // A position named with a problem gives no position. An accepted one gives exactly the
            // editor's current position.
            ASSERT_FALSE(reading.position);
            EXPECT_EQ(reading.problem.error, *row.problem);
        } else {
            ASSERT_TRUE(reading.position);
            EXPECT_EQ(*reading.position, editor.position());
        }
    }
}

TEST(PositionEditor, TwoPawnsNamesTheFileAndTheFinishedSfenReadsBack) {
    PositionEditor editor(Position::evenStart());
    EXPECT_EQ(editor.sfen(), EVEN_SFEN);
    carry(editor, sq(6, 7), sq(7, 5));
    // The pawn from 6g lands on 7e, where the pawn on 7g already stands, so file 7 is named.
    EXPECT_EQ(editor.check().problem.file, 7);
    // Fixed: the pawn goes to gote's stand, and gote is to move.
    ASSERT_TRUE(editor.takeFromSquare(sq(7, 5)));
    ASSERT_TRUE(editor.putOnStand(Side::Gote));
    editor.setSideToMove(Side::Gote);
    // File 6 is now empty (PPP1PPPPP), "w" puts gote to move, and "p" puts one pawn in gote's
    // hand.
    EXPECT_EQ(editor.sfen(), "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPP1PPPPP/1B5R1/LNSGKGSNL w p 1");
    EXPECT_TRUE(editor.check().position);
}

TEST(PositionEditor, TurningOverGoesThroughEveryFace) {
    struct Row {
        PieceKind kind;
        // A pawn goes through four faces: sente promoted, gote, gote promoted, and back to sente.
        // Gold and king have no promoted face, so they only change side.
        std::vector<Piece> faces; // after each turn, ending where it began
    };
    const Row rows[] = {
        {PieceKind::Pawn,
         {Piece(Side::Sente, PieceKind::Pawn, true), Piece(Side::Gote, PieceKind::Pawn),
          Piece(Side::Gote, PieceKind::Pawn, true), Piece(Side::Sente, PieceKind::Pawn)}},
        {PieceKind::Gold, {Piece(Side::Gote, PieceKind::Gold), Piece(Side::Sente, PieceKind::Gold)}},
        {PieceKind::King, {Piece(Side::Gote, PieceKind::King), Piece(Side::Sente, PieceKind::King)}},
    };
    for (const Row& row : rows) {
        PositionEditor editor{Position()};
        ASSERT_TRUE(editor.takeFromBox(row.kind));
        // A piece from the box starts as sente's and unpromoted, because each cycle ends on that
        // face.
        ASSERT_TRUE(editor.putOnSquare(sq(5, 5)));
        for (const Piece face : row.faces) {
            ASSERT_TRUE(editor.turnOver(sq(5, 5)));
            EXPECT_EQ(editor.position().at(sq(5, 5)), face);
        }
    }
    PositionEditor editor{Position()};
    // Turning an empty square fails.
    EXPECT_FALSE(editor.turnOver(sq(5, 5)));
}

// Not exactly one king each is named by check(); a second king of a side is never made.
TEST(PositionEditor, ASideNeverHasTwoKings) {
    PositionEditor editor{Position()};
    for (const Square square : {sq(5, 9), sq(5, 1)}) {
        // The second king taken from the box is put down as gote's, because sente already has one.
        ASSERT_TRUE(editor.takeFromBox(PieceKind::King));
        ASSERT_TRUE(editor.putOnSquare(square));
    }
    EXPECT_EQ(editor.position().at(sq(5, 1)), Piece(Side::Gote, PieceKind::King));
    // Turning gote's king over would give sente two kings, so it is refused.
    EXPECT_FALSE(editor.turnOver(sq(5, 1)));
    EXPECT_EQ(editor.sfen(), "4k4/9/9/9/9/9/9/9/4K4 b - 1");
    EXPECT_TRUE(editor.check().position);
    // Nor while the other king is held, to go back where it stood.
    ASSERT_TRUE(editor.takeFromSquare(sq(5, 9)));
    // The held king still counts, so turning is refused while it is in the hand.
    EXPECT_FALSE(editor.turnOver(sq(5, 1)));
    ASSERT_TRUE(editor.putBack());
    EXPECT_EQ(editor.sfen(), "4k4/9/9/9/9/9/9/9/4K4 b - 1");
}

TEST(PositionEditor, OneHandTakesOnePieceAtATime) {
    PositionEditor editor(Position::evenStart());
    // The even start uses all forty pieces, so the box is empty.
    EXPECT_FALSE(editor.takeFromBox(PieceKind::Pawn)); // the even start leaves the box empty
    EXPECT_FALSE(editor.takeFromSquare(sq(5, 5)));
    EXPECT_FALSE(editor.putInBox());
    ASSERT_TRUE(editor.takeFromSquare(sq(8, 8)));
    // The hand already holds the bishop from 8h, so a second take fails.
    EXPECT_FALSE(editor.takeFromSquare(sq(2, 8)));
    // A right click puts it back as it was.
    ASSERT_TRUE(editor.putBack());
    EXPECT_EQ(editor.sfen(), EVEN_SFEN);
    editor.clearToBox();
    EXPECT_EQ(editor.sfen(), "9/9/9/9/9/9/9/9/9 b - 1");
    // Clearing sends every piece to the box: 18 pawns and 2 kings among them.
    EXPECT_EQ(editor.boxCount(PieceKind::Pawn), 18);
    EXPECT_EQ(editor.boxCount(PieceKind::King), 2);
    editor.setEvenStart();
    EXPECT_EQ(editor.sfen(), EVEN_SFEN);
}

// Every piece of the set is on the board, in a hand, in the box or held, exactly once.
void expectWholeSet(const PositionEditor& editor) {
    // Counts are indexed by the kind's value from 1 to PIECE_KIND_COUNT, so index 0 stays unused.
    std::array<int, 9> counts{};
    for (int file = 1; file <= 9; ++file)
        for (int rank = 1; rank <= 9; ++rank)
            if (const Piece piece = editor.position().at(sq(file, rank)))
                ++counts[static_cast<size_t>(piece.kind())];
    for (int kind = 1; kind <= PIECE_KIND_COUNT; ++kind) {
        const auto k = static_cast<PieceKind>(kind);
        counts[static_cast<size_t>(kind)] += editor.position().hand(Side::Sente).count(k) +
                                             editor.position().hand(Side::Gote).count(k) + editor.boxCount(k);
    }
    // A held piece is counted once, like any other piece.
    if (editor.held()) ++counts[static_cast<size_t>(editor.held()->piece.kind())];
    for (int kind = 1; kind <= PIECE_KIND_COUNT; ++kind)
        ASSERT_EQ(counts[static_cast<size_t>(kind)], piecesInSet(static_cast<PieceKind>(kind))) << kind;
    ASSERT_EQ(editor.position().inconsistency(), "");
}

TEST(PositionEditor, TheSetNeitherGainsNorLosesThroughAnyEdits) {
    for (const Position& start :
         {Position::evenStart(), *readSfen("4k4/9/9/9/9/9/9/9/4K4 b RB2Pp 1").position}) {
        PositionEditor editor(start);
        expectWholeSet(editor);
        // A fixed seed makes every run repeat the same 5000 edits.
        std::mt19937 random(26);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const auto anySquare = [&] { return sq(1 + pick(9), 1 + pick(9)); };
        const auto anySide = [&] { return pick(2) ? Side::Gote : Side::Sente; };
        const auto anyKind = [&] { return static_cast<PieceKind>(1 + pick(PIECE_KIND_COUNT)); };
        // Many random edits are refused, for example putting down with an empty hand. Refused
        // edits must also leave the set whole.
        for (int step = 0; step < 5000; ++step) {
            switch (pick(10)) {
            case 0:
                editor.takeFromSquare(anySquare());
                break;
            case 1:
                editor.takeFromStand(anySide(), anyKind());
                break;
            case 2:
                editor.takeFromBox(anyKind());
                break;
            case 3:
                editor.putOnSquare(anySquare());
                break;
            case 4:
                editor.putOnStand(anySide());
                break;
            case 5:
                editor.putInBox();
                break;
            case 6:
                editor.putBack();
                break;
            case 7:
                editor.turnOver(anySquare());
                break;
            case 8:
                editor.setSideToMove(anySide());
                break;
            default:
                // Clearing or resetting happens only when pick(10) is 9 on steps 9, 1009 and so
                // on, so at most five times per start.
                if (step % 1000 == 9) pick(2) ? editor.clearToBox() : editor.setEvenStart();
            }
            // The walk stops at the first step that breaks the set, and names that step.
            ASSERT_NO_FATAL_FAILURE(expectWholeSet(editor)) << "step " << step;
        }
    }
}

} // namespace
