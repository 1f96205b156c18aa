// Config/Servers.INI, the Game_Summary as the player reads it, and the game the board plays from it.

#include "csa/NetworkGame.h"
#include "csa/CsaProtocol.h"
#include "csa/ServerList.h"
#include "game/Sfen.h"
#include "play/SettingsFiles.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace kesuramo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Written in binary, so the \r\n line ends and the leading bytes reach the file exactly as given.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ServerList, ABadLineIsNamedAndTheRestStands) {
    TempFolder folder("servers");
    const fs::path file = folder.path() / SERVERS_FILE;
    writeFile(file, "\xEF\xBB\xBF"
                    "floodgate.example 4081 kesuramo\r\n"
                    "local 4082\r\n"
                    "\r\n"
                    "local 70000 alice\r\n"
                    "local 40x1 alice\r\n"
                    "floodgate.example 4081 kesuramo\r\n"
                    "  local   4082   bob  \r\n");
    const ServerListReading reading = readServerList(file);
    EXPECT_EQ(reading.servers,
              (std::vector<ServerEntry>{{"floodgate.example", 4081, "kesuramo"}, {"local", 4082, "bob"}}));
    ASSERT_EQ(reading.problems.size(), 4u);
    const std::pair<int, ServerLineError> expected[] = {{2, ServerLineError::NotThreeFields},
                                                        {4, ServerLineError::BadPort},
                                                        {5, ServerLineError::BadPort},
                                                        {6, ServerLineError::Repeated}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(reading.problems[i].line, expected[i].first) << i;
        EXPECT_EQ(reading.problems[i].error, expected[i].second) << i;
    }
    // The text names the file and the line number, set off by spaces.
    const std::string words = serverLineProblemText(file, reading.problems[0]);
    EXPECT_NE(words.find("Servers.INI"), std::string::npos) << words;
    EXPECT_NE(words.find(" 2 "), std::string::npos) << words;
    // A file that is not there gives an empty list rather than a failure.
    EXPECT_TRUE(readServerList(folder.path() / "missing.INI").servers.empty());
}

TEST(ServerList, TheServerUsedGoesFirstAndTheListKeepsTenWithoutThePassword) {
    TempFolder folder("servers");
    const fs::path file = folder.path() / SERVERS_FILE;
    std::vector<ServerEntry> servers;
    // Each server used goes to the front: after host0 to host11 the newest is first and only ten
    // remain, host11 down to host2.
    for (int n = 0; n < 12; ++n) servers = withServerUsed(servers, {"host" + std::to_string(n), 4081, "me"});
    ASSERT_EQ(servers.size(), SERVERS_KEPT);
    EXPECT_EQ(servers.front().host, "host11");
    EXPECT_EQ(servers.back().host, "host2");
    // Using a server already listed moves it to the front instead of adding a copy.
    servers = withServerUsed(servers, {"host5", 4081, "me"});
    EXPECT_EQ(servers.front().host, "host5");
    EXPECT_EQ(std::count(servers.begin(), servers.end(), ServerEntry{"host5", 4081, "me"}), 1);
    // What one line cannot hold is not kept: a name with a blank, an empty host.
    for (const ServerEntry& unkeepable : {ServerEntry{"host", 4081, "two words"}, ServerEntry{"", 4081, "me"},
                                          ServerEntry{"ho\nst", 4081, "me"}})
        EXPECT_EQ(withServerUsed(servers, unkeepable), servers);

    // Written and read back unchanged; each line holds host, port and name only.
    ASSERT_EQ(writeServerList(file, servers), "");
    EXPECT_EQ(readServerList(file).servers, servers);
    const std::vector<std::string> lines = readSettingsLines(file);
    EXPECT_EQ(lines.front(), "host5 4081 me");
}

// A summary as shogi-server proposes a game, with its time block and position.
std::vector<std::string> summaryText(const std::string& time, const std::string& position, char ourTurn) {
    // The fixed fields come first, then every line of the time and position text, then the closing
    // line.
    std::vector<std::string> lines = {"BEGIN Game_Summary",
                                      "Protocol_Version:1.2",
                                      "Protocol_Mode:Server",
                                      "Format:Shogi 1.0",
                                      "Declaration:Jishogi 1.1",
                                      "Game_ID:wdoor+floodgate-300-10F+alice+bob+20261216120000",
                                      "Name+:alice",
                                      "Name-:bob",
                                      std::string("Your_Turn:") + ourTurn,
                                      "To_Move:+",
                                      "Max_Moves:256"};
    std::string block;
    for (const std::string* part : {&time, &position})
        for (size_t start = 0; start < part->size();) {
            const size_t end = part->find('\n', start);
            lines.push_back(part->substr(start, end - start));
            start = end == std::string::npos ? part->size() : end + 1;
        }
    lines.push_back("END Game_Summary");
    return lines;
}

// PI with no squares after it is the full even start, and '+' puts sente to move.
const std::string EVEN_POSITION = "BEGIN Position\n"
                                  "PI\n"
                                  "+\n"
                                  "END Position";

