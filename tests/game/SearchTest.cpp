// Attack maps, move targets and drop squares.

#include "game/Search.h"
#include "game/Setup.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::positionOf;
using kesuramo::testing::turned;

namespace {

using Square = std::pair<int, int>;
using Squares = std::set<Square>;

// Collects every square whose Kouka[side] entry is nonzero as a (suji, dan) pair over 1..9 on both
// axes, so a whole attack or target map is compared to an expected set in one EXPECT_EQ.
Squares marked(const Game& game, int side) {
    Squares squares;
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan)
            if (game.Kouka[side][suji][dan]) squares.insert({suji, dan});
    return squares;
}

// Squares from (suji, dan) in one direction up to the board's edge.
void addRay(Squares& squares, int suji, int dan, int dSuji, int dDan) {
    // Starts one step from the origin, so the origin itself is never added, and ignores pieces, so
    // it only fits an otherwise empty line; from (5, 5) with (0, -1) it adds (5, 4), (5, 3), (5,
    // 2) and (5, 1).
    for (suji += dSuji, dan += dDan; suji >= 1 && suji <= 9 && dan >= 1 && dan <= 9;
         suji += dSuji, dan += dDan)
        squares.insert({suji, dan});
}

// One piece kind's expected pattern: steps are single offsets taken once, rays are directions slid
// to the edge by addRay.
struct PatternCase {
    const char* name;
    const char* piece;
    std::vector<Square> steps; // (dSuji, dDan) for sente; gote's are the opposite
    std::vector<Square> rays;
};

// gtest shows a case by its name rather than its bytes.
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

class PiecePattern : public ::testing::TestWithParam<PatternCase> {};

// sign is 1 for sente and -1 for gote and flips every offset, so the pawn step (0, -1) from (5, 5)
// gives (5, 4) for sente and (5, 6) for gote; steps reach at most two squares, which stays on the
// board from the centre.
Squares expectedFrom(const PatternCase& c, int suji, int dan, int sign) {
    Squares squares;
    for (const auto& [ds, dd] : c.steps) squares.insert({suji + sign * ds, dan + sign * dd});
    for (const auto& [ds, dd] : c.rays) addRay(squares, suji, dan, sign * ds, sign * dd);
    return squares;
}

// Each kind alone in the middle of the board: IdouSaki marks exactly its pattern, for both sides.
TEST_P(PiecePattern, MarksExactlyItsMoves) {
    const PatternCase& c = GetParam();
    // A king case is its own sente king; otherwise sente's king goes to (8, 9) and gote's to (2,
    // 1), squares off every step and ray from (5, 5), so no slide is cut short.
    const bool king = std::string_view(c.piece) == "K";
    Game game = king ? positionOf({{c.piece, 5, 5}, {"k", 2, 1}}, SENTE)
                     : positionOf({{c.piece, 5, 5}, {"K", 8, 9}, {"k", 2, 1}}, SENTE);
    // IdouSaki computes targets for the piece number in SentakuKoma, read here from the board
    // square.
    game.SentakuKoma = static_cast<uint8_t>(game.Ban[5][5]);
    IdouSaki(game);
    EXPECT_EQ(marked(game, SENTE), expectedFrom(c, 5, 5, 1));

    // In the turned position the centre holds gote's piece, so its targets must be the mirrored
    // pattern and land in gote's map.
    Game gote = turned(game);
    gote.SentakuKoma = static_cast<uint8_t>(gote.Ban[5][5]);
    IdouSaki(gote);
    EXPECT_EQ(marked(gote, GOTE), expectedFrom(c, 5, 5, -1));
}

// Offsets in sente's frame, where forward is dan -1: three squares ahead, two sideways and one
// straight back, shared by the gold and the four promoted minor pieces.
const std::vector<Square> GOLD = {{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}};
const std::vector<Square> DIAGONALS = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
const std::vector<Square> ORTHOGONALS = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// Horse is the bishop's rays plus orthogonal single steps and Dragon the rook's rays plus diagonal
// steps; each case's name becomes the test name.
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

// Sente's pawns on rank 7 reach rank 6 on all nine files, nothing of sente's reaches (5, 5), and
// no check is counted.
TEST(AttackMap, StartPositionMarksRankSixForSenteWithoutCheck) {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    SenteKouka(game);
    for (int suji = 1; suji <= 9; ++suji) EXPECT_EQ(game.Kouka[SENTE][suji][6], 1) << suji;
    EXPECT_EQ(game.Kouka[SENTE][5][5], 0);
    EXPECT_EQ(game.OuteSuu, 0);
}

