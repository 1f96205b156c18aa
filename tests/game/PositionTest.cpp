// Position: perft against the rules library's figures, the legal moves and make/unmake over every
// position of the referee fixtures, the SFEN reader and writer, how each piece moves, legality,
// check and mate, and verdicts.

#include "game/Position.h"
#include "game/Notation.h"
#include "game/Perft.h"
#include "game/Sfen.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::turned;

namespace {

// Reads an SFEN that a case treats as valid; a text that fails to read throws with the reader's
// own problem text, so the test stops with the reason instead of dereferencing an empty position.
Position positionOf(std::string_view sfen) {
    const SfenReading reading = readSfen(sfen);
    if (!reading.position)
        throw std::invalid_argument(std::string(sfen) + ": " + sfenProblemText(reading.problem));
    return *reading.position;
}

// Dereferences the reading without checking, so it is only for USI texts known to read.
Move usiMove(std::string_view text) {
    return *readUsiMove(text).move;
}

// Every position of every fixture game, from the start up to the first move that is not legal.
const std::vector<Position>& fixturePositions() {
    // Built once on the first call, as a function-local static, and then shared by every test that
    // calls this, so the fixture files are read a single time per run.
    static const std::vector<Position> positions = [] {
        std::vector<Position> all;
        // directory_iterator gives the files in no set order, so which positions the every-tenth
        // sampling below picks may differ between systems.
        for (const auto& entry : std::filesystem::directory_iterator(KESURAMO_REFEREE_FIXTURES)) {
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);) {
                if (!line.starts_with("position")) continue;
                // Keeps only what follows " moves"; the 6 skips that word and the space before it.
                // Each game is played from the even start.
                std::istringstream words(line.substr(line.find(" moves") + 6));
                Position position = Position::evenStart();
                // The start is pushed before any move is read, so each game gives at least one
                // position.
                all.push_back(position);
                for (std::string text; words >> text;) {
                    const MoveReading reading = readUsiMove(text);
                    // Play stops at the first move that does not read or is not legal; the
                    // positions before it are kept.
                    if (!reading.move || position.legality(*reading.move) != MoveLegality::Legal) break;
                    position.make(*reading.move);
                    all.push_back(position);
                }
            }
        }
        return all;
    }();
    return positions;
}

// ---- Perft ----

struct PerftCase {
    const char* name;
    const char* sfen;
    // Plies searched; at depth 0 perft counts the position itself as one leaf.
    int depth;
    uint64_t leaves;
};

// The depth is printed with the name, since one position appears at several depths.
void PrintTo(const PerftCase& c, std::ostream* os) {
    *os << c.name << " depth " << c.depth;
}

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, CountsTheLeavesTheRulesLibraryCounts) {
    EXPECT_EQ(perft(positionOf(GetParam().sfen), GetParam().depth), GetParam().leaves);
}

