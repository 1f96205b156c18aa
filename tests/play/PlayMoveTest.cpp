// A move played: its verdict, what is shown and sounded, the turn, the title, the record and the
// engine's position line, and the record cut when another move follows a step back.

#include "play/PlayMove.h"

#include "board/Invariants.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "play/TitleText.h"
#include "tests/support/GameOnBoard.h"
#include "tests/support/TestPositions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace kesuramo;
using kesuramo::testing::evenGameOnBoard;
using kesuramo::testing::GameOnBoard;
using kesuramo::testing::onBoard;
using kesuramo::testing::Placed;
using kesuramo::testing::positionOf;

namespace {

// One call of showSign: the picture path and its size.
struct Sign {
    std::string picture;
    double width, height;
};

// Keeps each call the move code makes, so a test can check them after the move. Empty lists,
// false, 0 and an empty title mean that no such call was made.
class RecordingFeedback : public MoveFeedback {
  public:
    std::vector<std::string> effects;
    std::vector<Sign> signs;
    bool mainWindowDisabled = false;
    int signTimerMs = 0;
    std::string title;

    void playEffect(const std::string& wav) override { effects.push_back(wav); }
    void showSign(const std::string& picture, double width, double height) override {
        signs.push_back({picture, width, height});
    }
    void disableMainWindow() override { mainWindowDisabled = true; }
    void startSignTimer(int intervalMs) override { signTimerMs = intervalMs; }
    void setTitle(const std::string& utf8Title) override { title = utf8Title; }
};

// A copied board and game, together with the feedback that records what the move did.
struct Played : GameOnBoard {
    explicit Played(const GameOnBoard& g) : GameOnBoard(g) {}
    RecordingFeedback feedback;
};

// Plays one move from a position, as the human of the side to move.
void play(Played& p, const std::string& move) {
    // The mover is made the human, because a move by the engine sounds differently, as
    // CheckByTheEngineSoundsTheSecondCheckSound shows.
    p.game.humanSide = static_cast<uint8_t>(p.game.sideToMove());
    p.game.verdict = Verdict::Quiet;
    // An empty answer means the move was played; otherwise the problem is reported together with
    // the move.
    const std::string problem = playUsiMove(p.game, p.board, p.scene, p.feedback, move);
    ASSERT_EQ(problem, "") << move;
    // After every move, the board's objects must still agree with the game's position.
    ASSERT_EQ(boardInconsistency(p.board, p.game.position), "") << move;
}

struct VerdictCase {
    const char* name;
    std::vector<Placed> pieces; // sente to move; pieces not placed lie in sente's hand
    const char* move;
    Verdict verdict;
    const char* picture; // "" for none
    // Width of the sign. Its height is always expected to be 0.55.
    double width;
    const char* sound;
};

// gtest shows a case by its name rather than its bytes.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(MoveVerdict, IsJudgedShownAndSounded) {
    const VerdictCase& c = GetParam();
    Played p(onBoard(positionOf(c.pieces, SENTE)));
    play(p, c.move);
    EXPECT_EQ(p.game.verdict, c.verdict);
    // Exactly one sound is played per move. A capture that gives check plays only the check sound,
    // not the capture sound as well.
    ASSERT_EQ(p.feedback.effects, std::vector<std::string>{c.sound});
    // A case with a picture expects exactly one sign, and a 3000 ms sign timer. A case without one
    // expects no sign and no timer.
    if (*c.picture) {
        ASSERT_EQ(p.feedback.signs.size(), 1u);
        EXPECT_EQ(p.feedback.signs[0].picture, c.picture);
        EXPECT_EQ(p.feedback.signs[0].width, c.width);
        EXPECT_EQ(p.feedback.signs[0].height, 0.55);
        EXPECT_EQ(p.feedback.signTimerMs, 3000);
    } else {
        EXPECT_TRUE(p.feedback.signs.empty());
        EXPECT_EQ(p.feedback.signTimerMs, 0);
    }
    // The window is disabled only for verdicts that end the game; a check leaves it enabled.
    EXPECT_EQ(p.feedback.mainWindowDisabled, endsGame(c.verdict));
    // Even a move that loses the game passes the turn and counts as played.
    EXPECT_EQ(p.game.sideToMove(), GOTE);
    EXPECT_EQ(p.game.movesPlayed(), 1);
}