// OuteKoma is zeroed first so the 19 afterwards must come from SenteKouka; the rook's file passes
// the king on (5, 5), keeps marking, and ends on the pawn at (5, 2).
TEST(AttackMap, RookCheckMarksThroughTheKingUpToTheFirstPiece) {
    Game game = positionOf({{"R", 5, 9}, {"k", 5, 5}, {"p", 5, 2}, {"K", 9, 9}}, SENTE);
    game.OuteKoma = 0;
    SenteKouka(game);
    for (int dan = 2; dan <= 8; ++dan) EXPECT_EQ(game.Kouka[SENTE][5][dan], 1) << dan;
    EXPECT_EQ(game.Kouka[SENTE][5][1], 0) << "the ray ends on the pawn behind the king";
    EXPECT_EQ(game.OuteSuu, 1);
    EXPECT_EQ(game.OuteKoma, 19);
}

// Gote is to move, so sente's king adds nothing; the rook's upward slide marks its own gold on (5,
// 3) and stops there, and its leftward slide marks the pawn on (3, 5) but not (2, 5).
TEST(AttackMap, SlideStopsOnOwnAndEnemyPiecesAndMarksThem) {
    Game game = positionOf({{"R", 5, 5}, {"G", 5, 3}, {"p", 3, 5}, {"K", 9, 9}, {"k", 1, 1}}, GOTE);
    SenteKouka(game);
    EXPECT_EQ(game.Kouka[SENTE][5][3], 1) << "a defended own piece shows as attacked";
    EXPECT_EQ(game.Kouka[SENTE][3][5], 1);
    EXPECT_EQ(game.Kouka[SENTE][2][5], 0);
    EXPECT_EQ(game.Kouka[SENTE][4][5], 1);
    // (5, 2) is attacked by the gold, not by the rook: the rook stops on (5, 3).
    EXPECT_EQ(game.Kouka[SENTE][5][1], 0);
}

// The first two checks read maps left by positionOf itself; after Teban changes both maps are
// rebuilt and the kings swap roles.
TEST(AttackMap, KingCountsOnlyWhileItsSideIsToMove) {
    Game game = positionOf({{"K", 5, 5}, {"k", 5, 1}}, SENTE);
    EXPECT_EQ(game.Kouka[SENTE][5][4], 1);
    EXPECT_EQ(game.Kouka[GOTE][5][2], 0) << "gote's king is not to move";
    game.Teban = GOTE;
    SenteKouka(game);
    GoteKouka(game);
    EXPECT_EQ(game.Kouka[SENTE][5][4], 0);
    EXPECT_EQ(game.Kouka[GOTE][5][2], 1);
}

// Each of these pieces has no square ahead on the board: pawn and lance on rank 1, knights on
// ranks 1 and 2, and the king is left out because gote moves.
TEST(AttackMap, PiecesOnTheLastRanksMarkNothing) {
    Game game =
        positionOf({{"P", 5, 1}, {"L", 6, 1}, {"N", 7, 2}, {"N", 8, 1}, {"K", 9, 9}, {"k", 1, 5}}, GOTE);
    SenteKouka(game);
    Squares expected; // nothing at all: the king is not to move
    EXPECT_EQ(marked(game, SENTE), expected);
}

// From (1, 5) the knight's jumps are (0, 3) and (2, 3); file 0 is off the board, leaving one
// square.
TEST(AttackMap, KnightOnTheEdgeFileJumpsInwardOnly) {
    Game game = positionOf({{"N", 1, 5}, {"K", 9, 9}, {"k", 9, 1}}, GOTE);
    SenteKouka(game);
    EXPECT_EQ(marked(game, SENTE), (Squares{{2, 3}}));
}

// The hand string puts sente pieces in hand; with gote to move and nothing else on the board,
// sente's map stays empty.
TEST(AttackMap, PiecesInHandContributeNothing) {
    Game game = positionOf({{"K", 9, 9}, {"k", 1, 1}}, GOTE, "RBGSNLP");
    SenteKouka(game);
    EXPECT_TRUE(marked(game, SENTE).empty());
}

// The rook checks along file 5 and the bishop along (8, 4), (7, 3), (6, 2); OuteKoma keeps the
// checker processed last.
TEST(AttackMap, TwoCheckersCountTwiceAndTheHigherNumberIsKept) {
    Game game = positionOf({{"R", 5, 9}, {"B", 9, 5}, {"k", 5, 1}, {"K", 1, 9}}, SENTE);
    SenteKouka(game);
    EXPECT_EQ(game.OuteSuu, 2);
    EXPECT_EQ(game.OuteKoma, 19) << "rook 19 is expanded after bishop 18";
}

