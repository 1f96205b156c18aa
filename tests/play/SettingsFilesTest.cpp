/*
 * Tests the readers and writers of the settings files, each test in its own fresh temporary
 * folder: the game file with its five number lines, engine lines and optional key=value lines, the
 * window layout, the environment file, the recent records list and the book settings. The readers
 * are fed missing, older, partial and malformed files, and the tests check that they fall back to
 * defaults or clamp into range. The writers are checked to produce the exact CRLF bytes expected
 * and to return an empty string on success or a message naming the path on failure.
 */
#include "play/SettingsFiles.h"

#include "play/RecentRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kesuramo;
namespace fs = std::filesystem;

namespace {

class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep two runs, or two tests, from sharing a folder.
        folder =
            fs::temp_directory_path() / ("kesuramo-settings-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first means leftovers from an earlier run that stopped early cannot leak into
        // this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const fs::path& path, const std::string& text) {
        // Binary mode writes the given CRLF bytes exactly as they are, with no newline
        // translation.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) {
        // Read back in binary so the comparisons see the raw bytes, CRLF included.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    fs::path folder;
};

} // namespace

TEST_F(SettingsFiles, TaikyokuMissingGivesDefaults) {
    // The Config folder does not exist yet, so this is a missing file: sente for the human, 60
    // minutes and 10 seconds for both sides, no engines and 512 moves.
    const TaikyokuSettings s = readTaikyoku(folder / "Config" / "Taikyoku.INI");
    EXPECT_EQ(s.humanSide, 0);
    EXPECT_EQ(s.humanMinutes, 60);
    EXPECT_EQ(s.humanSeconds, 10);
    EXPECT_EQ(s.cpuMinutes, 60);
    EXPECT_EQ(s.cpuSeconds, 10);
    EXPECT_TRUE(s.engines.empty());
    EXPECT_EQ(s.maxMoves, 512);
}

// A name the file system refuses to look up reads as a missing file; nothing is thrown.
TEST_F(SettingsFiles, TaikyokuThatCannotBeLookedUpGivesDefaults) {
    // A single name of 300 characters is longer than common file systems allow, so the lookup
    // itself fails with an error rather than reporting that the file is absent.
    const TaikyokuSettings s = readTaikyoku(folder / std::string(300, 'a'));
    EXPECT_EQ(s.humanMinutes, 60);
    EXPECT_TRUE(s.engines.empty());
}

TEST_F(SettingsFiles, TaikyokuRoundTripKeepsEveryEngineInOrder) {
    const fs::path path = folder / "Config" / "Taikyoku.INI"; // the folder is created on writing
    // The fields go in this order: human side, human minutes and seconds, CPU minutes and seconds,
    // the engine list, and the longest game. The repeated path checks that duplicates are kept
    // where they stand.
    TaikyokuTexts texts{
        1, "30", "20", "60", "10", {"/usr/games/gpsusi", "/opt/my engine/run", "/usr/games/gpsusi"}, "300"};
    // An empty string is the writer's success; any other text is its error message.
    ASSERT_EQ(writeTaikyoku(path, texts), "");
    // The five number lines come first, then one line per engine, then the key line for the
    // longest game, each ending in CRLF.
    EXPECT_EQ(read(path), "1\r\n30\r\n20\r\n60\r\n10\r\n/usr/games/gpsusi\r\n/opt/my engine/run\r\n"
                          "/usr/games/gpsusi\r\n最大手数=300\r\n");
    const TaikyokuSettings s = readTaikyoku(path);
    EXPECT_EQ(s.humanSide, 1);
    EXPECT_EQ(s.humanMinutes, 30);
    EXPECT_EQ(s.humanSeconds, 20);
    EXPECT_EQ(s.engines, texts.engines) << "the 最大手数 line is no engine";
    EXPECT_EQ(s.maxMoves, 300);
}