// Gote's king on (5, 1); the lances on (4, 1) and (6, 1) cannot take a piece on (5, 2).
const std::vector<Placed> PAWN_MATE = {{"K", 9, 9}, {"k", 5, 1}, {"l", 4, 1},
                                       {"l", 6, 1}, {"G", 4, 3}, {"S", 7, 3}};

// Both lists are taken by value, so PAWN_MATE is left unchanged for the other cases.
std::vector<Placed> with(std::vector<Placed> pieces, std::vector<Placed> more) {
    pieces.insert(pieces.end(), more.begin(), more.end());
    return pieces;
}

// Sounds follow the piece moved. koma1 is for pawn, lance and knight; koma2 is for silver, gold
// and any drop; koma3 is for bishop, rook and king; komaT is for a capture. Checks and mates show
// a sign of width 1, and moves that lose show one of width 2.3.
const VerdictCase VERDICTS[] = {
    {"QuietPawn", {{"K", 9, 9}, {"k", 1, 1}, {"P", 5, 7}}, "5g5f", Verdict::Quiet, "", 0, "koma1.wav"},
    {"QuietLance", {{"K", 9, 9}, {"k", 1, 1}, {"L", 5, 9}}, "5i5e", Verdict::Quiet, "", 0, "koma1.wav"},
    {"QuietKnight", {{"K", 9, 9}, {"k", 1, 1}, {"N", 5, 9}}, "5i4g", Verdict::Quiet, "", 0, "koma1.wav"},
    {"QuietSilver", {{"K", 9, 9}, {"k", 1, 1}, {"S", 5, 9}}, "5i4h", Verdict::Quiet, "", 0, "koma2.wav"},
    {"QuietGold", {{"K", 9, 9}, {"k", 1, 1}, {"G", 5, 9}}, "5i5h", Verdict::Quiet, "", 0, "koma2.wav"},
    {"QuietBishop", {{"K", 9, 9}, {"k", 1, 1}, {"B", 5, 9}}, "5i3g", Verdict::Quiet, "", 0, "koma3.wav"},
    {"QuietRook", {{"K", 9, 9}, {"k", 1, 1}, {"R", 5, 9}}, "5i5e", Verdict::Quiet, "", 0, "koma3.wav"},
    {"QuietKing", {{"K", 9, 9}, {"k", 1, 1}}, "9i8h", Verdict::Quiet, "", 0, "koma3.wav"},
    {"QuietDrop", {{"K", 9, 9}, {"k", 1, 1}}, "G*5e", Verdict::Quiet, "", 0, "koma2.wav"},
    {"Capture",
     {{"K", 9, 9}, {"k", 1, 1}, {"R", 5, 9}, {"p", 5, 5}},
     "5i5e",
     Verdict::Quiet,
     "",
     0,
     "komaT.wav"},
    {"CaptureWithCheckSoundsOnlyTheCheck",
     {{"K", 9, 9}, {"k", 5, 1}, {"R", 5, 9}, {"p", 5, 5}},
     "5i5e",
     Verdict::Check,
     "DATA/oute.bmp",
     1,
     "koma_oute1.wav"},
    {"PawnPushedOnTheBoardMates", with(PAWN_MATE, {{"P", 5, 3}}), "5c5b", Verdict::Mate, "DATA/Tumi.bmp", 1,
     "koma_tumi.wav"},
    {"PawnDroppedFromTheStandMates", PAWN_MATE, "P*5b", Verdict::PawnDropMate, "DATA/uchifutume.bmp", 2.3,
     "koma_make.wav"},
    {"PawnDropCheckThatIsNoMate",
     {{"K", 9, 9}, {"k", 5, 1}},
     "P*5b",
     Verdict::Check,
     "DATA/oute.bmp",
     1,
     "koma_oute1.wav"},
    {"KingNextToTheOtherKing",
     {{"K", 5, 3}, {"k", 5, 1}},
     "5c5b",
     Verdict::OwnKingLeftAttacked,
     "DATA/outehouchi.bmp",
     2.3,
     "koma_make.wav"},
    {"PinnedPieceUncoversItsKing",
     {{"K", 5, 9}, {"S", 5, 8}, {"r", 5, 1}, {"k", 1, 1}},
     "5h4g",
     Verdict::OwnKingLeftAttacked,
     "DATA/outehouchi.bmp",
     2.3,
     "koma_make.wav"},
    // Head-gold mate while sente's own king stands in check from the rook on file 9.
    {"MateThatLeavesTheOwnKingAttacked",
     {{"K", 9, 9}, {"k", 5, 1}, {"P", 5, 3}, {"r", 9, 1}},
     "G*5b",
     Verdict::OwnKingLeftAttacked,
     "DATA/outehouchi.bmp",
     2.3,
     "koma_make.wav"},
    {"SecondPawnOnAFile",
     {{"K", 9, 9}, {"k", 1, 1}, {"P", 5, 7}},
     "P*5e",
     Verdict::TwoPawns,
     "DATA/nifu.bmp",
     2.3,
     "koma_make.wav"},
    // 二歩 ends the game even when the drop would also have mated.
    {"SecondPawnThatWouldMate", with(PAWN_MATE, {{"P", 5, 7}}), "P*5b", Verdict::TwoPawns, "DATA/nifu.bmp",
     2.3, "koma_make.wav"},
};

