/*
 * Tests the JSON-lines games file. Games appended one per line by appendGame must read back
 * unchanged through readGamesFile, and gamesFileLine must give exact text for one game. Reading
 * skips blank lines and unknown keys. Each kind of bad line becomes a GamesFileProblem holding its
 * line number, its error and the field at fault. someGame is the shared fixture, and each bad line
 * is made by editing a good serialised line so that only one field differs.
 */
#include "match/GamesFile.h"

#include "records/Record.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace kesuramo {
namespace {

using testing::TempFolder;
using testing::writeFile;

// Builds a game whose pair and colours follow from its number as in a schedule: games 1 and 2 are
// pair 1 and games 3 and 4 are pair 2, hence (number + 1) / 2. The first engine has sente in odd
// games, so for game 2 senteEngine is 2 and the two names swap between sente and gote. Every game
// gets the same three moves from HIRATE_SFEN.
FinishedGame someGame(int number, GameWinner result, GameEndReason reason) {
    FinishedGame game;
    game.number = number;
    game.pair = (number + 1) / 2;
    game.senteEngine = number % 2 == 1 ? 1 : 2;
    game.start = HIRATE_SFEN;
    game.sente = game.senteEngine == 1 ? "Fairy-Stockfish 11.1 LB 64" : "gpsfish 0.2.1";
    game.gote = game.senteEngine == 1 ? "gpsfish 0.2.1" : "Fairy-Stockfish 11.1 LB 64";
    game.result = result;
    game.reason = reason;
    game.moves = {"7g7f", "3c3d", "8h2b+"};
    return game;
}

TEST(GamesFile, WrittenGamesReadBackEqual) {
    TempFolder folder("games");
    const auto file = folder.path() / "games.jsonl";
    // One game for each end reason listed here, with each winner value appearing, so that each of
    // these is written and read back at least once.
    std::vector<FinishedGame> games = {
        someGame(1, GameWinner::Sente, GameEndReason::Resign),
        someGame(2, GameWinner::Gote, GameEndReason::Mate),
        someGame(3, GameWinner::Draw, GameEndReason::Sennichite),
        someGame(4, GameWinner::Gote, GameEndReason::Time),
        someGame(5, GameWinner::Sente, GameEndReason::Illegal),
        someGame(6, GameWinner::Sente, GameEndReason::Crash),
        someGame(7, GameWinner::Gote, GameEndReason::PerpetualCheck),
        someGame(8, GameWinner::Draw, GameEndReason::MaxMoves),
        someGame(9, GameWinner::Sente, GameEndReason::Declaration),
    };
    // Each edit below reaches one corner of the format: a start other than HIRATE_SFEN, a game
    // with no moves, a game outside pairs, a name that needs quote and backslash escapes next to
    // non-ASCII text, and the timing fields, which only game 8 carries.
    games[3].start = handicapSfen("香落ち");
    games[4].moves.clear();
    games[5].pair = 0; // a game outside pairs writes no "pair"
    games[6].sente = "名前 \"quoted\" \\ engine";
    games[7].moveMs = {980, 0, 1012};
    games[7].wallMs = 3511;
    games[7].readyMs = 420;
    // The games are appended in order, so the vector comparison below also checks that reading
    // keeps that order.
    for (const FinishedGame& game : games) ASSERT_TRUE(appendGame(file, game));

    const GamesReading reading = readGamesFile(file);
    // The streamed message is evaluated only when the assertion fails, so *reading.problem is
    // dereferenced only when problem holds a value.
    ASSERT_FALSE(reading.problem) << gamesFileProblemText(file, *reading.problem);
    EXPECT_EQ(reading.games, games);
}

TEST(GamesFile, LineHoldsTheNamedFields) {
    // Pins the exact serialisation: key order, no spaces, a trailing newline, and no timing keys
    // because someGame sets none. Game 2 shows pair 1 and sente_engine 2, following someGame's
    // numbering.
    EXPECT_EQ(
        gamesFileLine(someGame(2, GameWinner::Gote, GameEndReason::MaxMoves)),
        R"({"game":2,"pair":1,"start":"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1",)"
        R"("sente":"gpsfish 0.2.1","gote":"Fairy-Stockfish 11.1 LB 64","sente_engine":2,"result":"gote",)"
        R"("reason":"max-moves","moves":["7g7f","3c3d","8h2b+"]})"
        "\n");
}

TEST(GamesFile, SkipsEmptyLinesAndUnknownKeys) {
    TempFolder folder("games-extra");
    const auto file = folder.path() / "games.jsonl";
    std::string line = gamesFileLine(someGame(1, GameWinner::Sente, GameEndReason::Resign));
    // Inserts two unknown keys at index 1, right after the opening brace, so the line stays valid
    // JSON and the reader must pass over keys it does not know.
    line.insert(1, R"("record":"0001.kifu","evaluations":[12,-30],)");
    // A leading blank line, a CRLF ending and a trailing blank line, so the reader must drop the
    // carriage return and skip both empty lines.
    writeFile(file, "\n" + line + "\r\n\n");
    const GamesReading reading = readGamesFile(file);
    ASSERT_FALSE(reading.problem) << gamesFileProblemText(file, *reading.problem);
    EXPECT_EQ(reading.games, std::vector{someGame(1, GameWinner::Sente, GameEndReason::Resign)});
}

TEST(GamesFile, BadLinesNameLineAndReason) {
    const std::string good = gamesFileLine(someGame(1, GameWinner::Sente, GameEndReason::Resign));
    // Swaps the first occurrence of from for to in the good line, so each case changes one field
    // only. Every from text is copied from the good line, so find always succeeds.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    struct Case {
        const char* name;
        std::string line;
        GamesFileProblem problem;
    };
    const std::vector<Case> cases = {
        {"a line cut short", good.substr(0, 40) + "\n", {2, GamesFileError::NotJson, {}}},
        {"an array", "[1, 2]\n", {2, GamesFileError::NotAnObject, {}}},
        {"no game number", replaced(R"("game":1,)", ""), {2, GamesFileError::MissingField, "game"}},
        {"a game number as text",
         replaced(R"("game":1)", R"("game":"1")"),
         {2, GamesFileError::WrongType, "game"}},
        {"game 0", replaced(R"("game":1)", R"("game":0)"), {2, GamesFileError::BadValue, "game"}},
        {"no moves",
         replaced(R"(,"moves":["7g7f","3c3d","8h2b+"])", ""),
         {2, GamesFileError::MissingField, "moves"}},
        {"a move as a number", replaced(R"("3c3d")", "33"), {2, GamesFileError::WrongType, "moves"}},
        {"an unknown result",
         replaced(R"("result":"sente")", R"("result":"black")"),
         {2, GamesFileError::BadValue, "result"}},
        {"an unknown reason",
         replaced(R"("reason":"resign")", R"("reason":"boredom")"),
         {2, GamesFileError::BadValue, "reason"}},
        {"a third engine",
         replaced(R"("sente_engine":1)", R"("sente_engine":3)"),
         {2, GamesFileError::BadValue, "sente_engine"}},
        {"a negative move time",
         replaced(R"("moves")", R"("move_ms":[980,-1,3],"moves")"),
         {2, GamesFileError::WrongType, "move_ms"}},
        {"a start without kings",
         replaced("LNSGKGSNL b", "LNSG1GSNL b"),
         {2, GamesFileError::BadStart, "start"}},
    };
    TempFolder folder("bad-games");
    const auto file = folder.path() / "games.jsonl";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case's line ends in a newline, kept from the good line or added, so the good line
        // after it stays a line of its own.
        writeFile(file, good + c.line + good);
        const GamesReading reading = readGamesFile(file);
        ASSERT_TRUE(reading.problem);
        EXPECT_EQ(*reading.problem, c.problem) << gamesFileProblemText(file, *reading.problem);
    }
    // A file that does not exist gives CannotOpen; the -> relies on problem being set in that
    // case.
    EXPECT_EQ(readGamesFile(folder.path() / "none.jsonl").problem->error, GamesFileError::CannotOpen);
    const std::string text =
        gamesFileProblemText("shard/games.jsonl", {7, GamesFileError::MissingField, "moves"});
    // rfind from position 0 tests for a prefix: the path, a colon, the line number, a colon and a
    // space.
    EXPECT_EQ(text.rfind("shard/games.jsonl:7: ", 0), 0u) << text;
    EXPECT_NE(text.find("moves"), std::string::npos) << text;
}

} // namespace
} // namespace kesuramo