// Who plays and the player's name go after the engines only when they are not the defaults, so
// that such a file is as it always was; a second engine's path is kept byte for byte.
TEST_F(SettingsFiles, TaikyokuOpponentsTheSecondEngineAndTheName) {
    const fs::path path = folder / "Taikyoku.INI";
    // Side, times and the 512 limit are all defaults here, so the three extra lines are the only
    // thing that differs from the plain layout.
    TaikyokuTexts texts{0, "60", "10", "60", "10", {"/usr/games/gpsusi"}, "512"};
    texts.opponents = 2;
    texts.secondEngine = "/opt/エンジン/run";
    texts.playerName = "山田 太郎";
    ASSERT_EQ(writeTaikyoku(path, texts), "");
    // The extra lines come after the move limit, in this order: opponents, second engine, name.
    // Both paths and the name with a space are written as given.
    EXPECT_EQ(read(path), "0\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/gpsusi\r\n最大手数=512\r\n対局者=2\r\n"
                          "人間側エンジン=/opt/エンジン/run\r\n名前=山田 太郎\r\n");
    TaikyokuSettings s = readTaikyoku(path);
    EXPECT_EQ(s.playerName, "山田 太郎");
    EXPECT_EQ(s.opponents, 2);
    EXPECT_EQ(s.secondEngine, texts.secondEngine);
    EXPECT_EQ(s.engines, texts.engines) << "neither line is an engine of the list";

    // A value of 7 is read as 2, the top of the range, rather than being rejected.
    write(path, "0\r\n60\r\n10\r\n60\r\n10\r\n対局者=7\r\n");
    EXPECT_EQ(readTaikyoku(path).opponents, 2) << "kept in range";
    // Without the opponents line, opponents reads 0 and the second engine is empty.
    write(path, "0\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/gpsusi\r\n");
    s = readTaikyoku(path);
    EXPECT_EQ(s.opponents, 0) << "an older file: the human against the engine";
    EXPECT_EQ(s.secondEngine, "");
}

// The longest game: an older file without the line, and lines the arrows could not have made.
TEST_F(SettingsFiles, TaikyokuMaxMovesLine) {
    // Each tail follows the five number lines. The cases show that the limit line may come before
    // or after the engines, that a value which is not a number keeps 512 and is not taken as an
    // engine, and that values are clamped: 100000 becomes 9999 and 0 becomes 1.
    const struct {
        const char* name;
        const char* tail; // after the five number lines
        int maxMoves;
        std::vector<std::string> engines;
    } cases[] = {
        {"older file", "/usr/games/gpsusi\r\n", 512, {"/usr/games/gpsusi"}},
        {"after the engines", "/usr/games/gpsusi\r\n最大手数=256\r\n", 256, {"/usr/games/gpsusi"}},
        {"not a number", "最大手数=many\r\n/usr/games/gpsusi\r\n", 512, {"/usr/games/gpsusi"}},
        {"too long", "最大手数=100000\r\n", 9999, {}},
        {"none at all", "最大手数=0\r\n", 1, {}},
    };
    for (const auto& c : cases) {
        // The same file is overwritten for each case.
        write(folder / "Taikyoku.INI", std::string("0\r\n60\r\n10\r\n60\r\n10\r\n") + c.tail);
        const TaikyokuSettings s = readTaikyoku(folder / "Taikyoku.INI");
        EXPECT_EQ(s.maxMoves, c.maxMoves) << c.name;
        EXPECT_EQ(s.engines, c.engines) << c.name;
    }
}

TEST_F(SettingsFiles, TaikyokuNumbersOnlyAndBadLines) {
    const fs::path path = folder / "Taikyoku.INI";
    // Line by line: side 0; "5 minutes" reads as 5; byoyomi 0 rises to 1; "abc" keeps the CPU's
    // 60; 2000 seconds falls to 999. With no sixth line there are no engines.
    write(path, "0\r\n5 minutes\r\n0\r\nabc\r\n2000\r\n");
    const TaikyokuSettings s = readTaikyoku(path);
    EXPECT_EQ(s.humanMinutes, 5) << "the rest of a number line is skipped";
    EXPECT_EQ(s.humanSeconds, 1) << "byoyomi arrows stop at 1";
    EXPECT_EQ(s.cpuMinutes, 60) << "a line that is not a number keeps the default";
    EXPECT_EQ(s.cpuSeconds, 999);
    EXPECT_TRUE(s.engines.empty());
}