// Each case is named after its name field, for example Moves/MoveVerdict.QuietPawn.
INSTANTIATE_TEST_SUITE_P(Moves, MoveVerdict, ::testing::ValuesIn(VERDICTS),
                         [](const auto& info) { return std::string(info.param.name); });

// Gote is the human, so sente's check comes from the engine. It sounds koma_oute2 instead of
// koma_oute1, and the window stays enabled.
TEST(PlayMove, CheckByTheEngineSoundsTheSecondCheckSound) {
    Played p(onBoard(positionOf({{"K", 9, 9}, {"k", 5, 1}, {"R", 5, 9}}, SENTE)));
    p.game.humanSide = GOTE;
    ASSERT_EQ(playUsiMove(p.game, p.board, p.scene, p.feedback, "5i5e"), "");
    EXPECT_EQ(p.game.verdict, Verdict::Check);
    EXPECT_EQ(p.feedback.effects, std::vector<std::string>{"koma_oute2.wav"});
    EXPECT_FALSE(p.feedback.mainWindowDisabled);
}

TEST(PlayMove, PromotedPieceLiesFaceDownHigherAndKeepsItUnpromotedLater) {
    Played p(onBoard(positionOf({{"K", 9, 9}, {"k", 1, 1}, {"S", 5, 4}, {"G", 7, 7}}, SENTE)));
    const int silver = p.board.objectAt({5, 4});
    // The piece's x is -0.35 times its file and its z is 0.38 times its rank, so on 5c it stands
    // at (-1.75, 0.05, 1.14). The last-move marker sits over the same point, raised by
    // MARKER_LIFT.
    play(p, "5d5c+");
    EXPECT_TRUE(p.scene.poses[silver].faceDown);
    EXPECT_EQ(p.scene.poses[silver].pitch, -REST_PITCH);
    EXPECT_EQ(p.scene.position(silver), (Vec3{-0.35 * 5, 0.05, 0.38 * 3}));
    EXPECT_EQ(p.scene.lastMoveMarker, (Vec3{-0.35 * 5, PieceScene::MARKER_LIFT, 0.38 * 3}));
    // Gote's king moves, so that sente moves the silver again.
    play(p, "1a2a");
    // The next move of the silver, as the move input makes it: lifted (leaning seven times as far),
    // then set down without promotion.
    p.game.humanSide = SENTE;
    ASSERT_EQ(usiMoveProblem(p.game, "5c5d"), "");
    // The drag is copied by hand: the pitch is multiplied by seven and the piece is raised to 0.7,
    // and then playMove gets the move directly.
    p.scene.setPitch(silver, p.scene.pitch(silver) * 7);
    p.scene.setPosition(silver, {-0.35 * 5, 0.7, 0.38 * 3});
    // 5c5d has no "+", yet the silver is already promoted and must keep that face.
    playMove(p.game, p.board, p.scene, p.feedback, *readUsiMove("5c5d").move);
    EXPECT_TRUE(p.scene.poses[silver].faceDown);
    EXPECT_EQ(p.scene.poses[silver].pitch, -REST_PITCH);
    // Set down, the piece falls from 0.7 back to the 0.05 height of a face-down piece.
    EXPECT_EQ(p.scene.position(silver).y, 0.05);
    const int gold = p.board.objectAt({7, 7});
    play(p, "2a1a");
    play(p, "7g7f");
    // An unpromoted gold rests at 0.0, below a face-down promoted piece at 0.05.
    EXPECT_EQ(p.scene.position(gold).y, 0.0) << "a gold has no other face and stands upright";
}