TEST(SummaryDisplay, SaysTheNamesOurSideTheTimesTheLimitAndAStartOtherThanTheEvenGame) {
    // Shown lines must match whole; notShown words are searched in the joined text, so a case also
    // proves what is left out, such as the start line of an even game. In the split case 120
    // seconds read as 2 minutes while 90 stay as seconds; the handicap start PI82HI22KA lacks
    // gote's rook and bishop, and its one earlier move is counted as played.
    struct Case {
        const char* name;
        std::string time;
        std::string position;
        char ourTurn;
        std::vector<std::string> shown;    // lines that must be there
        std::vector<std::string> notShown; // words that must not
    } cases[] = {
        {"fischer",
         "BEGIN Time\nTime_Unit:1sec\nTotal_Time:300\nByoyomi:0\nIncrement:10\nEND Time",
         EVEN_POSITION,
         '+',
         {"対局 wdoor+floodgate-300-10F+alice+bob+20261216120000", "先手 alice（こちら）", "後手 bob",
          "持ち時間 5分、1手ごとに 10秒 加算", "最大手数 256", "宣言法 Jishogi 1.1"},
         {"秒読み", "開始局面", "すでに"}},
        {"byoyomi for gote",
         "BEGIN "
         "Time\nTime_Unit:1sec\nTotal_Time:600\nByoyomi:30\nLeast_Time_Per_Move:1\nTime_Roundup:YES\nEND "
         "Time",
         EVEN_POSITION,
         '-',
         {"先手 alice", "後手 bob（こちら）", "持ち時間 10分、秒読み 30秒、1手に最低 1秒、端数は切り上げ"},
         {"加算"}},
        {"sides on different clocks",
         "BEGIN Time+\nTime_Unit:1sec\nTotal_Time:90\nByoyomi:5\nEND Time+\n"
         "BEGIN Time-\nTime_Unit:1sec\nTotal_Time:120\nIncrement:2\nEND Time-",
         EVEN_POSITION,
         '+',
         {"先手: 持ち時間 90秒、秒読み 5秒", "後手: 持ち時間 2分、1手ごとに 2秒 加算"},
         {}},
        {"a handicap start with a move played",
         "BEGIN Time\nTime_Unit:1sec\nTotal_Time:60\nByoyomi:10\nEND Time",
         "BEGIN Position\nPI82HI22KA\n-\n-3334FU,T5\nEND Position",
         '+',
         {"開始局面 lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1（平手ではありません）",
          "すでに 1 手指されています"},
         {}},
    };
    for (const Case& c : cases) {
        const SummaryReading reading = readGameSummary(summaryText(c.time, c.position, c.ourTurn));
        // ASSERT ends the whole test on a summary that cannot be read, printing the reader's error
        // text.
        ASSERT_TRUE(reading.summary) << c.name << ": " << summaryErrorText(reading);
        const std::vector<std::string> lines = summaryLines(*reading.summary);
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        for (const std::string& line : c.shown)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.name << ": " << line << "\n"
                << all;
        for (const std::string& word : c.notShown)
            EXPECT_EQ(all.find(word), std::string::npos) << c.name << ": " << word << "\n" << all;
    }
}

TEST(RemoteGameSetUp, TheBoardPlaysTheServersStartTimesAndNamesAndTheFileNameIsSanitised) {
    // '-' as our turn makes us gote; the clock gives 300 seconds plus 10 per move.
    SummaryReading reading = readGameSummary(summaryText(
        "BEGIN Time\nTime_Unit:1sec\nTotal_Time:300\nByoyomi:0\nIncrement:10\nEND Time", EVEN_POSITION, '-'));
    ASSERT_TRUE(reading.summary);
    // The id is replaced after reading so that it holds both a path and a line end.
    reading.summary->gameId = "../../etc/passwd\nx";
    CsaSession session;
    const RemoteGame game = remoteGameOf(*reading.summary, session, false, false);
    EXPECT_EQ(game.ourSide, GOTE);
    EXPECT_TRUE(game.setup.serverJudges);
    // Summary seconds become milliseconds in the board's limits, 300 to 300000 and 10 to 10000,
    // while the game keeps the seconds as well.
    EXPECT_EQ(game.setup.limits[SENTE].time.mainMs, 300000);
    EXPECT_EQ(game.setup.limits[GOTE].time.incrementMs, 10000);
    EXPECT_EQ(game.setup.maxMoves, 256);
    EXPECT_EQ(game.senteName, "alice");
    EXPECT_EQ(game.goteName, "bob");
    EXPECT_EQ(game.mainSeconds, 300);
    EXPECT_EQ(game.byoyomiSeconds, 0);
    EXPECT_EQ(game.incrementSeconds, 10);
    const std::string file = game.recordFile("2026/12/16 12:00:00");
    // Both '/' and the line end become '_', and the dots stay.
    EXPECT_EQ(file, "20261216-120000 .._.._etc_passwd_x.kifu");
    EXPECT_EQ(fs::path(file).filename().string(), file) << "no folder in the name";
}

} // namespace
} // namespace kesuramo