// The handicap goes after the engines, only when there is one: an even game's file is as it always
// was, and a file written before handicaps existed reads as 平手.
TEST_F(SettingsFiles, TaikyokuHandicapIsAppendedAndOlderFilesReadAsEven) {
    const fs::path path = folder / "Taikyoku.INI";
    // The eighth field is the handicap's name; with one given, a handicap line is written after
    // the move-limit line.
    TaikyokuTexts texts{1, "30", "20", "60", "10", {"/usr/games/gpsusi"}, "300", "飛香落ち"};
    ASSERT_EQ(writeTaikyoku(path, texts), "");
    EXPECT_EQ(read(path),
              "1\r\n30\r\n20\r\n60\r\n10\r\n/usr/games/gpsusi\r\n最大手数=300\r\n手合割=飛香落ち\r\n");
    TaikyokuSettings s = readTaikyoku(path);
    EXPECT_EQ(s.handicap, "飛香落ち");
    EXPECT_EQ(s.maxMoves, 300);
    EXPECT_EQ(s.engines, texts.engines) << "the handicap line is no engine";

    // The handicap and move-limit lines are found by their keys, not by their place, so the
    // swapped order reads the same.
    write(path, "0\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/gpsusi\r\n手合割=角落ち\r\n最大手数=256\r\n");
    s = readTaikyoku(path);
    EXPECT_EQ(s.handicap, "角落ち") << "the two lines after the engines in the other order";
    EXPECT_EQ(s.maxMoves, 256);
    EXPECT_EQ(s.engines, texts.engines);
    write(path, "0\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/gpsusi\r\n");
    s = readTaikyoku(path);
    EXPECT_EQ(s.handicap, "平手");
    EXPECT_EQ(s.maxMoves, 512);
    write(path, "0\r\n60\r\n10\r\n60\r\n10\r\n手合割=九枚落ち\r\n");
    s = readTaikyoku(path);
    EXPECT_EQ(s.handicap, "平手");
    ASSERT_EQ(s.notes.size(), 1u);
    EXPECT_NE(s.notes[0].find("6 行目の手合割「九枚落ち」は知らないため平手にしました"), std::string::npos);
}

// The increments go after the other lines, only when a side has one: a file written without them is
// byte for byte what it always was, and an older file reads as no increment.
TEST_F(SettingsFiles, TaikyokuIncrementLine) {
    const fs::path path = folder / "Taikyoku.INI";
    // Every writing case shares this head; an increment line, when one is written, goes after it
    // and after any handicap line.
    const std::string head = "1\r\n30\r\n20\r\n60\r\n10\r\n/usr/games/gpsusi\r\n最大手数=300\r\n";
    const struct {
        const char* name;
        const char* human;
        const char* cpu;
        const char* handicap;
        std::string file;
        int humanIncrement, cpuIncrement;
    } writings[] = {
        {"none", "0", "0", "平手", head, 0, 0},
        {"none, as the fields may hold it", " 0", "", "平手", head, 0, 0},
        {"both", "5", "10", "平手", head + "加算=5 10\r\n", 5, 10},
        {"the CPU's only, after the handicap", "0", "3", "角落ち", head + "手合割=角落ち\r\n加算=0 3\r\n", 0,
         3},
    };
    // " 0" and "" both count as no increment, so those cases leave the file exactly equal to the
    // head. A single nonzero side writes both numbers, as "0 3" shows.
    for (const auto& c : writings) {
        TaikyokuTexts texts{1, "30", "20", "60", "10", {"/usr/games/gpsusi"}, "300", c.handicap};
        texts.humanIncrement = c.human;
        texts.cpuIncrement = c.cpu;
        ASSERT_EQ(writeTaikyoku(path, texts), "");
        EXPECT_EQ(read(path), c.file) << c.name;
        const TaikyokuSettings s = readTaikyoku(path);
        EXPECT_EQ(s.humanIncrement, c.humanIncrement) << c.name;
        EXPECT_EQ(s.cpuIncrement, c.cpuIncrement) << c.name;
        EXPECT_EQ(s.engines, texts.engines) << c.name << ": the increment line is no engine";
    }
    // On reading, the increment line may come before the move limit. A single number sets only the
    // human's increment. Text that is not a number gives 0. Values are clamped: -5 becomes 0 and
    // 5000 becomes 999.
    const struct {
        const char* name;
        const char* tail;
        int humanIncrement, cpuIncrement;
    } readings[] = {
        {"older file", "/usr/games/gpsusi\r\n最大手数=256\r\n", 0, 0},
        {"before the other lines", "加算=7 8\r\n最大手数=256\r\n", 7, 8},
        {"one number only", "加算=7\r\n", 7, 0},
        {"not numbers", "加算=some more\r\n", 0, 0},
        {"out of the arrows' range", "加算=-5 5000\r\n", 0, 999},
    };
    for (const auto& c : readings) {
        write(path, std::string("0\r\n60\r\n10\r\n60\r\n10\r\n") + c.tail);
        const TaikyokuSettings s = readTaikyoku(path);
        EXPECT_EQ(s.humanIncrement, c.humanIncrement) << c.name;
        EXPECT_EQ(s.cpuIncrement, c.cpuIncrement) << c.name;
    }
}