// Only a human move rewrites the position line for the engine. Here the human is sente, so 3c3d is
// gote's, and it is taken as the engine's reply.
TEST(PlayMove, CountsRecordsAndPreparesThePositionLineForTheEngineOnly) {
    Played p(evenGameOnBoard());
    p.game.humanSide = SENTE;
    ASSERT_EQ(playUsiMove(p.game, p.board, p.scene, p.feedback, "7g7f"), "");
    EXPECT_EQ(p.game.records.sentBlock,
              (TextLines{"position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL "
                         "b - 1 moves 7g7f"}));
    // The engine's reply: the sent block is left alone.
    ASSERT_EQ(playUsiMove(p.game, p.board, p.scene, p.feedback, "3c3d"), "");
    EXPECT_EQ(p.game.records.sentBlock.size(), 1u);
    EXPECT_TRUE(p.game.records.sentBlock[0].ends_with(" 1 moves 7g7f"));
    ASSERT_EQ(playUsiMove(p.game, p.board, p.scene, p.feedback, "8h2b+"), "");
    // The human's next move rebuilds the line from the start, with all three moves in it.
    EXPECT_EQ(p.game.records.sentBlock,
              (TextLines{"position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 "
                         "moves 7g7f 3c3d 8h2b+"}));
    EXPECT_EQ(p.game.movesPlayed(), 3);
    EXPECT_EQ(p.game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "8h2b+"}));
    // The capture log has one line per capture; only 8h2b+ has taken a piece so far.
    EXPECT_EQ(p.game.records.captureLog, (TextLines{"3,38,22,-,b,2,1,6,1"}));
    EXPECT_EQ(boardInconsistency(p.board, p.game.position), "");
}

// Taken back and made again from the record, every move leaves the record as it was; another move
// after a step back cuts it there.
TEST(PlayMove, StepsBackAndForthKeepTheRecordAndAnotherMoveCutsIt) {
    GameOnBoard g = evenGameOnBoard();
    g.play("7g7f 3c3d 8h2b+ 3a2b B*4e");
    const TextLines record = g.game.records.moveRecord, captures = g.game.records.captureLog;
    // Two captures so far: 8h2b+ takes the silver, and 3a2b takes the promoted bishop back. B*4e
    // is a drop, so it adds no line.
    ASSERT_EQ(captures, (TextLines{"3,38,22,-,b,2,1,6,1", "4,18,22,+,B,1,2,6,1"}));
    for (int i = 0; i < 5; ++i) takeBackMove(g.game, g.board, g.scene);
    EXPECT_EQ(g.game.records.moveRecord, record) << "taking back keeps the record";
    SilentFeedback silent;
    // Moves are played again from index 1 of the record, because the first entry is the START
    // marker.
    for (size_t i = 1; i < record.size(); ++i)
        playMove(g.game, g.board, g.scene, silent, *readUsiMove(record[i]).move);
    EXPECT_EQ(g.game.records.moveRecord, record) << "made again, the record is not written twice";
    EXPECT_EQ(g.game.records.captureLog, captures);

    // Three moves taken back leave 7g7f 3c3d. Playing 2g2f there cuts the record after it and
    // removes both captures.
    takeBackMove(g.game, g.board, g.scene);
    takeBackMove(g.game, g.board, g.scene);
    takeBackMove(g.game, g.board, g.scene);
    g.play("2g2f");
    EXPECT_EQ(g.game.records.moveRecord, (TextLines{"START", "7g7f", "3c3d", "2g2f"}));
    EXPECT_TRUE(g.game.records.captureLog.empty());
    EXPECT_EQ(g.game.movesPlayed(), 3);
}