// The even start in SFEN, also compared with what writeSfen gives for Position::evenStart().
constexpr const char* START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
// The figures are shogiops 0.18.0's own perft (shogiops/debug) on these positions;
// check-perft.mjs (CTest perft_check_against_library) computes them again.
INSTANTIATE_TEST_SUITE_P(
    Positions, Perft,
    ::testing::Values(
        PerftCase{"Start", START, 1, 30}, PerftCase{"Start", START, 2, 900},
        PerftCase{"Start", START, 3, 25'470}, PerftCase{"Start", START, 4, 719'731},
        // Many drops and promotions both ways, gote to move.
        PerftCase{"DropsAndPromotions",
                  "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1", 3, 4'809'015},
        // The position with the most legal moves shogi knows.
        PerftCase{"MostLegalMoves", "R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1", 1, 593},
        PerftCase{"MostLegalMoves", "R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1", 2, 105'677},
        // In check from a rook with a pinned gold: captures, interpositions by moves and drops.
        PerftCase{"CheckAndPin", "4k4/9/4r4/9/b8/9/2G6/9/4K4 b 2S2N 1", 4, 1'196'873},
        PerftCase{"DoubleCheck", "4k4/9/4r4/9/9/9/9/9/4K2r1 b G 1", 4, 322'486},
        // A pawn dropped on 1b would mate: 打ち歩詰め, all through the tree.
        PerftCase{"PawnDropMateCandidates", "8k/6G2/9/7N1/9/9/9/9/4K4 b P2r 1", 4, 8'184'123},
        PerftCase{"PromotionChoices", "4k4/1P1P1P1P1/L1N1S1B1R/9/9/9/9/9/4K4 b 2g 1", 3, 157'010},
        // A mate problem: no king for the attacker, every other piece in the defender's hand.
        PerftCase{"MateProblemWithoutAttackersKing", "7nl/6Gsk/7pp/9/9/9/9/9/9 b RBGrb2g3s3n3l16p 1", 2,
                  106'865}),
    [](const auto& info) {
        // Name and depth together, since gtest needs unique names and Start and MostLegalMoves
        // repeat; this gives StartDepth1 to StartDepth4.
        return std::string(info.param.name) + "Depth" + std::to_string(info.param.depth);
    });

// Splitting the even start's depth-3 count by first move gives one branch for each of its 30 legal
// moves, and their leaves add up to the depth-3 figure of 25,470.
TEST(PerftDivide, AddsUpToPerftOneBranchPerLegalMove) {
    const Position start = Position::evenStart();
    const std::vector<PerftBranch> branches = perftDivide(start, 3);
    ASSERT_EQ(branches.size(), 30u);
    uint64_t total = 0;
    for (const PerftBranch& branch : branches) total += branch.leaves;
    EXPECT_EQ(total, 25'470u);
    EXPECT_EQ(perft(start, 0), 1u);
}

// ---- The legal moves and make/unmake over the fixture games ----

std::vector<std::string> sortedUsi(const MoveList& moves) {
    // Sorted as text, so a duplicate sits next to its twin for adjacent_find, and binary_search
    // can look moves up.
    std::vector<std::string> texts;
    for (const Move& move : moves) texts.push_back(usiText(move));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Every move the side's pieces could physically make: each piece to each square, with and without
// promotion, and each kind in hand onto each square.
std::vector<Move> physicalMoves(const Position& position) {
    // Candidates are generated blindly: for each of the 81 destinations, 7 drops plus 81 origins
    // with and without promotion, 169 in all, so 13,689 per position before the filter keeps those
    // physicalLegality allows.
    std::vector<Move> moves;
    for (uint8_t toFile = 1; toFile <= 9; ++toFile)
        for (uint8_t toRank = 1; toRank <= 9; ++toRank) {
            const Square to{toFile, toRank};
            for (int kind = 1; kind <= 7; ++kind)
                moves.push_back(Move::drop(static_cast<PieceKind>(kind), to));
            for (uint8_t file = 1; file <= 9; ++file)
                for (uint8_t rank = 1; rank <= 9; ++rank)
                    for (const bool promote : {false, true})
                        moves.push_back(Move::boardMove({file, rank}, to, promote));
        }
    // What survives may still be a foul, such as leaving the own king attacked;
    // FoulsRestoreTheirPositionToo needs such fouls to be in this list.
    std::erase_if(moves,
                  [&](const Move& move) { return position.physicalLegality(move) != MoveLegality::Legal; });
    return moves;
}

TEST(LegalMoves, EachOnceAndEachOneLegalOnEveryFixturePosition) {
    // More than ten thousand positions must load, so an empty fixture directory cannot pass.
    const std::vector<Position>& positions = fixturePositions();
    ASSERT_GT(positions.size(), 10'000u);
    for (const Position& position : positions) {
        const MoveList moves = position.legalMoves();
        const std::vector<std::string> texts = sortedUsi(moves);
        // adjacent_find on the sorted texts finds any move listed twice.
        ASSERT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << writeSfen(position);
        // Each listed move must also pass legality() on its own.
        for (const Move& move : moves)
            ASSERT_EQ(position.legality(move), MoveLegality::Legal)
                << writeSfen(position) << " " << usiText(move);
        // hasLegalMove must agree with whether the list is empty.
        ASSERT_EQ(position.hasLegalMove(), !moves.empty());
    }
}

// Every tenth position: no legal move is missing from the list, and the fouls are what legality()
// says they are.
TEST(LegalMoves, NoneMissingAmongAllTheMovesThePiecesCouldMake) {
    const std::vector<Position>& positions = fixturePositions();
    // Only every tenth position, since each one builds 13,689 candidates and judges each survivor
    // with both legality() and verdict().
    for (size_t at = 0; at < positions.size(); at += 10) {
        const Position& position = positions[at];
        const std::vector<std::string> legal = sortedUsi(position.legalMoves());
        for (const Move& move : physicalMoves(position)) {
            // Whether the move is in the legal list, found by binary search on its USI text.
            const bool listed = std::binary_search(legal.begin(), legal.end(), usiText(move));
            const MoveLegality legality = position.legality(move);
            // The list and legality() must agree both ways: no legal move missing from the list,
            // and nothing listed that legality() refuses.
            ASSERT_EQ(listed, legality == MoveLegality::Legal) << writeSfen(position) << " " << usiText(move);
            // The verdict, turned into a legality by legalityOf, must name the same reason as
            // legality().
            ASSERT_EQ(legalityOf(position.verdict(move)), legality)
                << writeSfen(position) << " " << usiText(move);
        }
    }
}

TEST(MakeUnmake, EveryLegalMoveOfEveryFixturePositionRestoresIt) {
    for (const Position& position : fixturePositions())
        for (const Move& move : position.legalMoves()) {
            // A copy for each move, so the original is still there to compare with after unmake.
            Position played = position;
            const Undo undo = played.make(move);
            // The made position must still pass its own consistency check.
            ASSERT_EQ(played.inconsistency(), "") << writeSfen(position) << " " << usiText(move);
            // Any legal move must change the key; the side to move alone already counts in it, as
            // the PositionKey test shows.
            ASSERT_NE(played.key(), position.key());
            played.unmake(undo);
            // unmake with the Undo that make returned must give back a position equal to the
            // original.
            ASSERT_EQ(played, position) << writeSfen(position) << " " << usiText(move);
        }
}

// A foul is made and taken back like any other move: a second pawn on a file, a king left attacked.
TEST(MakeUnmake, FoulsRestoreTheirPositionToo) {
    const std::vector<Position>& positions = fixturePositions();
    // Counted so that the test fails if the sampling finds too few fouls to mean anything; more
    // than 1000 are needed.
    int fouls = 0;
    for (size_t at = 0; at < positions.size(); at += 10)
        for (const Move& move : physicalMoves(positions[at])) {
            // Only moves that legality() calls a foul are made here; the rest were either removed
            // by the physical filter or are legal and covered by the test above.
            if (!isFoul(positions[at].legality(move))) continue;
            ++fouls;
            Position played = positions[at];
            const Undo undo = played.make(move);
            ASSERT_EQ(played.inconsistency(), "") << writeSfen(positions[at]) << " " << usiText(move);
            played.unmake(undo);
            ASSERT_EQ(played, positions[at]) << writeSfen(positions[at]) << " " << usiText(move);
        }
    EXPECT_GT(fouls, 1000);
}

// ---- SFEN ----

TEST(Sfen, EveryFixturePositionReadsBackAsWritten) {
    for (const Position& position : fixturePositions()) {
        // Each fixture position, written and read back, must compare equal, so no field is lost or
        // changed on the way.
        const std::string text = writeSfen(position);
        const SfenReading reading = readSfen(text);
        ASSERT_TRUE(reading.position) << text << ": " << sfenProblemText(reading.problem);
        ASSERT_EQ(*reading.position, position) << text;
    }
}

// Hands come out in a fixed order whatever the input: sente's first, from rook down to pawn, with
// a count before the letter when more than one, so p2PrBg becomes B2Prgp.
TEST(Sfen, WritesHandsRookToPawnSenteFirstWithCounts) {
    EXPECT_EQ(writeSfen(positionOf("4k4/9/9/9/9/9/9/9/4K4 w p2PrBg 12")),
              "4k4/9/9/9/9/9/9/9/4K4 w B2Prgp 12");
    EXPECT_EQ(writeSfen(Position::evenStart()), START);
}

TEST(Sfen, HoldsFewerThanFortyPiecesAndMissingKings) {
    // Two kings and a gold in hand are enough to play; with no move number given, the ply is taken
    // as 1.
    const Position endgame = positionOf("4k4/9/9/9/9/9/9/9/4K4 b G");
    EXPECT_TRUE(endgame.playable());
    EXPECT_EQ(endgame.ply(), 1);
    EXPECT_EQ(endgame.hand(Side::Sente).count(PieceKind::Gold), 1);

    // A mate problem with no sente king: readSfen accepts it but marks it not playable, and
    // readPlayableSfen refuses it as KingMissing.
    const Position problem = positionOf("7nl/6Gsk/7pp/9/9/9/9/9/9 b RBGrb2g3s3n3l16p 1");
    EXPECT_FALSE(problem.playable());
    EXPECT_EQ(problem.kingSquare(Side::Sente), std::nullopt);
    EXPECT_EQ(problem.kingSquare(Side::Gote), (Square{1, 2}));
    EXPECT_EQ(readPlayableSfen("7nl/6Gsk/7pp/9/9/9/9/9/9 b RBGrb2g3s3n3l16p 1").problem.error,
              SfenError::KingMissing);

    // Even an empty board reads, keeping the side and the move number, and it has no legal move.
    const Position empty = positionOf("9/9/9/9/9/9/9/9/9 w - 3");
    EXPECT_EQ(empty.sideToMove(), Side::Gote);
    EXPECT_EQ(empty.ply(), 3);
    EXPECT_TRUE(empty.legalMoves().empty());
}

struct RefusedSfen {
    const char* name;
    const char* text;
    SfenError error;
    SfenField field;
    // Character offset into the text where the problem is found; in NoHands the text ends at 23,
    // where the hands field should start.
    int offset;
};

void PrintTo(const RefusedSfen& c, std::ostream* os) {
    *os << c.name;
}

class SfenRefused : public ::testing::TestWithParam<RefusedSfen> {};

TEST_P(SfenRefused, SaysWhatAndWhere) {
    // The stricter reader, so missing kings and a side not to move being in check are refused as
    // well.
    const SfenReading reading = readPlayableSfen(GetParam().text);
    ASSERT_FALSE(reading.position);
    EXPECT_EQ(reading.problem.error, GetParam().error);
    EXPECT_EQ(reading.problem.field, GetParam().field);
    EXPECT_EQ(reading.problem.offset, GetParam().offset);
    // Each refusal must also have some text to show.
    EXPECT_NE(sfenProblemText(reading.problem), "");
}

// In RankShort, offset 5 points at the slash that ends the second rank "8", one square short; in
// UnknownLetter, 19 is the X after the first 19 characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, SfenRefused,
    ::testing::Values(
        RefusedSfen{"Empty", "", SfenError::MissingField, SfenField::Board, 0},
        RefusedSfen{"NoHands", "4k4/9/9/9/9/9/9/9/4K4 b", SfenError::MissingField, SfenField::Hands, 23},
        RefusedSfen{"ExtraField", "4k4/9/9/9/9/9/9/9/4K4 b - 1 moves", SfenError::ExtraText, SfenField::Whole,
                    28},
        RefusedSfen{"RankShort", "4k4/8/9/9/9/9/9/9/4K4 b - 1", SfenError::RankTooShort, SfenField::Board, 5},
        RefusedSfen{"RankLong", "4k4/91/9/9/9/9/9/9/4K4 b - 1", SfenError::RankTooLong, SfenField::Board, 5},
        RefusedSfen{"PieceBeyondRank", "4k4/9P/9/9/9/9/9/9/4K4 b - 1", SfenError::RankTooLong,
                    SfenField::Board, 5},
        RefusedSfen{"TenRanks", "4k4/9/9/9/9/9/9/9/4K4/9 b - 1", SfenError::TooManyRanks, SfenField::Board,
                    21},
        RefusedSfen{"EightRanks", "4k4/9/9/9/9/9/9/4K4 b - 1", SfenError::BoardNotNineByNine,
                    SfenField::Board, 19},
        RefusedSfen{"UnknownLetter", "4k4/9/9/9/9/9/9/9/4X4 b - 1", SfenError::UnknownPieceLetter,
                    SfenField::Board, 19},
        RefusedSfen{"PlusBeforeDigit", "4k4/9/9/9/9/9/9/9/4K+4 b - 1", SfenError::PromotionMarkAlone,
                    SfenField::Board, 20},
        RefusedSfen{"PlusAtTheEnd", "4k4/9/9/9/9/9/9/9/4K3+ b - 1", SfenError::PromotionMarkAlone,
                    SfenField::Board, 21},
        RefusedSfen{"PromotedGold", "4k4/9/9/9/9/9/9/9/4K2+G1 b - 1", SfenError::CannotPromote,
                    SfenField::Board, 21},
        RefusedSfen{"PromotedKing", "4+k4/9/9/9/9/9/9/9/4K4 b - 1", SfenError::CannotPromote,
                    SfenField::Board, 1},
        RefusedSfen{"SecondKingOfASide", "4k3k/9/9/9/9/9/9/9/4K4 b - 1", SfenError::TooManyPieces,
                    SfenField::Board, 3},
        RefusedSfen{"NineteenPawns", "4k4/9/9/9/9/9/9/9/4K4 b 10P9p 1", SfenError::TooManyPieces,
                    SfenField::Hands, 28},
        RefusedSfen{"FifthGoldOnBoardAndInHand", "4k4/9/9/9/9/9/9/9/3GKG3 b 3G 1", SfenError::TooManyPieces,
                    SfenField::Hands, 27},
        RefusedSfen{"PawnOnTheLastRank", "P3k4/9/9/9/9/9/9/9/4K4 b - 1", SfenError::NoFurtherMove,
                    SfenField::Board, 0},
        RefusedSfen{"GoteKnightOnItsSecondToLastRank", "4k4/9/9/9/9/9/9/n8/4K4 b - 1",
                    SfenError::NoFurtherMove, SfenField::Board, 16},
        RefusedSfen{"TwoPawnsOnAFile", "4k4/9/9/9/9/4P4/4P4/9/4K4 b - 1", SfenError::TwoPawns,
                    SfenField::Board, 17},
        RefusedSfen{"BadSide", "4k4/9/9/9/9/9/9/9/4K4 x - 1", SfenError::BadSide, SfenField::Side, 22},
        RefusedSfen{"KingInHand", "4k4/9/9/9/9/9/9/9/4K4 b K 1", SfenError::UnknownHandPiece,
                    SfenField::Hands, 24},
        RefusedSfen{"ZeroCount", "4k4/9/9/9/9/9/9/9/4K4 b 0P 1", SfenError::HandCountZero, SfenField::Hands,
                    24},
        RefusedSfen{"CountAbove18", "4k4/9/9/9/9/9/9/9/4K4 b 19P 1", SfenError::HandCountTooLarge,
                    SfenField::Hands, 25},
        RefusedSfen{"CountWithoutPiece", "4k4/9/9/9/9/9/9/9/4K4 b P2 1", SfenError::CountWithoutPiece,
                    SfenField::Hands, 26},
        RefusedSfen{"MoveNumberZero", "4k4/9/9/9/9/9/9/9/4K4 b - 0", SfenError::BadMoveNumber,
                    SfenField::MoveNumber, 26},
        RefusedSfen{"MoveNumberNotANumber", "4k4/9/9/9/9/9/9/9/4K4 b - x", SfenError::BadMoveNumber,
                    SfenField::MoveNumber, 26},
        RefusedSfen{"SideNotToMoveInCheck", "4k4/9/9/9/9/9/9/9/4K3r w - 1", SfenError::SideNotToMoveInCheck,
                    SfenField::Whole, 0},
        RefusedSfen{"OneKing", "9/9/9/9/9/9/9/9/4K4 b - 1", SfenError::KingMissing, SfenField::Board, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The problem text names the file for two pawns on a file, the letter and rank for a piece that
// could never move, and the rank that is not nine squares long.
TEST(Sfen, ProblemWordsNameTheRankFileAndLetter) {
    EXPECT_EQ(sfenProblemText(readSfen("4k4/9/9/9/9/4P4/4P4/9/4K4 b - 1").problem),
              "二歩: 5筋に成っていない歩が2枚あります");
    EXPECT_EQ(sfenProblemText(readSfen("4k4/9/9/9/9/9/9/9/4K3p w - 1").problem),
              "'p' は 9段目では動けません");
    EXPECT_EQ(sfenProblemText(readSfen("4k4/8/9/9/9/9/9/9/4K4 b - 1").problem), "2段目が9升ではありません");
}

// ---- Legality and verdicts ----

// Sente: king 5i, silver 5h pinned by gote's rook on 5e, gold 4h, rook 2h, pawns 7g and 3b, a knight
// and a pawn in hand. Gote: king 5a, rook 5e.
constexpr const char* LEGALITY = "4k4/6P2/9/9/4r4/9/2P6/4SG1R1/4K4 b NP 1";

struct LegalityCase {
    const char* name;
    const char* sfen;
    // The move itself, read from USI or, for off-board squares, built field by field, since USI
    // text cannot name them.
    Move move;
    MoveLegality legality;
};

void PrintTo(const LegalityCase& c, std::ostream* os) {
    *os << c.name;
}

class Legality : public ::testing::TestWithParam<LegalityCase> {};

TEST_P(Legality, GivesTheFirstReason) {
    // legality() must name the first rule the move breaks, not just any rule it breaks.
    EXPECT_EQ(positionOf(GetParam().sfen).legality(GetParam().move), GetParam().legality);
}

// Cases are played on LEGALITY unless another SFEN is given.
LegalityCase moveCase(const char* name, const char* usi, MoveLegality legality, const char* sfen = LEGALITY) {
    return {name, sfen, usiMove(usi), legality};
}

// In RookThroughAPiece the destination 5h holds sente's own silver, and that is reported before
// the gold blocking the path on 4h; RookThroughTheGold goes to the empty 6h, so only the blocked
// path is left to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Moves, Legality,
    ::testing::Values(
        moveCase("PawnStep", "7g7f", MoveLegality::Legal),
        moveCase("RookIntoTheZonePromoting", "2h2c+", MoveLegality::Legal),
        moveCase("PawnDrop", "P*2c", MoveLegality::Legal),
        LegalityCase{
            "DestinationOffBoard", LEGALITY, {7, 7, 7, 0, 0, false}, MoveLegality::DestinationOffBoard},
        LegalityCase{"OriginOffBoard", LEGALITY, {0, 5, 5, 5, 0, false}, MoveLegality::OriginOffBoard},
        moveCase("EmptyOrigin", "1i1h", MoveLegality::EmptyOrigin),
        moveCase("OpponentsPiece", "5e5f", MoveLegality::OpponentsPiece),
        moveCase("OwnPieceOnTheDestination", "2h4h", MoveLegality::DestinationHoldsOwnPiece),
        moveCase("GoldCannotPromote", "4h4g+", MoveLegality::PieceCannotPromote),
        moveCase("PawnSideways", "7g6g", MoveLegality::CannotMoveSo),
        moveCase("PawnTwoSquares", "7g7e", MoveLegality::CannotMoveSo),
        moveCase("RookThroughAPiece", "2h5h", MoveLegality::DestinationHoldsOwnPiece),
        moveCase("RookThroughTheGold", "2h6h", MoveLegality::CannotMoveSo),
        moveCase("PromotionOutsideTheZone", "7g7f+", MoveLegality::PromotionOutsideZone),
        moveCase("PawnToTheLastRankUnpromoted", "3b3a", MoveLegality::MustPromote),
        moveCase("PawnToTheLastRankPromoted", "3b3a+", MoveLegality::Legal),
        moveCase("DropOnAPiece", "P*5e", MoveLegality::DropOnOccupiedSquare),
        moveCase("DropOfAKindNotInHand", "G*1e", MoveLegality::KindNotInHand),
        moveCase("PawnDropOnTheLastRank", "P*1a", MoveLegality::DropWithNoFurtherMove),
        moveCase("KnightDropOnTheSecondRank", "N*1b", MoveLegality::DropWithNoFurtherMove),
        moveCase("PinnedSilverLeavesTheFile", "5h4g", MoveLegality::OwnKingLeftAttacked),
        moveCase("SecondPawnOnAFile", "P*7f", MoveLegality::TwoPawns),
        // Only the side's own unpromoted pawn counts for 二歩.
        moveCase("PawnOnAFileWithATokin", "P*5e", MoveLegality::Legal, "4k4/9/9/9/9/9/4+P4/9/K8 b P 1"),
        moveCase("PawnOnAFileWithTheOpponentsPawn", "P*5e", MoveLegality::Legal,
                 "4k4/9/4p4/9/9/9/9/9/K8 b P 1"),
        moveCase("PawnDropMate", "P*1b", MoveLegality::PawnDropMate, "8k/6G2/9/7N1/9/9/9/9/4K4 b P2r 1"),
        moveCase("PawnDropCheckThatIsNoMate", "P*1b", MoveLegality::Legal, "8k/6G2/9/9/9/9/9/9/4K4 b P2r 1")),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Legality, AKingIsNeverCaptured) {
    // Only a foul reaches this: gote left its king to sente's rook.
    Position position = positionOf("4k4/9/9/9/9/9/9/9/4R3K w - 1");
    // With sente set to move, gote's king on 5a stands open on the file of sente's rook on 5i, a
    // position only a foul reaches; taking the king is refused and never listed.
    position.setSideToMove(Side::Sente);
    EXPECT_EQ(position.legality(usiMove("5i5a")), MoveLegality::CapturesKing);
    for (const Move& move : position.legalMoves()) EXPECT_NE(usiText(move), "5i5a");
}

// 行き所のない駒: a pawn or lance never on the last rank, a knight never on the last two; other
// kinds anywhere. For both sides, on file 5 of an otherwise empty board.
struct DropRankCase {
    const char* name;
    Side side;
    PieceKind kind;
    int rank;
    bool allowed;
};

void PrintTo(const DropRankCase& c, std::ostream* os) {
    *os << c.name;
}

class DropRanks : public ::testing::TestWithParam<DropRankCase> {};

TEST_P(DropRanks, NoPieceWhereItCouldNeverMoveAgain) {
    const DropRankCase& c = GetParam();
    // Only the two kings stand on the board, in the corners 1a and 9i, so file 5 is empty on every
    // rank.
    Position position = positionOf("8k/9/9/9/9/9/9/9/K8 b - 1");
    // One piece of the kind in that side's hand, so KindNotInHand cannot be the answer.
    position.setHandCount(c.side, c.kind, 1);
    position.setSideToMove(c.side);
    const Move drop = Move::drop(c.kind, {5, static_cast<uint8_t>(c.rank)});
    // A refused drop must be refused for this reason alone.
    EXPECT_EQ(position.legality(drop), c.allowed ? MoveLegality::Legal : MoveLegality::DropWithNoFurtherMove);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, DropRanks,
    ::testing::Values(DropRankCase{"SentePawnRank1", Side::Sente, PieceKind::Pawn, 1, false},
                      DropRankCase{"SentePawnRank2", Side::Sente, PieceKind::Pawn, 2, true},
                      DropRankCase{"SenteLanceRank1", Side::Sente, PieceKind::Lance, 1, false},
                      DropRankCase{"SenteLanceRank2", Side::Sente, PieceKind::Lance, 2, true},
                      DropRankCase{"SenteKnightRank1", Side::Sente, PieceKind::Knight, 1, false},
                      DropRankCase{"SenteKnightRank2", Side::Sente, PieceKind::Knight, 2, false},
                      DropRankCase{"SenteKnightRank3", Side::Sente, PieceKind::Knight, 3, true},
                      DropRankCase{"SenteSilverRank1", Side::Sente, PieceKind::Silver, 1, true},
                      DropRankCase{"SenteGoldRank1", Side::Sente, PieceKind::Gold, 1, true},
                      DropRankCase{"SenteBishopRank1", Side::Sente, PieceKind::Bishop, 1, true},
                      DropRankCase{"GotePawnRank9", Side::Gote, PieceKind::Pawn, 9, false},
                      DropRankCase{"GotePawnRank8", Side::Gote, PieceKind::Pawn, 8, true},
                      DropRankCase{"GoteLanceRank9", Side::Gote, PieceKind::Lance, 9, false},
                      DropRankCase{"GoteKnightRank8", Side::Gote, PieceKind::Knight, 8, false},
                      DropRankCase{"GoteKnightRank7", Side::Gote, PieceKind::Knight, 7, true},
                      DropRankCase{"GoteGoldRank9", Side::Gote, PieceKind::Gold, 9, true},
                      DropRankCase{"GoteRookRank9", Side::Gote, PieceKind::Rook, 9, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- How each piece moves ----

using SquareSet = std::set<std::pair<int, int>>;

// The squares the legal moves from `from` go to.
SquareSet destinations(const Position& position, Square from) {
    SquareSet squares;
    for (const Move& move : position.legalMoves())
        if (!move.isDrop() && move.from() == from) squares.insert({move.toFile, move.toRank});
    return squares;
}

struct PatternCase {
    const char* name;
    const char* piece;                            // SFEN letters of a sente piece
    std::vector<std::pair<int, int>> steps, rays; // (file, rank) steps for sente
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

// Steps from (5, 5), and rays up to the board's edge; `sign` -1 turns them round for gote.
SquareSet patternFrom(const PatternCase& c, int sign) {
    // For example, the rook's ray (0, -1) from (5, 5) gives (5, 4) to (5, 1) and stops at rank 0;
    // with sign -1 it runs from (5, 6) to (5, 9).
    SquareSet squares;
    for (const auto& [df, dr] : c.steps) squares.insert({5 + sign * df, 5 + sign * dr});
    for (const auto& [df, dr] : c.rays)
        for (int file = 5 + sign * df, rank = 5 + sign * dr; file >= 1 && file <= 9 && rank >= 1 && rank <= 9;
             file += sign * df, rank += sign * dr)
            squares.insert({file, rank});
    return squares;
}

class PiecePattern : public ::testing::TestWithParam<PatternCase> {};

// Each kind alone in the middle of the board goes exactly where its pattern takes it, for sente
// and, turned round, for gote.
TEST_P(PiecePattern, GoesExactlyWhereItsPatternTakesIt) {
    const PatternCase& c = GetParam();
    // For the king no sente king is placed on the last rank, so the tested king is sente's only
    // one.
    const bool king = std::string_view(c.piece) == "K";
    // Gote's king on 2a and sente's on 8i stand clear of every pattern.
    const std::string lastRank = king ? "9" : "1K7";
    // On the fifth rank the piece follows four empty files, so it stands on (5, 5).
    const Position sente =
        positionOf("7k1/9/9/9/4" + std::string(c.piece) + "4/9/9/9/" + lastRank + " b - 1");
    EXPECT_EQ(destinations(sente, {5, 5}), patternFrom(c, 1));
    // Turning maps (5, 5) to itself, so the same square holds gote's piece, and the pattern is
    // taken with its offsets reversed.
    EXPECT_EQ(destinations(turned(sente), {5, 5}), patternFrom(c, -1));
}

// Offsets are (file, rank) for sente, whose forward step is rank - 1: forward, both forward
// diagonals, both sides, and straight back.
const std::vector<std::pair<int, int>> GOLD = {{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}};
const std::vector<std::pair<int, int>> DIAGONALS = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
const std::vector<std::pair<int, int>> ORTHOGONALS = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PiecePattern,
    ::testing::Values(
        PatternCase{"Pawn", "P", {{0, -1}}, {}}, PatternCase{"Lance", "L", {}, {{0, -1}}},
        PatternCase{"Knight", "N", {{-1, -2}, {1, -2}}, {}},
        PatternCase{"Silver", "S", {{0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}, {}},
        PatternCase{"Gold", "G", GOLD, {}}, PatternCase{"Tokin", "+P", GOLD, {}},
        PatternCase{"PromotedLance", "+L", GOLD, {}}, PatternCase{"PromotedKnight", "+N", GOLD, {}},
        PatternCase{"PromotedSilver", "+S", GOLD, {}}, PatternCase{"Bishop", "B", {}, DIAGONALS},
        PatternCase{"Rook", "R", {}, ORTHOGONALS}, PatternCase{"Horse", "+B", ORTHOGONALS, DIAGONALS},
        PatternCase{"Dragon", "+R", DIAGONALS, ORTHOGONALS},
        PatternCase{"King", "K", {{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// From file 1 one of the knight's jumps would leave the board, so only (2, 3) is left; from file 9
// only (8, 3).
TEST(PiecePattern, AKnightOnTheEdgeFileJumpsInwardOnly) {
    EXPECT_EQ(destinations(positionOf("7k1/9/9/9/8N/9/9/9/1K7 b - 1"), {1, 5}), (SquareSet{{2, 3}}));
    EXPECT_EQ(destinations(positionOf("7k1/9/9/9/N8/9/9/9/1K7 b - 1"), {9, 5}), (SquareSet{{8, 3}}));
}

// ---- Check and mate ----

enum class Standing { NotInCheck, InCheck, Mated };

Standing standingOf(const Position& position) {
    // isMate is only asked of a position in check, so a side not in check is never reported as
    // mated.
    if (!position.inCheck()) return Standing::NotInCheck;
    return position.isMate() ? Standing::Mated : Standing::InCheck;
}

struct MateCase {
    const char* name;
    const char* sfen; // gote to move, sente attacking
    Standing standing;
};

void PrintTo(const MateCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckAndMate : public ::testing::TestWithParam<MateCase> {};

// Every position is also judged turned round, with gote attacking.
TEST_P(CheckAndMate, OfTheSideToMove) {
    const Position position = positionOf(GetParam().sfen);
    EXPECT_EQ(standingOf(position), GetParam().standing);
    // The turned position, with gote attacking, must stand the same.
    EXPECT_EQ(standingOf(turned(position)), GetParam().standing);
}

constexpr Standing NONE = Standing::NotInCheck, CHECK = Standing::InCheck, MATE = Standing::Mated;

// In RookCheckAlongAFileNoEscape the king on 1e has neighbours only on files 1 and 2, covered by
// the rooks on 1i and 2i, and stepping back along file 1 keeps it on the checking rook's line.
INSTANTIATE_TEST_SUITE_P(
    Positions, CheckAndMate,
    ::testing::Values(
        MateCase{"NoCheck", "4k4/9/9/9/9/9/4P4/9/K8 w -", NONE},
        MateCase{"SingleCheckWithAFreeNeighbour", "4k4/9/9/9/4R4/9/9/9/K8 w -", CHECK},
        // The king cannot step back along the file: the rook sees through it.
        MateCase{"RookCheckAlongAFileNoEscape", "9/9/9/9/8k/9/9/9/K6RR w -", MATE},
        MateCase{"RookCheckKingStepsAside", "9/9/9/9/8k/9/9/9/K7R w -", CHECK},
        MateCase{"HeadGoldDefendedIsMate", "4k4/4G4/4P4/9/9/9/9/9/K8 w -", MATE},
        MateCase{"HeadGoldUndefendedIsTakenByTheKing", "4k4/4G4/9/9/9/9/9/9/K8 w -", CHECK},
        // Rook and bishop both check; gote's gold could take the bishop but not both checkers.
        MateCase{"DoubleCheckOnlyAnsweredByACapture", "3sks3/9/5G3/g8/B8/9/9/9/4R3K w -", MATE},
        MateCase{"SingleBishopCheckAnsweredByCaptureOrBlock", "3sks3/9/5G3/g8/B8/9/9/9/8K w -", CHECK},
        // Smothered by its own pieces; a knight's check cannot be interposed, even with a rook in hand.
        MateCase{"KnightCheckNoBlockEvenWithAPieceInHand", "3lks3/3ppn3/5N3/9/9/9/9/9/K8 w r", MATE},
        MateCase{"KnightCheckAnsweredByCapture", "3lks3/3ppng2/5N3/9/9/9/9/9/K8 w -", CHECK},
        MateCase{"DistantLanceCheckNothingToInterpose", "3lkl3/3p1p3/9/9/9/9/9/9/K3L4 w -", MATE},
        MateCase{"DistantLanceCheckAnsweredByAGoldDrop", "3lkl3/3p1p3/9/9/9/9/9/9/K3L4 w g", CHECK},
        MateCase{"DistantLanceCheckAnsweredByAPawnDrop", "3lkl3/3p1p3/9/9/9/9/9/9/K3L4 w p", CHECK},
        // Bishop on the long diagonal against the king in the corner: 二歩 forbids a pawn block on
        // files 2, 3 and 4.
        MateCase{"PawnDropBlockRefusedOnEveryFileHoldingAPawn", "8k/6G1l/9/9/4B2p1/6p2/5p3/9/K8 w p", MATE},
        MateCase{"PawnDropBlockAllowedOnAFileWithoutPawn", "8k/6G1l/9/9/4B4/6p2/9/9/K8 w p", CHECK},
        // Rook along gote's last rank: no pawn, lance or knight may be dropped on rank 9.
        MateCase{"PawnDropOnTheDefendersLastRankRefused", "8K/9/9/9/9/9/2S6/l8/k7R w p", MATE},
        MateCase{"LanceDropOnTheDefendersLastRankRefused", "8K/9/9/9/9/9/2S6/l8/k7R w l", MATE},
        MateCase{"KnightDropOnTheDefendersLastRankRefused", "8K/9/9/9/9/9/2S6/l8/k7R w n", MATE},
        MateCase{"SilverDropOnTheDefendersLastRankAllowed", "8K/9/9/9/9/9/2S6/l8/k7R w s", CHECK},
        // The silver on 5b could take the checking knight but is pinned by the rook.
        MateCase{"PinnedDefenderCannotCaptureTheChecker", "3lkl3/3psn3/5N3/9/9/9/9/9/K3R4 w -", MATE},
        MateCase{"UnpinnedDefenderCapturesTheChecker", "3lkl3/3psn3/5N3/9/9/9/9/9/K8 w -", CHECK},
        MateCase{"BishopCheckBlockedByAMovingPiece", "7sk/6G1l/9/9/4B4/9/9/9/K8 w -", CHECK},
        MateCase{"PinnedPieceCannotBlock", "R6sk/6G1l/9/9/4B4/9/9/9/K8 w -", MATE},
        // The squares beside the king are covered by the attacking king alone.
        MateCase{"EscapeCoveredOnlyByTheAttackingKing", "R3k4/9/4K4/9/9/9/9/9/9 w -", MATE},
        MateCase{"EscapeOpenWhenTheAttackingKingStandsFarther", "R3k4/9/9/4K4/9/9/9/9/9 w -", CHECK},
        MateCase{"DragonCheckDiagonallyAdjacentKingSlipsAway", "4k4/5+R3/5P3/9/9/9/9/9/K8 w -", CHECK},
        MateCase{"DragonCheckDiagonallyAdjacentDefendedIsMate", "4k4/5+R3/2N2P3/9/9/9/9/9/K8 w -", MATE},
        MateCase{"HorseCheckFromAfarBlockedByADrop", "8k/9/7GN/9/4+B4/9/9/9/K8 w s", CHECK},
        MateCase{"HorseCheckFromAfarNothingToBlock", "8k/9/7GN/9/4+B4/9/9/9/K8 w -", MATE}),
    [](const auto& info) { return std::string(info.param.name); });

struct VerdictCase {
    const char* name;
    const char* sfen;
    const char* move;
    Verdict verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, JudgeTheMoveBeforeAndAfterItIsMade) {
    // The verdict is asked twice: of the move before it is made, and of the made position through
    // its Undo; both must give the case's verdict.
    const Position before = positionOf(GetParam().sfen);
    const Move move = usiMove(GetParam().move);
    EXPECT_EQ(before.verdict(move), GetParam().verdict);
    Position after = before;
    const Undo undo = after.make(move);
    EXPECT_EQ(after.verdictAfter(undo), GetParam().verdict);
    // After the move, the side to move is mated exactly when the verdict is Mate or PawnDropMate,
    // so a pawn-drop mate is still a mate on the board.
    EXPECT_EQ(after.isMate(),
              GetParam().verdict == Verdict::Mate || GetParam().verdict == Verdict::PawnDropMate);
}

// In TwoPawnsWhileInCheck sente is in check from the rook on 5e, yet the drop onto file 7, which
// already holds sente's pawn, is judged TwoPawns.
INSTANTIATE_TEST_SUITE_P(
    Moves, Verdicts,
    ::testing::Values(
        VerdictCase{"Quiet", START, "7g7f", Verdict::Quiet},
        VerdictCase{"CheckTheKingCanEscape", LEGALITY, "2h2a", Verdict::Check},
        VerdictCase{"MateByADrop", "4k4/9/4P4/9/9/9/9/9/9 b G 1", "G*5b", Verdict::Mate},
        // A pawn moved on the board may mate; only a dropped one may not.
        VerdictCase{"MateByAPawnMoved", "8k/6S2/7GP/9/9/9/9/9/4K4 b - 1", "1c1b", Verdict::Mate},
        VerdictCase{"PawnDropMate", "8k/6G2/9/7N1/9/9/9/9/4K4 b P2r 1", "P*1b", Verdict::PawnDropMate},
        VerdictCase{"KingLeftAttacked", LEGALITY, "5h4g", Verdict::OwnKingLeftAttacked},
        VerdictCase{"KingStepsIntoCheck", "4k4/9/9/9/9/9/9/3r5/4K4 b - 1", "5i5h",
                    Verdict::OwnKingLeftAttacked},
        // 二歩 is judged before the king: the pawn neither blocks the check nor matters.
        VerdictCase{"TwoPawnsWhileInCheck", "4k4/9/9/9/4r4/9/2P6/9/4K4 b P 1", "P*7f", Verdict::TwoPawns}),
    [](const auto& info) { return std::string(info.param.name); });

std::set<std::pair<int, int>> squaresOf(const SquareList& squares) {
    std::set<std::pair<int, int>> set;
    for (const Square square : squares) set.insert({square.file, square.rank});
    return set;
}

TEST(Attackers, AlongLinesDiagonalsStepsAndKnightJumpsNotThroughPieces) {
    // Gote's rook on 5e, bishop on 2e, knight on 4f and silver on 6g all reach 5h, the lance on 5b
    // behind the rook does not; sente's king on 5i stands behind 5h, in check from the rook alone.
    const Position position = positionOf("k8/4l4/9/9/4r2b1/5n3/3s5/9/4K4 b - 1");
    EXPECT_EQ(squaresOf(position.attackers({5, 8}, Side::Gote)),
              (std::set<std::pair<int, int>>{{5, 5}, {2, 5}, {4, 6}, {6, 7}}));
    EXPECT_EQ(squaresOf(position.attackers({5, 8}, Side::Sente)), (std::set<std::pair<int, int>>{{5, 9}}));
    EXPECT_TRUE(position.inCheck());
    EXPECT_EQ(squaresOf(position.checkers()), (std::set<std::pair<int, int>>{{5, 5}}));
    EXPECT_FALSE(Position::evenStart().inCheck());

    // Gote's king on 5a is checked at once by the rook on 5i and the bishop on 9e, and checkers
    // lists both.
    const Position doubleCheck = positionOf("4k4/9/9/9/B8/9/9/9/4R3K w - 1");
    EXPECT_EQ(squaresOf(doubleCheck.checkers()), (std::set<std::pair<int, int>>{{5, 9}, {9, 5}}));
}

} // namespace
