/*
 * Checks the rule tables that set-up builds. HirateHaichi must place all 40 pieces of the even
 * game with their letters, marks, owners and scene poses, and must wipe every trace of a previous
 * game, including a capture made by hand. Shokika is shown to clear only the board and the stands,
 * leaving the per-piece tables as they were, and piece kinds are fixed by number in a default
 * Game. setUpSfen loads a position with five pieces, parks the rest with no owner and plays on
 * from it, and refuses a bad SFEN while leaving Game::position unchanged.
 */
#include "board/Setup.h"

#include "board/Invariants.h"
#include "board/KomaIdou.h"
#include "board/KomaTori.h"
#include "board/SfenPosition.h"
#include "game/Notation.h"
#include "game/UsiMove.h"

#include <gtest/gtest.h>

#include <string>

using namespace kesuramo;

namespace {

// Expected tables for one piece number: file, rank, letter, mark and owner, with 1 for sente and 2
// for gote.
struct StartRow {
    int koma;
    int suji, dan;
    char moji, nari;
    int side;
};

// One row per kind and side: enough to catch a swapped file, rank, letter or owner.
const StartRow START_ROWS[] = {
    {1, 1, 7, 'P', '-', 1},  {9, 9, 7, 'P', '-', 1},  {10, 1, 9, 'L', '-', 1}, {11, 9, 9, 'L', '-', 1},
    {12, 2, 9, 'N', '-', 1}, {13, 8, 9, 'N', '-', 1}, {14, 3, 9, 'S', '-', 1}, {15, 7, 9, 'S', '-', 1},
    {16, 4, 9, 'G', '+', 1}, {17, 6, 9, 'G', '+', 1}, {18, 8, 8, 'B', '-', 1}, {19, 2, 8, 'R', '-', 1},
    {20, 5, 9, 'K', '+', 1}, {21, 1, 3, 'p', '-', 2}, {29, 9, 3, 'p', '-', 2}, {30, 1, 1, 'l', '-', 2},
    {31, 9, 1, 'l', '-', 2}, {32, 2, 1, 'n', '-', 2}, {33, 8, 1, 'n', '-', 2}, {34, 3, 1, 's', '-', 2},
    {35, 7, 1, 's', '-', 2}, {36, 4, 1, 'g', '+', 2}, {37, 6, 1, 'g', '+', 2}, {38, 2, 2, 'b', '-', 2},
    {39, 8, 2, 'r', '-', 2}, {40, 5, 1, 'k', '+', 2},
};

} // namespace

TEST(Setup, EvenGameTablesHoldEveryPieceOnItsStartSquare) {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    for (const StartRow& row : START_ROWS) {
        SCOPED_TRACE(row.koma);
        EXPECT_EQ(game.Ban[row.suji][row.dan], row.koma);
        EXPECT_EQ(game.KomaIchi[row.koma], (Ichi{uint8_t(row.suji), uint8_t(row.dan)}));
        EXPECT_EQ(game.KomaMoji[row.koma], row.moji);
        EXPECT_EQ(game.KomaNari[row.koma], row.nari);
        EXPECT_EQ(game.KomaTeban[row.koma], row.side);
        const Vec3 p = scene.position(row.koma);
        // Board squares map to x = -0.35 × file and z = 0.38 × rank, so sente's king on 5i sits at
        // x -1.75, z 3.42.
        EXPECT_DOUBLE_EQ(p.x, -0.35 * row.suji);
        EXPECT_DOUBLE_EQ(p.z, 0.38 * row.dan);
        EXPECT_EQ(p.y, 0.0);
        EXPECT_EQ(scene.koma[row.koma].facing, row.side);
    }
    int occupied = 0;
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) occupied += game.Ban[suji][dan] != 0;
    EXPECT_EQ(occupied, 40);
    EXPECT_EQ(game.KomaTeban[0], 0) << "an empty square must belong to nobody";
    EXPECT_EQ(startSfen(game), "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
    // After set-up the last-move marker's y is -1.0, the same value checked after a shown marker
    // is cleared below.
    EXPECT_EQ(scene.lastMoveMarker.y, -1.0);
}

TEST(Setup, KindsAreFixedByPieceNumber) {
    // A default-constructed Game already holds the kinds, with no set-up call.
    const Game game;
    // One digit per piece number from 1 to 39: nine pawns, two each of the next four kinds, then
    // one bishop, one rook and sente's king; gote's run is the same without its king. Number 40 is
    // checked separately.
    const std::string kinds = "111111111223344556781111111112233445567";
    for (int n = 1; n <= 39; ++n) EXPECT_EQ(game.KomaShurui[n], kinds[n - 1] - '0') << n;
    EXPECT_EQ(game.KomaShurui[40], GYOKU);
}