TEST_F(SettingsFiles, LayoutKeepsDesignPositionsFromTheFirstBadLine) {
    const fs::path path = folder / "Shogi.INI";
    // A missing layout file reads as the design positions.
    EXPECT_EQ(readLayout(path), DESIGN_LAYOUT);
    const WindowLayout moved = {5, 900, -20, 30, 240, 14, 176, 186, 95, 843, 60, 1000};
    ASSERT_EQ(writeLayout(path, moved), "");
    EXPECT_EQ(readLayout(path), moved);
    write(path, "5\r\n900\r\n-20\r\nwide\r\n240\r\n");
    const WindowLayout partial = {5, 900, -20, 228, 239, 13, 175, 185, 94, 842, 94, 958};
    EXPECT_EQ(readLayout(path), partial);
    // Ten good lines fill the first ten values; the last two stay at the design place of the 棋譜
    // window, 94 and 958.
    write(path, "5\r\n900\r\n-20\r\n30\r\n240\r\n14\r\n176\r\n186\r\n95\r\n843\r\n");
    const WindowLayout older = {5, 900, -20, 30, 240, 14, 176, 186, 95, 843, 94, 958};
    EXPECT_EQ(readLayout(path), older)
        << "a file from before the 棋譜 window: that window at its design place";
}

TEST_F(SettingsFiles, KankyouReadingRules) {
    const EnvironmentSettings form; // 0 0 0 0, presets 1 and 3, volume 7, interval 5
    struct Case {
        const char* name;
        const char* text;
        EnvironmentSettings expected;
    };
    // An empty file that exists reads as zeros, not as the form. In the clamped case 9→4, -5→-1,
    // 7→1, 12→10 and -3→0. Sente's preset is true only for 1 and gote's only for 3. The board-aid
    // line is true only for 1, and a speed of 9 clamps to 2. A missing countdown volume reads as
    // 7, and a byte-order mark is skipped.
    const Case cases[] = {
        {"empty file reads zeros", "", {0, 0, 0, 0, false, false, 0, 0}},
        {"canonical", "1\r\n2\r\n3\r\n1\r\n1\r\n3\r\n4\r\n10\r\n", {1, 2, 3, 1, true, true, 4, 10}},
        {"clamped", "9\r\n-5\r\n4\r\n7\r\n2\r\n1\r\n12\r\n-3\r\n", {4, -1, 4, 1, false, false, 10, 0}},
        {"presets other numbers",
         "0\r\n0\r\n0\r\n0\r\n0\r\n4\r\n7\r\n5\r\n",
         {0, 0, 0, 0, false, false, 7, 5}},
        {"preset seven", "0\r\n0\r\n0\r\n0\r\n7\r\n3\r\n7\r\n5\r\n", {0, 0, 0, 0, false, true, 7, 5}},
        {"short file", "2\r\n", {2, 0, 0, 0, false, false, 0, 0}},
        {"blank lines are skipped", "\r\n\r\n3 x\r\n", {3, 0, 0, 0, false, false, 0, 0}},
        {"an older file: no marks, the glide",
         "1\r\n2\r\n3\r\n1\r\n1\r\n3\r\n4\r\n10\r\n",
         {1, 2, 3, 1, true, true, 4, 10, false, 0}},
        {"marks and the fast move",
         "0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n1\r\n1\r\n",
         {0, 0, 0, 0, true, true, 7, 5, true, 1}},
        {"marks any other number, speed clamped",
         "0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n2\r\n9\r\n",
         {0, 0, 0, 0, true, true, 7, 5, false, 2}},
        {"byte-order mark of a Windows editor",
         "\xEF\xBB\xBF"
         "2\r\n1\r\n0\r\n1\r\n2\r\n4\r\n5\r\n6\r\n",
         {2, 1, 0, 1, false, false, 5, 6}},
        {"countdown off and quiet",
         "0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n1\r\n2\r\n0\r\n3\r\n",
         {0, 0, 0, 0, true, true, 7, 5, true, 2, false, 3}},
        {"countdown volume clamped",
         "0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n0\r\n0\r\n1\r\n15\r\n",
         {0, 0, 0, 0, true, true, 7, 5, false, 0, true, 10}},
        {"countdown switch without its volume",
         "0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n0\r\n0\r\n0\r\n",
         {0, 0, 0, 0, true, true, 7, 5, false, 0, false, 7}},
    };
    for (const Case& c : cases) {
        write(folder / "kankyou.INI", c.text);
        const EnvironmentSettingsReading r = readEnvironmentSettings(folder / "kankyou.INI", form);
        EXPECT_TRUE(r.present) << c.name;
        EXPECT_EQ(r.error, "") << c.name;
        const EnvironmentSettings& s = r.settings;
        // The fields are compared as one int vector, with bools becoming 0 or 1, so a failure
        // shows every field of the case at once.
        EXPECT_EQ((std::vector<int>{s.board, s.stands, s.pieces, s.tatami, s.sentePreset1, s.gotePreset1,
                                    s.volume, s.interval, s.legalSquares, s.animationSpeed, s.countdownOn,
                                    s.countdownVolume}),
                  (std::vector<int>{c.expected.board, c.expected.stands, c.expected.pieces, c.expected.tatami,
                                    c.expected.sentePreset1, c.expected.gotePreset1, c.expected.volume,
                                    c.expected.interval, c.expected.legalSquares, c.expected.animationSpeed,
                                    c.expected.countdownOn, c.expected.countdownVolume}))
            << c.name;
    }
}