// Without a check OuteKoma is left as it was, so the preset 33 survives the rebuild.
TEST(AttackMap, BuildWithoutCheckKeepsOuteKoma) {
    Game game = positionOf({{"K", 9, 9}, {"k", 1, 1}}, SENTE);
    game.OuteKoma = 33;
    SenteKouka(game);
    EXPECT_EQ(game.OuteSuu, 0);
    EXPECT_EQ(game.OuteKoma, 33);
}

// TRIAL_MARK on the rook's file is marked and ends the slide, yet even with NeraiGyoku set it is
// not taken for a king, so no check is counted.
TEST(AttackMap, TrialMarkStopsASlideAndIsNoKing) {
    Game game = positionOf({{"R", 5, 9}, {"K", 9, 9}, {"k", 1, 1}}, SENTE);
    game.Ban[5][5] = TRIAL_MARK;
    game.NeraiGyoku = 40;
    SenteKouka(game);
    EXPECT_EQ(game.Kouka[SENTE][5][5], 1);
    EXPECT_EQ(game.Kouka[SENTE][5][4], 0);
    EXPECT_EQ(game.OuteSuu, 0);
}

TEST(AttackMap, ReachWalkerFindsTheMarkedSquareOnlyUnblocked) {
    Game game = positionOf({{"R", 5, 9}, {"B", 1, 1}, {"P", 3, 3}, {"K", 9, 9}, {"k", 2, 8}}, SENTE);
    game.Ban[5][5] = TRIAL_MARK;
    game.Mejirushi = TRIAL_MARK;
    game.TodokuKoma = 0;
    for (const uint8_t shu : ugokiPattern(game, 18, SENTE)) TodokuUgoki(game, 18, shu);
    EXPECT_EQ(game.TodokuKoma, 0) << "the bishop's diagonal is blocked by the pawn on (3, 3)";
    for (const uint8_t shu : ugokiPattern(game, 19, SENTE)) TodokuUgoki(game, 19, shu);
    EXPECT_EQ(game.TodokuKoma, 19);
}

// Move targets of a held piece.

TEST(IdouSaki, RookTargetsStopAtOwnAndEnemyPieces) {
    // Targets include the own silver's square (5, 3) just as the attack map does; leftward the
    // slide ends on the enemy pawn at (2, 5), so (1, 5) is absent.
    Game game = positionOf({{"R", 5, 5}, {"S", 5, 3}, {"p", 2, 5}, {"K", 9, 9}, {"k", 1, 1}}, SENTE);
    game.SentakuKoma = static_cast<uint8_t>(game.Ban[5][5]);
    IdouSaki(game);
    Squares expected{{5, 4}, {5, 3}, {4, 5}, {3, 5}, {2, 5}};
    for (int suji = 6; suji <= 9; ++suji) expected.insert({suji, 5});
    for (int dan = 6; dan <= 9; ++dan) expected.insert({5, dan});
    EXPECT_EQ(marked(game, SENTE), expected);
}

// On the bottom edge the king has five neighbours, in the corner three.
TEST(IdouSaki, KingGetsTheNeighboursOnTheBoard) {
    Game game = positionOf({{"K", 5, 9}, {"k", 5, 1}}, SENTE);
    game.SentakuKoma = 20;
    IdouSaki(game);
    EXPECT_EQ(marked(game, SENTE), (Squares{{4, 9}, {6, 9}, {4, 8}, {5, 8}, {6, 8}}));
    Game corner = positionOf({{"K", 9, 9}, {"k", 5, 1}}, SENTE);
    corner.SentakuKoma = 20;
    IdouSaki(corner);
    EXPECT_EQ(marked(corner, SENTE).size(), 3u);
}

// A drop test: the side dropping, its hand as piece letters, the rank on file 5 and whether the
// drop may be made.
struct DropCase {
    const char* name;
    int side;
    const char* hand;
    int dan;
    bool allowed;
};