TEST(Setup, ShokikaEmptiesBoardAndStandsOnly) {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    // A stand slot is filled by hand so the test can see Shokika clear it.
    game.Mochigoma[GOTE][FU][3] = 7;
    Shokika(game);
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) EXPECT_EQ(game.Ban[suji][dan], 0);
    EXPECT_EQ(game.Mochigoma[GOTE][FU][3], 0);
    EXPECT_EQ(game.KomaIchi[20], (Ichi{5, 9})) << "per-piece tables keep the last game's values";
    EXPECT_EQ(game.KomaMoji[40], 'k');
}

TEST(Setup, PreviousGameLeavesNoTrace) {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    // A promoted bishop captured by gote, a pawn in gote's hand, a moved king, a shown marker.
    game.Ban[8][8] = 0;
    game.KomaNari[18] = '-';
    game.KomaMoji[18] = 'b';
    game.KomaTeban[18] = GOTE;
    game.KomaIchi[18] = {SUJI_GOTE_DAI, 1};
    game.Mochigoma[GOTE][KAKU][1] = 18;
    scene.posePromoted(18);
    scene.setPosition(18, {-3.62, 0, 1.13});
    game.Mochigoma[GOTE][FU][1] = 3;
    game.Ban[5][9] = 0;
    game.Ban[5][8] = 20;
    game.KomaIchi[20] = {5, 8};
    scene.showLastMoveMarker(5, 8);

    // Set-up runs again over the changed tables and scene; each changed value must return to its
    // start.
    HirateHaichi(game, scene);
    EXPECT_EQ(game.Ban[8][8], 18);
    EXPECT_EQ(game.Ban[5][9], 20);
    EXPECT_EQ(game.Ban[5][8], 0);
    EXPECT_EQ(game.KomaMoji[18], 'B');
    EXPECT_EQ(game.KomaTeban[18], SENTE);
    EXPECT_EQ(game.KomaNari[18], '-');
    EXPECT_FALSE(scene.koma[18].faceDown);
    EXPECT_EQ(scene.koma[18].facing, SENTE);
    EXPECT_EQ(game.Mochigoma[GOTE][KAKU][1], 0);
    EXPECT_EQ(game.Mochigoma[GOTE][FU][1], 0);
    EXPECT_EQ(startSfen(game), "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
    EXPECT_EQ(scene.lastMoveMarker.y, -1.0);
}

// A position with fewer than 40 pieces on the game tables: the rest lie parked, owned by nobody,
// and the game plays on from it.
TEST(SetUpSfen, SetsOutAPositionWithFewerPiecesAndPlaysOn) {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    // The SFEN puts a promoted rook on 1i, one gold in sente's hand and one pawn in gote's. With
    // the two kings that makes five pieces, so 35 stay parked.
    ASSERT_EQ(setUpSfen(game, scene, "4k4/9/9/9/9/9/9/9/4K3+R w Gp 7"), std::nullopt);
    EXPECT_EQ(gameInconsistency(game), "");
    EXPECT_EQ(game.Ban[5][9], gyokuOf(SENTE));
    EXPECT_EQ(game.Ban[5][1], gyokuOf(GOTE));
    EXPECT_TRUE(promotedFaceShows(game, game.Ban[1][9]));
    EXPECT_EQ(handCount(game, SENTE, KIN), 1);
    EXPECT_EQ(handCount(game, GOTE, FU), 1);
    int parked = 0;
    for (int koma = 1; koma <= KOMA_COUNT; ++koma)
        if (game.KomaTeban[koma] == 0) {
            ++parked;
            EXPECT_EQ(scene.koma[koma].position, PiecePose{}.position);
        }
    EXPECT_EQ(parked, 35);
    EXPECT_EQ(game.Teban, GOTE);
    // The move count restarts: Tesuu is 0 and fullSfen writes 1, although the input gave 7.
    // game.position still equals what readSfen makes of the input.
    EXPECT_EQ(game.Tesuu, 0);
    EXPECT_EQ(fullSfen(game), "4k4/9/9/9/9/9/9/9/4K3+R w Gp 1");
    EXPECT_EQ(game.position, *readSfen("4k4/9/9/9/9/9/9/9/4K3+R w Gp 7").position);

    SilentFeedback silent;
    // Gote drops its pawn on 5h, in front of sente's king on 5i, which gives check (HANTEI_OUTE).
    game.NingenTeban = GOTE;
    EXPECT_EQ(playUsiMove(game, scene, silent, "P*5h"), "");
    EXPECT_EQ(game.Hantei, HANTEI_OUTE);
    EXPECT_EQ(gameInconsistency(game), "");
}

TEST(SetUpSfen, RefusesWithTheGameUntouched) {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    const Position before = game.position;
    // A board without gote's king and a hand of 19 pawns are each refused with their own
    // SfenError. setUpSfen returns the error in an optional that is empty on success.
    EXPECT_EQ(setUpSfen(game, scene, "9/9/9/9/9/9/9/9/4K4 b - 1")->error, SfenError::KingMissing);
    EXPECT_EQ(setUpSfen(game, scene, "4k4/9/9/9/9/9/9/9/4K4 b 19P 1")->error, SfenError::HandCountTooLarge);
    EXPECT_EQ(game.position, before);
    EXPECT_EQ(gameInconsistency(game), "");
}