TEST_F(SettingsFiles, KankyouNotANumberStopsReadingThere) {
    EnvironmentSettings form;
    form.volume = 6;
    write(folder / "kankyou.INI", "2\r\n3\r\nwood\r\n1\r\n");
    const EnvironmentSettingsReading r = readEnvironmentSettings(folder / "kankyou.INI", form);
    EXPECT_EQ(r.error, (folder / "kankyou.INI").string() +
                           " の 3 行目が整数ではありません。ここから先は今の設定のままです。");
    EXPECT_EQ(r.settings.board, 2);
    EXPECT_EQ(r.settings.stands, 3);
    EXPECT_EQ(r.settings.pieces, 0) << "the form keeps its values from the bad one on";
    EXPECT_EQ(r.settings.volume, 6);
}

TEST_F(SettingsFiles, KankyouMissingKeepsFormAndUnchangedRunWritesCanonicalForm) {
    EnvironmentSettings form;
    form.volume = 3;
    // Without a file, present is false and the form's volume of 3 comes back untouched.
    const EnvironmentSettingsReading missing = readEnvironmentSettings(folder / "kankyou.INI", form);
    EXPECT_FALSE(missing.present);
    EXPECT_EQ(missing.settings.volume, 3);

    write(folder / "kankyou.INI", "1\r\n1\r\n1\r\n1\r\n7\r\n0\r\n2\r\n3\r\n");
    const EnvironmentSettingsReading r = readEnvironmentSettings(folder / "kankyou.INI", form);
    ASSERT_EQ(writeEnvironmentSettings(folder / "kankyou.INI", r.settings), "");
    EXPECT_EQ(read(folder / "kankyou.INI"), "1\r\n1\r\n1\r\n1\r\n2\r\n4\r\n2\r\n3\r\n0\r\n0\r\n1\r\n7\r\n")
        << "a file from before the board aids and the countdown gains their lines with the defaults";
}

TEST_F(SettingsFiles, UnwritablePlacesAreReportedAndLeaveNoTemporaryFile) {
    // A plain file named Config stops the folder from being made, and the message names the full
    // path and the system's reason.
    write(folder / "Config", "a file where the folder should be");
    EXPECT_EQ(writeLayout(folder / "Config" / "Shogi.INI", DESIGN_LAYOUT),
              (folder / "Config" / "Shogi.INI").string() +
                  " に書き込めません（パスの途中がフォルダではありません）")
        << "the system's reason, in the interface language";

    const fs::path occupied = folder / "kankyou.INI"; // a folder in the way cannot be replaced
    // The folder has content, so it cannot be swapped out. After the failure its content remains
    // and no ".new" file is left beside it.
    fs::create_directories(occupied / "keep");
    EXPECT_NE(writeEnvironmentSettings(occupied, EnvironmentSettings{}), "");
    EXPECT_TRUE(fs::exists(occupied / "keep"));
    EXPECT_FALSE(fs::exists(folder / "kankyou.INI.new"));
}

