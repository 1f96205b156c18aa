// One move made and unmade: KomaIdou and unmakeMove over real games, the tables and Game::position
// in step, the position key, and what makes a move impossible before it is made.

#include "board/Invariants.h"
#include "board/KomaIdou.h"
#include "board/KomaTori.h"
#include "board/Setup.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::positionOf;

namespace {

// Everything a move changes in the rule tables.
struct Tables {
    int32_t Ban[10][10];
    // Indexed by side, kind and slot number, each size one past its highest index.
    uint8_t Mochigoma[3][8][SLOT_COUNT + 1];
    uint8_t KomaTeban[KOMA_COUNT + 1];
    Ichi KomaIchi[KOMA_COUNT + 1];
    char KomaMoji[KOMA_COUNT + 1];
    char KomaNari[KOMA_COUNT + 1];
    uint8_t Teban, Hantei;
    int32_t Tesuu;
    Position position;
    // A defaulted comparison checks every field, so one stray value anywhere fails a take-back.
    bool operator==(const Tables&) const = default;
};

Tables tablesOf(const Game& g) {
    Tables t;
    // Ban is 10 × 10 = 100 ints, copied as one flat run.
    std::copy(&g.Ban[0][0], &g.Ban[0][0] + 100, &t.Ban[0][0]);
    // sizeof counts bytes. That equals the element count only while the slots are one-byte
    // uint8_t, as Tables declares them.
    std::copy(&g.Mochigoma[0][0][0], &g.Mochigoma[0][0][0] + sizeof g.Mochigoma, &t.Mochigoma[0][0][0]);
    std::copy(std::begin(g.KomaTeban), std::end(g.KomaTeban), t.KomaTeban);
    std::copy(std::begin(g.KomaIchi), std::end(g.KomaIchi), t.KomaIchi);
    std::copy(std::begin(g.KomaMoji), std::end(g.KomaMoji), t.KomaMoji);
    std::copy(std::begin(g.KomaNari), std::end(g.KomaNari), t.KomaNari);
    t.Teban = g.Teban;
    t.Hantei = g.Hantei;
    t.Tesuu = g.Tesuu;
    t.position = g.position;
    return t;
}

std::vector<std::string> fixtureGames() {
    std::vector<std::string> games;
    // Every file in the fixture directory counts. Each line starting with "position" yields one
    // game: the USI moves after " moves".
    for (const auto& entry : std::filesystem::directory_iterator(KESURAMO_REFEREE_FIXTURES)) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);)
            if (line.starts_with("position")) games.push_back(line.substr(line.find(" moves") + 6));
    }
    return games;
}

void startGame(Game& game, ScenePoses& scene) {
    // The record starts with "START", so move n, counting from 1, sits at record[n]; the replay
    // below reads it there.
    game.records.moveRecord = {"START"};
    HirateHaichi(game, scene);
}

// Plays a fixture game to its end or its first impossible move, checking the tables against
// Game::position after every move; returns the tables before each move made.
std::vector<Tables> playGame(Game& game, ScenePoses& scene, const std::string& moves) {
    SilentFeedback silent;
    std::vector<Tables> before;
    std::istringstream words(moves);
    for (std::string text; words >> text;) {
        // Each move is made with NingenTeban set to the side about to move, whichever side that
        // is.
        game.NingenTeban = game.Teban;
        const MoveReading read = readUsiMove(text);
        // An unreadable move, or one that moveProblem refuses, ends the game before its snapshot
        // is taken, so before holds exactly the moves made.
        if (!read.move) break;
        if (!moveProblem(game, *read.move).empty()) break;
        before.push_back(tablesOf(game));
        KomaIdou(game, scene, silent, *read.move);
        EXPECT_EQ(gameInconsistency(game), "") << "after " << text;
        // A verdict of HANTEI_TSUMI or beyond ends the game; later words on the line are not
        // played.
        if (game.Hantei >= HANTEI_TSUMI) break;
    }
    return before;
}

TEST(MakeUnmake, RealGamesAreTakenBackExactlyAndMadeAgainFromTheRecord) {
    const std::vector<std::string> games = fixtureGames();
    ASSERT_GT(games.size(), 10u);
    size_t moves = 0;
    for (const std::string& line : games) {
        Game game;
        ScenePoses scene;
        startGame(game, scene);
        const ScenePoses startScene = scene;
        const std::vector<Tables> before = playGame(game, scene, line);
        // After the first failing game the remaining games are skipped.
        if (::testing::Test::HasFailure()) return;
        moves += before.size();
        const Tables end = tablesOf(game);
        const TextLines record = game.records.moveRecord, captures = game.records.captureLog;
        const std::string endSfen = fullSfen(game);

        // Moves are taken back last first. After undoing move i + 1, the tables must equal the
        // snapshot taken just before it was made.
        for (size_t i = before.size(); i-- > 0;) {
            unmakeMove(game, scene);
            ASSERT_TRUE(tablesOf(game) == before[i]) << line << "\nback over move " << i + 1;
            ASSERT_EQ(gameInconsistency(game), "") << "back over move " << i + 1;
        }
        EXPECT_TRUE(game.history.empty());
        // The scene poses must come back too, compared piece by piece against the start.
        for (int n = 1; n <= KOMA_COUNT; ++n) ASSERT_EQ(scene.koma[n], startScene.koma[n]) << "piece " << n;

        SilentFeedback silent;
        for (size_t i = 0; i < before.size(); ++i)
            KomaIdou(game, scene, silent, *readUsiMove(record[i + 1]).move);
        EXPECT_TRUE(tablesOf(game) == end) << line;
        EXPECT_EQ(fullSfen(game), endSfen);
        EXPECT_EQ(game.records.moveRecord, record) << "made again, the record is not written twice";
        EXPECT_EQ(game.records.captureLog, captures);
        EXPECT_EQ(gameInconsistency(game), "");
    }
    // Together the fixtures must supply more than 10000 made moves.
    EXPECT_GT(moves, 10000u);
}