// gtest shows a case by its name rather than its bytes.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropSquare : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropSquare, RankRules) {
    const DropCase& c = GetParam();
    Game game = positionOf({{"K", 9, 9}, {"k", 1, 1}}, c.side, c.hand, c.side == SENTE ? GOTE : SENTE);
    // A piece in hand is found by its suji being 10 plus its side; with a single piece in hand
    // that is the one dropped.
    for (int koma = 1; koma <= KOMA_COUNT; ++koma)
        if (game.KomaIchi[koma].Suji == 10 + c.side) game.SentakuKoma = static_cast<uint8_t>(koma);
    // Hantei is cleared first so the last check shows that rank rules alone never set a verdict.
    game.Hantei = HANTEI_NONE;
    EXPECT_EQ(UchiHantei(game, 5, c.dan), c.allowed);
    EXPECT_EQ(game.Hantei, HANTEI_NONE);
}

// Pawn and lance may not be dropped on the side's last rank and the knight not on its last two,
// rank 1 and 2 for sente, 9 and 8 for gote; other kinds may go anywhere.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DropSquare,
    ::testing::Values(
        DropCase{"SentePawnRank1", SENTE, "P", 1, false}, DropCase{"SentePawnRank2", SENTE, "P", 2, true},
        DropCase{"SenteLanceRank1", SENTE, "L", 1, false}, DropCase{"SenteKnightRank2", SENTE, "N", 2, false},
        DropCase{"SenteKnightRank1", SENTE, "N", 1, false}, DropCase{"SenteKnightRank3", SENTE, "N", 3, true},
        DropCase{"GotePawnRank9", GOTE, "p", 9, false}, DropCase{"GotePawnRank8", GOTE, "p", 8, true},
        DropCase{"GoteLanceRank9", GOTE, "l", 9, false}, DropCase{"GoteKnightRank8", GOTE, "n", 8, false},
        DropCase{"GoteKnightRank7", GOTE, "n", 7, true}, DropCase{"SenteGoldRank1", SENTE, "G", 1, true},
        DropCase{"SenteSilverRank1", SENTE, "S", 1, true}, DropCase{"SenteBishopRank1", SENTE, "B", 1, true},
        DropCase{"GoteRookRank9", GOTE, "r", 9, true}, DropCase{"GoteGoldRank9", GOTE, "g", 9, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A second pawn on file 5 is still accepted by UchiHantei, but the foul is recorded in Hantei as
// HANTEI_NIFU; a tokin or the opponent's pawn on the file leaves Hantei untouched.
TEST(UchiHantei, SecondPawnOnAFileIsAllowedButFlaggedNifu) {
    Game game = positionOf({{"P", 5, 7}, {"K", 9, 9}, {"k", 1, 1}}, SENTE, "P", GOTE);
    game.SentakuKoma = game.Mochigoma[SENTE][FU][1];
    game.Hantei = HANTEI_NONE;
    EXPECT_TRUE(UchiHantei(game, 5, 5));
    EXPECT_EQ(game.Hantei, HANTEI_NIFU);

    Game tokin = positionOf({{"+P", 5, 7}, {"K", 9, 9}, {"k", 1, 1}}, SENTE, "P", GOTE);
    tokin.SentakuKoma = tokin.Mochigoma[SENTE][FU][1];
    tokin.Hantei = HANTEI_NONE;
    EXPECT_TRUE(UchiHantei(tokin, 5, 5));
    EXPECT_EQ(tokin.Hantei, HANTEI_NONE) << "a promoted pawn does not count";

    Game gotePawn = positionOf({{"p", 5, 3}, {"K", 9, 9}, {"k", 1, 1}}, SENTE, "P", GOTE);
    gotePawn.SentakuKoma = gotePawn.Mochigoma[SENTE][FU][1];
    gotePawn.Hantei = HANTEI_NONE;
    EXPECT_TRUE(UchiHantei(gotePawn, 5, 5));
    EXPECT_EQ(gotePawn.Hantei, HANTEI_NONE) << "the opponent's pawn does not count";
}

// NifuNashi is false when the side already has an unpromoted pawn on the file: sente's pawn on
// file 5 counts, the tokin on file 4 does not, and gote's pawn on file 6 counts only for gote.
TEST(NifuNashi, LooksForTheSidesUnpromotedPawnOnTheFile) {
    Game game = positionOf({{"P", 5, 7}, {"+P", 4, 3}, {"p", 6, 3}, {"K", 9, 9}, {"k", 1, 1}}, SENTE);
    EXPECT_FALSE(NifuNashi(game, SENTE, 5));
    EXPECT_TRUE(NifuNashi(game, SENTE, 4));
    EXPECT_TRUE(NifuNashi(game, SENTE, 6));
    EXPECT_FALSE(NifuNashi(game, GOTE, 6));
}

} // namespace