// Clocks show h:m:s without zero padding, for example 1:0:0 and 0:59:7, with U+3000 spaces between
// the parts. The side to move is marked ▲ or △, and an extra U+3000 stands where no mark is, so
// all three forms have the same length. The move count is the history's size.
TEST(TitleText, ThreeFormsOfEqualLength) {
    Game game;
    game.clock.sente.hours = 1;
    game.clock.sente.minutes = 0;
    game.clock.sente.seconds = 0;
    game.clock.gote.hours = 0;
    game.clock.gote.minutes = 59;
    game.clock.gote.seconds = 7;
    game.history.resize(12); // twelve moves made
    EXPECT_EQ(titleText(game, TitleForm::SENTE_TO_MOVE),
              "Kesuramo将棋\u3000\u3000\u3000\u3000▲先手1:0:0\u3000\u3000\u3000\u3000後手0:59:"
              "7\u3000\u3000\u3000\u300012 手目");
    EXPECT_EQ(titleText(game, TitleForm::GOTE_TO_MOVE),
              "Kesuramo将棋\u3000\u3000\u3000\u3000\u3000先手1:0:0\u3000\u3000\u3000△後手0:59:"
              "7\u3000\u3000\u3000\u300012 手目");
    EXPECT_EQ(titleText(game, TitleForm::GAME_OVER),
              "Kesuramo将棋\u3000\u3000\u3000\u3000\u3000先手1:0:0\u3000\u3000\u3000\u3000後手0:59:"
              "7\u3000\u3000\u3000\u300012 手目");
    // Without a form given, gote to move gives the GOTE_TO_MOVE form, and a verdict that ends the
    // game gives GAME_OVER instead.
    game.position.setSideToMove(Side::Gote);
    EXPECT_EQ(titleText(game), titleText(game, TitleForm::GOTE_TO_MOVE));
    game.verdict = Verdict::TwoPawns;
    EXPECT_EQ(titleText(game), titleText(game, TitleForm::GAME_OVER));
}

// The players' names stand after their clocks; a long one is cut short, so that the clocks and the
// move count stay in view.
TEST(TitleText, NamesBesideTheClocksALongOneCut) {
    Game game;
    game.senteName = "佐藤";
    game.goteName = "Fairy-Stockfish 11.1 LB 64";
    // Each name follows its clock after one space. The gote name has 26 characters, and it is cut
    // to 15 of them plus "…", so 16 in all.
    EXPECT_EQ(titleText(game, TitleForm::SENTE_TO_MOVE),
              "Kesuramo将棋\u3000\u3000\u3000\u3000▲先手0:0:0 佐藤\u3000\u3000\u3000\u3000後手0:0:0 "
              "Fairy-Stockfish…\u3000\u3000\u3000\u30000 手目");
    const struct {
        const char* name;
        size_t characters;
        const char* shown;
    } names[] = {
        {"", 16, ""},
        {"羽生善治", 4, "羽生善治"},
        {"羽生善治九段", 4, "羽生善…"},
        {"𠮷野家", 2, "𠮷…"}, // four bytes, one character
        {"Bonanza", 7, "Bonanza"},
    };
    // shortName counts characters, not bytes. A name up to the limit is kept whole; a longer one
    // keeps limit minus one characters and then "…". For example, a six-character name with a
    // limit of 4 becomes three characters and "…".
    for (const auto& n : names) EXPECT_EQ(shortName(n.name, n.characters), n.shown) << n.name;
}

// The title is set by the move itself, and it counts one move with gote to move.
TEST(PlayMove, TitleAfterAMoveShowsTheNextSideAndTheCount) {
    Played p(onBoard(positionOf({{"K", 9, 9}, {"k", 1, 1}, {"P", 5, 7}}, SENTE)));
    play(p, "5g5f");
    EXPECT_EQ(p.feedback.title, titleText(p.game, TitleForm::GOTE_TO_MOVE));
    EXPECT_TRUE(p.feedback.title.ends_with("\u30001 手目"));
}

} // namespace