// ---- Config/RecentRecords.INI ------------------------------------------------------------------

TEST_F(SettingsFiles, RecentRecordsNewestFirstOnceEachAndAtMostTen) {
    std::vector<std::string> recent;
    // Twelve paths go in, 0 to 11, and re-adding 5 moves it to the front instead of adding a
    // second copy. Ten are kept: 5, 11, 10, 9, 8, 7, 6, 4, 3, 2.
    for (int i = 0; i < 12; ++i) recent = withRecentRecord(recent, "/games/" + std::to_string(i) + ".kifu");
    recent = withRecentRecord(recent, "/games/5.kifu");
    ASSERT_EQ(recent.size(), RECENT_RECORDS_KEPT);
    EXPECT_EQ(recent.front(), "/games/5.kifu");
    EXPECT_EQ(recent[1], "/games/11.kifu");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "/games/5.kifu"), 1);
    EXPECT_EQ(recent.back(), "/games/2.kifu") << "the oldest fell off the end";
    // What one line cannot hold, or a path that depends on the folder the program ran in, is not kept.
    EXPECT_EQ(withRecentRecord(recent, "/games/two\nlines.kif"), recent);
    EXPECT_EQ(withRecentRecord(recent, "relative.kif"), recent);
    // Removing the front entry leaves the next newest, 11, first.
    EXPECT_EQ(withoutRecentRecord(recent, "/games/5.kifu").front(), "/games/11.kifu");
}

TEST_F(SettingsFiles, RecentRecordsReadBackByteForByteAndSkipWhatCannotBeOne) {
    const fs::path file = folder / "RecentRecords.INI";
    // The second path's bytes are not valid UTF-8, yet they are written and read back unchanged.
    const std::vector<std::string> recent = {"/棋譜/対局 1.kifu", "/tmp/\xff\xfe.csa"};
    ASSERT_EQ(writeRecentRecords(file, recent), "");
    EXPECT_EQ(read(file), "/棋譜/対局 1.kifu\r\n/tmp/\xff\xfe.csa\r\n");
    EXPECT_EQ(readRecentRecords(file), recent);

    // Reading accepts both LF and CRLF endings. It skips the blank line, the relative path and the
    // second /a.kif, keeping the first copy.
    write(file, "/a.kif\n\nrelative.kif\n/a.kif\r\n/b.ki2\r\n");
    EXPECT_EQ(readRecentRecords(file), (std::vector<std::string>{"/a.kif", "/b.ki2"}));
    EXPECT_TRUE(readRecentRecords(folder / "missing.INI").empty());
}

TEST_F(SettingsFiles, BookSettingsReadBackAndBadLinesAreNamed) {
    const fs::path file = folder / BOOK_SETTINGS_FILE;
    // With no file, the settings are the default BookSettings.
    EXPECT_EQ(readBookSettings(file).settings, BookSettings{}) << "no file: no book";
    const BookSettings chosen{"/定跡/standard book.db", true};
    ASSERT_EQ(writeBookSettings(file, chosen), "");
    const BookSettingsReading reading = readBookSettings(file);
    EXPECT_EQ(reading.settings, chosen);
    EXPECT_TRUE(reading.problems.empty());

    write(file, "file=/books/a.db\nengine_opens=yes\nbook=/other.db\n\nengine_opens=1\n");
    const BookSettingsReading bad = readBookSettings(file);
    EXPECT_EQ(bad.settings, (BookSettings{"/books/a.db", true}));
    ASSERT_EQ(bad.problems.size(), 2u);
    EXPECT_EQ(bad.problems[0].rfind(file.string() + ":2: ", 0), 0u) << bad.problems[0];
    EXPECT_EQ(bad.problems[1].rfind(file.string() + ":3: ", 0), 0u) << bad.problems[1];
}