TEST(MakeUnmake, AnotherMoveAfterGoingBackCutsTheRecord) {
    Game game;
    ScenePoses scene;
    startGame(game, scene);
    // Sente's bishop takes on 2b and gote's silver takes it back, so both moves unmade here are
    // captures.
    kesuramo::testing::playMoves(game, scene, "7g7f 3c3d 8h2b+ 3a2b");
    unmakeMove(game, scene);
    unmakeMove(game, scene);
    SilentFeedback silent;
    game.NingenTeban = SENTE;
    // A new move after two take-backs replaces them. The record drops both moves, and the capture
    // log loses their entries, leaving it empty.
    KomaIdou(game, scene, silent, *readUsiMove("2g2f").move);
    EXPECT_EQ(game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "2g2f"}));
    EXPECT_TRUE(game.records.captureLog.empty());
    // history holds one entry per move still made: 7g7f, 3c3d and 2g2f.
    EXPECT_EQ(game.history.size(), 3u);
}

TEST(PositionKey, ComesBackWithThePositionAndCountsTheSideToMove) {
    Game game;
    ScenePoses scene;
    startGame(game, scene);
    const uint64_t start = game.position.key();
    // Both silvers step out and back, so the start position returns with sente to move and the key
    // must match.
    kesuramo::testing::playMoves(game, scene, "7i6h 3a4b 6h7i 4b3a");
    EXPECT_EQ(game.position.key(), start);
    kesuramo::testing::playMoves(game, scene, "3i4h");
    EXPECT_NE(game.position.key(), start);
    Position sente = game.position;
    // This copy differs from the played position only in the side to move: after 3i4h it is gote's
    // turn.
    sente.setSideToMove(Side::Sente);
    EXPECT_NE(sente.key(), game.position.key()) << "the side to move counts";
}

TEST(MakeMove, DropTakesTheHighestSlotOfTheSideToMove) {
    Game game = positionOf({{"K", 5, 9}, {"k", 5, 1}}, GOTE, "2p", SENTE);
    // Read before the drop. With two pawns held topSlot is 2, and that slot's piece is the one
    // expected on 5e.
    const int top = game.Mochigoma[GOTE][FU][topSlot(game, GOTE, FU)];
    ASSERT_EQ(topSlot(game, GOTE, FU), 2);
    ScenePoses scene;
    SilentFeedback silent;
    KomaIdou(game, scene, silent, *readUsiMove("P*5e").move); // upper case for either side
    EXPECT_EQ(game.Ban[5][5], top);
    EXPECT_EQ(game.Mochigoma[GOTE][FU][2], 0);
    EXPECT_NE(game.Mochigoma[GOTE][FU][1], 0);
    EXPECT_EQ(handCount(game, GOTE, FU), 1);
    // Sente's 16 is the 18 pawns less gote's two.
    EXPECT_EQ(handCount(game, SENTE, FU), 16) << "the other side's hand is not touched";
    EXPECT_EQ(gameInconsistency(game), "");
}

// Each case starts from the even game. The refusal must return its exact message and leave every
// table as it was.
TEST(MoveProblem, ImpossibleMovesAreRefusedWithTablesUnchanged) {
    const struct {
        const char* move;
        const char* problem;
    } cases[] = {
        {"5e5d", "移動元に駒がありません"},
        {"3c3d", "移動元の駒は相手の駒です"},
        {"P*5e", "持駒にない駒は打てません"},
        {"P*5a", "駒のある升には打てません"},
        {"9i9g", "移動先に自分の駒があります"},
        {"6i5i", "移動先に自分の駒があります"},
        {"4i4h+", "成れない駒を成ろうとしました"},
        {"5i5h+", "成れない駒を成ろうとしました"},
        {"7g7e", "その駒はそこへ動けません"},
        {"7g7f+", "敵陣の外では成れません"},
        {"7g7f ", "指し手として読めません: \"7g7f \""},
        {"7g7", "指し手として読めません: \"7g7\""},
    };
    for (const auto& c : cases) {
        Game game;
        ScenePoses scene;
        startGame(game, scene);
        const Tables before = tablesOf(game);
        // The last two cases show the text is read exactly as given: a trailing space or a missing
        // rank makes it unreadable, and the message quotes the text.
        EXPECT_EQ(usiMoveProblem(game, c.move), c.problem) << c.move;
        EXPECT_TRUE(tablesOf(game) == before) << c.move;
    }
    // Gote's rook on 5h can reach 5i, where sente's king stands. A move onto the king gets its own
    // message, even though the rook may promote there.
    Game game = positionOf({{"K", 5, 9}, {"k", 1, 1}, {"r", 5, 8}}, GOTE);
    EXPECT_EQ(usiMoveProblem(game, "5h5i+"), "玉は取れません");
}

} // namespace
