// The protocol's lines, the Game_Summary and the moves, on exchanges as shogi-server writes them.

#include "csa/CsaProtocol.h"
#include "csa/CsaSession.h"
#include "game/Notation.h"
#include "game/Sfen.h"

#include <gtest/gtest.h>

namespace kesuramo {
namespace {

using Kind = ServerLine::Kind;

// Only text ending in '\n' is kept: anything after the last one is dropped, so "a\nb" gives just
// "a"; every summary here ends with a line end.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A summary as shogi-server proposes a game with a Fischer clock.
constexpr std::string_view SUMMARY = R"(BEGIN Game_Summary
Protocol_Version:1.2
Protocol_Mode:Server
Format:Shogi 1.0
Declaration:Jishogi 1.1
Game_ID:local+csatest-60-10F+alice+bob+20261216051234
Name+:alice
Name-:bob
Your_Turn:-
Rematch_On_Draw:NO
To_Move:+
Max_Moves:256
BEGIN Time
Time_Unit:1sec
Total_Time:60
Byoyomi:0
Increment:10
Least_Time_Per_Move:0
END Time
BEGIN Position
P1-KY-KE-GI-KI-OU-KI-GI-KE-KY
P2 * -HI *  *  *  *  * -KA * 
P3-FU-FU-FU-FU-FU-FU-FU-FU-FU
P4 *  *  *  *  *  *  *  *  * 
P5 *  *  *  *  *  *  *  *  * 
P6 *  *  *  *  *  *  *  *  * 
P7+FU+FU+FU+FU+FU+FU+FU+FU+FU
P8 * +KA *  *  *  *  * +HI * 
P9+KY+KE+GI+KI+OU+KI+GI+KE+KY
+
END Position
END Game_Summary
)";

TEST(ServerLines, EachLineIsReadForWhatItSays) {
    // text is what the line carries after its tag: a move without its time, whose ",T<n>" becomes
    // units. A comment after ",'" is dropped, a missing time gives 0, and a bad time or a short
    // move makes the whole line Unknown. '#' lines split into endings and results, while "##" is
    // Unknown.
    struct Case {
        const char* line;
        Kind kind;
        const char* text;
        long long units;
    } cases[] = {
        {"", Kind::KeepAlive, "", 0},
        {"LOGIN:alice OK", Kind::LoginOk, "alice OK", 0},
        {"LOGIN:incorrect", Kind::LoginRefused, "", 0},
        {"LOGOUT:completed", Kind::LogoutDone, "", 0},
        {"BEGIN Game_Summary", Kind::SummaryBegins, "", 0},
        {"START:20261216-1", Kind::Start, "20261216-1", 0},
        {"REJECT:20261216-1 by bob", Kind::Reject, "20261216-1 by bob", 0},
        {"+7776FU,T3", Kind::Move, "+7776FU", 3},
        {"-3334FU,T0", Kind::Move, "-3334FU", 0},
        {"+2726FU,T12,'* 30 -8384FU", Kind::Move, "+2726FU", 12},
        {"+2726FU", Kind::Move, "+2726FU", 0},
        {"+7776FU,Tx", Kind::Unknown, "+7776FU,Tx", 0},
        {"+77FU,T1", Kind::Unknown, "+77FU,T1", 0},
        {"%TORYO", Kind::Special, "%TORYO", 0},
        {"%KACHI", Kind::Special, "%KACHI", 0},
        {"#RESIGN", Kind::Ending, "#RESIGN", 0},
        {"#OUTE_SENNICHITE", Kind::Ending, "#OUTE_SENNICHITE", 0},
        {"#WIN", Kind::Result, "#WIN", 0},
        {"#CENSORED", Kind::Result, "#CENSORED", 0},
        {"##[ERROR] you are in game status", Kind::Unknown, "##[ERROR] you are in game status", 0},
    };
    for (const Case& c : cases) {
        const ServerLine read = readServerLine(c.line);
        EXPECT_EQ(read.kind, c.kind) << c.line;
        EXPECT_EQ(read.text, c.text) << c.line;
        EXPECT_EQ(read.timeUnits, c.units) << c.line;
    }
}

TEST(ServerEndings, TheEndingAndResultGiveTheWinnerAndTheReason) {
    // Our side is gote here, so #WIN makes gote the winner and #LOSE sente, while #DRAW, #CENSORED
    // or no result give winner 0. The reason follows the ending, except that Jishogi with a draw
    // counts as MaxMoves and Jishogi with a win counts as a declaration.
    struct Case {
        CsaEnding ending;
        const char* special;
        const char* result;
        int winner;
        GameEndReason reason;
    } cases[] = {
        {CsaEnding::Resign, "%TORYO", "#WIN", GOTE, GameEndReason::Resign},
        {CsaEnding::TimeUp, "", "#LOSE", SENTE, GameEndReason::Time},
        {CsaEnding::IllegalMove, "", "#WIN", GOTE, GameEndReason::Illegal},
        {CsaEnding::IllegalMove, "%KACHI", "#LOSE", SENTE, GameEndReason::Illegal},
        {CsaEnding::Jishogi, "%KACHI", "#WIN", GOTE, GameEndReason::Declaration},
        {CsaEnding::Jishogi, "", "#DRAW", 0, GameEndReason::MaxMoves},
        {CsaEnding::Sennichite, "", "#DRAW", 0, GameEndReason::Sennichite},
        {CsaEnding::OuteSennichite, "", "#LOSE", SENTE, GameEndReason::PerpetualCheck},
        {CsaEnding::MaxMoves, "", "#CENSORED", 0, GameEndReason::MaxMoves},
        {CsaEnding::Chudan, "", "", 0, GameEndReason::Crash},
    };
    for (const Case& c : cases) {
        const ReportedEnding reported = reportedEnding(c.ending, c.special, c.result, GOTE);
        EXPECT_EQ(reported.winner, c.winner) << c.result << static_cast<int>(c.ending);
        EXPECT_EQ(reported.reason, c.reason) << c.result << static_cast<int>(c.ending);
    }
}

TEST(GameSummary, TheServersSummaryIsReadWhole) {
    // The 60 seconds become 60000 ms for both sides, the PI position becomes HIRATE_SFEN, and the
    // one field not known, Rematch_On_Draw, is kept aside instead of refused.
    const SummaryReading reading = readGameSummary(linesOf(SUMMARY));
    ASSERT_TRUE(reading.summary) << summaryErrorText(reading);
    const GameSummary& summary = *reading.summary;
    EXPECT_EQ(summary.protocolVersion, "1.2");
    EXPECT_EQ(summary.gameId, "local+csatest-60-10F+alice+bob+20261216051234");
    EXPECT_EQ(summary.names[SENTE], "alice");
    EXPECT_EQ(summary.names[GOTE], "bob");
    EXPECT_EQ(summary.ourSide, GOTE);
    EXPECT_EQ(summary.toMove, SENTE);
    EXPECT_EQ(summary.maxMoves, 256);
    EXPECT_EQ(summary.declaration, "Jishogi 1.1");
    for (const int side : {SENTE, GOTE}) {
        EXPECT_EQ(summary.time[side].totalMs, 60000);
        EXPECT_EQ(summary.time[side].byoyomiMs, 0);
        EXPECT_EQ(summary.time[side].incrementMs, 10000);
    }
    EXPECT_EQ(summary.startSfen, HIRATE_SFEN);
    EXPECT_TRUE(summary.earlierMoves.empty());
    EXPECT_EQ(summary.unknownLines.size(), 1u); // Rematch_On_Draw
}

// Time+ and Time- give each side its own clock, in the game's unit; a position may come with
// moves already played, each with its time.
TEST(GameSummary, SplitTimesUnitsAndEarlierMoves) {
    // Time_Unit is given twice, 1min and then 1msec, and the last one wins, so sente's
    // Total_Time:10 is 10 ms rather than 600000. PI82HI removes gote's rook from 8b, and P-00HI
    // gives gote a rook in hand, hence the 'r' in the SFEN's hand field.
    const SummaryReading reading = readGameSummary(linesOf(R"(BEGIN Game_Summary
Game_ID:g1
Your_Turn:+
BEGIN Time+
Time_Unit:1min
Total_Time:10
Byoyomi:1
Time_Roundup:YES
END Time+
BEGIN Time-
Total_Time:5
Increment:2
Time_Unit:1msec
END Time-
BEGIN Position
PI82HI
P-00HI
+
+7776FU,T2
-3334FU,T5
END Position
END Game_Summary
)"));
    ASSERT_TRUE(reading.summary) << summaryErrorText(reading);
    const GameSummary& summary = *reading.summary;
    // The unit named last counts for every time of the game.
    EXPECT_EQ(summary.timeUnitMs, 1);
    EXPECT_EQ(summary.time[SENTE].totalMs, 10);
    EXPECT_TRUE(summary.time[SENTE].roundUp);
    EXPECT_EQ(summary.time[GOTE].totalMs, 5);
    EXPECT_EQ(summary.time[GOTE].incrementMs, 2);
    // "7b1" on the second rank is the removed rook; the bishop on 2b stays.
    EXPECT_EQ(summary.startSfen, "lnsgkgsnl/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b r 1");
    // The two earlier moves keep their times apart, in units: 2 and 5.
    ASSERT_EQ(summary.earlierMoves.size(), 2u);
    EXPECT_EQ(usiText(summary.earlierMoves[1]), "3c3d");
    EXPECT_EQ(summary.earlierTimeUnits, (std::vector<long long>{2, 5}));
}

TEST(GameSummary, ASummaryThatCannotBeUsedNamesItsLine) {
    struct Case {
        const char* name;
        std::string text;
        SummaryError error;
        int line;
    } cases[] = {
        {"no end", "BEGIN Game_Summary\nYour_Turn:+\n", SummaryError::NotClosed, 2},
        {"block left open", "BEGIN Game_Summary\nYour_Turn:+\nBEGIN Time\nEND Game_Summary\n",
         SummaryError::NotClosed, 4},
        {"side", "BEGIN Game_Summary\nYour_Turn:x\nEND Game_Summary\n", SummaryError::BadValue, 2},
        {"number",
         "BEGIN Game_Summary\nYour_Turn:+\nBEGIN Time\nTotal_Time:ten\nEND Time\nEND Game_Summary\n",
         SummaryError::BadValue, 4},
        {"unit", "BEGIN Game_Summary\nBEGIN Time\nTime_Unit:1hour\nEND Time\nEND Game_Summary\n",
         SummaryError::BadValue, 3},
        {"board", "BEGIN Game_Summary\nYour_Turn:+\nBEGIN Position\nP1-XX\nEND Position\nEND Game_Summary\n",
         SummaryError::BadPosition, 3},
        {"no side", "BEGIN Game_Summary\nGame_ID:x\nEND Game_Summary\n", SummaryError::MissingSide, 3},
    };
    for (const Case& c : cases) {
        const SummaryReading reading = readGameSummary(linesOf(c.text));
        EXPECT_FALSE(reading.summary) << c.name;
        EXPECT_EQ(reading.error, c.error) << c.name;
        EXPECT_EQ(reading.line, c.line) << c.name;
    }
}

TEST(CsaMoves, MovesAreWrittenAndReadBothWays) {
    // Sente's bishop may take on 2b and promote (7f and 3d opened its diagonal); a dragon moves
    // as a dragon; gote has a pawn in hand to drop.
    const Position position =
        *readPlayableSfen("lnsgkgsnl/1r5b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b - 1").position;
    const Position dragonAt = *readPlayableSfen("4k4/9/9/9/9/9/9/1+R7/4K4 b - 1").position;
    const Position goteToDrop = *readPlayableSfen("4k4/9/9/9/9/9/9/9/4K4 w p 1").position;
    // Each case goes both ways: USI to CSA against the position before the move, then the CSA text
    // back to the same move.
    struct Case {
        const Position* before;
        const char* usi;
        const char* csa;
    } cases[] = {
        {&position, "2g2f", "+2726FU"}, {&position, "8h2b+", "+8822UM"},  {&position, "8h2b", "+8822KA"},
        {&dragonAt, "8h8a", "+8881RY"}, {&goteToDrop, "P*5e", "-0055FU"},
    };
    // A promoting move writes the promoted piece's code, UM for the bishop, a dragon keeps RY, and
    // a drop writes 00 as its source.
    for (const Case& c : cases) {
        const Move move = *readUsiMove(c.usi).move;
        EXPECT_EQ(csaMoveText(move, *c.before), c.csa) << c.usi;
        const std::optional<Move> read = readCsaMove(c.csa, *c.before);
        ASSERT_TRUE(read) << c.csa;
        EXPECT_EQ(*read, move) << c.csa;
    }
    // Not the side to move, a piece not on its square, a promoted piece turned back, a promoted
    // piece dropped, squares off the board.
    for (const char* wrong : {"-3334FU", "+5756KA", "+8887HI", "+0055TO", "+7770FU", "+7076FU", "+7776XX"})
        EXPECT_FALSE(readCsaMove(wrong, wrong == std::string("+8887HI") ? dragonAt : position)) << wrong;
}

TEST(CsaMoves, TheFloodgateCommentGivesTheValueAndTheLineAfterTheMove) {
    // The best line's first move is the one just played, so the comment's line starts at the
    // reply, 3c3d written as -3334FU; 9z9z is no square, so neither it nor 8c8d after it is
    // written.
    const Position start = Position::evenStart();
    Evaluation evaluation;
    evaluation.value = -123;
    evaluation.bestLine = {"7g7f", "3c3d", "2g2f", "9z9z", "8c8d"};
    // The line stops where it can no longer be played.
    EXPECT_EQ(floodgateComment(evaluation, start, *readUsiMove("7g7f").move), "* -123 -3334FU +2726FU");
    // With a mate and an empty best line, only the star and the value are written.
    evaluation.kind = Evaluation::Kind::MATE;
    evaluation.value = 3;
    evaluation.bestLine.clear();
    EXPECT_EQ(floodgateComment(evaluation, start, *readUsiMove("7g7f").move), "* 100000");
}

} // namespace
} // namespace kesuramo
