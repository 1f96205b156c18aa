/*
 * Checks that game records in KIF, KI2, CSA, JKF, SFEN and USI read back with the same moves,
 * names, times and endings, and that bad input is refused with a source, line and reason. Fixture
 * files are read with readRecordFile and compared against one USI line. Texts in memory go through
 * readRecordBytes with a given format, or through readRecordText, which picks the format itself.
 * Round trips write a Record with recordBytes, read it back and compare it with the record
 * reshaped by withoutTimes or withTotals, because KI2 holds no times and KIF states running
 * totals.
 */
#include "game/Notation.h"
#include "records/RecordFiles.h"
#include "records/Referee.h"
#include "records/UsiRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace kesuramo {
namespace {

// Folder of record fixtures, set at build time; each test joins it with "/" and a file name.
const std::string FIXTURES = KESURAMO_RECORD_FIXTURES;

// Adds the move, in USI, after the node shown.
void play(Record& record, const char* usi, int seconds = -1) {
    // The ASSERT inside this void helper only returns from the helper, so a move that fails to
    // parse is reported but the calling test goes on.
    const MoveReading reading = readUsiMove(usi);
    ASSERT_TRUE(reading.move) << usi;
    // A seconds value of -1 stands for a move with no time; withTotals relies on this by treating
    // any negative value as unset.
    record.addMove(*reading.move, seconds);
}

// The main line without times, as KI2 holds it.
Record withoutTimes(Record record) {
    // The walk starts at the first move, and every move on the main line has its time cleared to
    // -1.
    record.showMainLine();
    while (record.goForward()) record.setTime(-1);
    // Shown again after the walk, so the returned record shows the node showMainLine sets, not the
    // last move reached.
    record.showMainLine();
    return record;
}

// The main line with each move's total as KIF states it: the sum of the mover's times so far.
Record withTotals(Record record) {
    // One running sum per side, indexed by SENTE and GOTE; the array has three slots so that
    // either value fits as an index.
    long long totals[3] = {};
    // firstMover gives the side that opens the game, so handicap starts, where GOTE moves first,
    // are summed for the right side.
    int mover = firstMover(record);
    record.showMainLine();
    while (record.goForward()) {
        const int seconds = record.current().seconds;
        // Moves without a time add nothing and get a total of -1. For example, four moves of 3
        // seconds each give totals of 3, 3, 6 and 6, as the KIF sample shows.
        if (seconds >= 0) totals[mover] += seconds;
        record.setTime(seconds, seconds >= 0 ? static_cast<int>(totals[mover]) : -1);
        // Turns alternate strictly, one move per side.
        mover = mover == SENTE ? GOTE : SENTE;
    }
    return record;
}

// One fixture file and what reading it must give. Only the first seconds.size() moves have their
// times checked. A mainSeconds or byoyomiSeconds of -1 means the file states no time control.
struct FixtureCase {
    const char* file;
    const char* usi; // the moves as one USI line
    RecordEnding ending;
    int winner;
    const char* sente;
    const char* gote;
    std::vector<int> seconds; // of the first moves
    int mainSeconds, byoyomiSeconds;
};

class FixtureReads : public ::testing::TestWithParam<FixtureCase> {};

// Reads the file from disk and checks the move line, ending, winner, names, the first move times
// and the time control.
TEST_P(FixtureReads, AsWritten) {
    const FixtureCase& c = GetParam();
    const RecordReading reading = readRecordFile(FIXTURES + "/" + c.file);
    ASSERT_TRUE(reading.record) << reading.error;
    const Record& record = *reading.record;
    // writeUsiPosition ends its line with a newline, so the expected text gets one appended.
    EXPECT_EQ(writeUsiPosition(record), std::string(c.usi) + "\n");
    EXPECT_EQ(record.ending, c.ending);
    EXPECT_EQ(winner(record), c.winner);
    EXPECT_EQ(record.senteName, c.sente);
    EXPECT_EQ(record.goteName, c.gote);
    for (size_t i = 0; i < c.seconds.size(); ++i)
        EXPECT_EQ(record.mainLine().at(i).seconds, c.seconds[i]) << "move " << i + 1;
    EXPECT_EQ(record.mainSeconds, c.mainSeconds);
    EXPECT_EQ(record.byoyomiSeconds, c.byoyomiSeconds);
}

// Covers three formats: a Shift_JIS KIF with a board diagram start, a KIFU with loose time
// formatting, and a CSA V2.2 without an encoding line.
INSTANTIATE_TEST_SUITE_P(
    Records, FixtureReads,
    ::testing::Values(
        // Shift_JIS, a BOD start that is 香落ち (上手 moves first), 同, 打, 成, 不成, 同 with 成.
        FixtureCase{
            "handicap-bod.kif",
            "position sfen lnsgkgsn1/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1 moves 3c3d 7g7f "
            "8c8d 8h2b 3a2b B*5e 6a5b 5e3c+ 2b3c 2g2f B*5e 2f2e 5e9i+ 2e2d 2c2d 2h2d P*2c 2d2c+",
            RecordEnding::TORYO,
            SENTE,
            "山田",
            "川口",
            {3, 10, 2, 20, 1, 5, 4, 60},
            900,
            30},
        // ASCII colons, times without padding, comments, a variation.
        FixtureCase{"81dojo-times.kifu",
                    "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e",
                    RecordEnding::TORYO,
                    SENTE,
                    "alice",
                    "bob",
                    {23, 5, 2, 1, 10},
                    -1,
                    -1},
        // CSA V2.2 in Shift_JIS without an encoding line, statements joined by commas.
        FixtureCase{"v22-shift-jis.csa",
                    "position startpos moves 7g7f 3c3d 8h2b+ 3a2b",
                    RecordEnding::TORYO,
                    GOTE,
                    "先手太郎",
                    "後手花子",
                    {12, 3, 5, 1},
                    600,
                    30}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so
        // "handicap-bod.kif" becomes "handicap_bod_kif".
        std::string name = info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(RecordEncodings, KifWithoutEncodingLineMayBeUtf8) {
    // The KIF format has no encoding line here, yet UTF-8 bytes must still be read as UTF-8 and
    // not as Shift_JIS.
    const RecordReading reading = readRecordBytes("先手：山田\n1 ７六歩(77)\n", RecordFormat::KIF, "t");
    ASSERT_TRUE(reading.record) << reading.error;
    EXPECT_EQ(reading.record->senteName, "山田");
}

// Many KIF files end with the result line alone: the position says whether it was a mate.
TEST(RecordEndings, KifResultLineWithoutEndingWord) {
    // The first game line of this referee fixture ends in mate, and reading it gives a TSUMI
    // ending.
    std::ifstream file(std::string(KESURAMO_REFEREE_FIXTURES) + "/fairy-stockfish-vs-gpsusi-1.usi");
    std::string line;
    std::getline(file, line);
    const RecordReading mated = readRecordBytes(line, RecordFormat::USI, "game");
    ASSERT_TRUE(mated.record) << mated.error;
    ASSERT_EQ(mated.record->ending, RecordEnding::TSUMI);
    std::string error;
    // Written as UTF-8 KIF, which states the ending as a 詰み move line followed by a result line.
    std::string kif = recordBytes(*mated.record, RecordFormat::KIFU, error);
    const size_t word = kif.find("詰み");
    ASSERT_NE(word, std::string::npos);
    // Erases from the character after the newline before 詰み through the newline after it. This
    // removes the whole move line, its trailing "\r\n" included, and keeps the result line.
    kif.erase(kif.rfind('\n', word) + 1, kif.find('\n', word) - kif.rfind('\n', word));
    const RecordReading read = readRecordBytes(kif, RecordFormat::KIFU, "game");
    ASSERT_TRUE(read.record) << read.error;
    // With no ending word left, the reader has to see from the final position that the side to
    // move is mated; GOTE then counts as the winner.
    EXPECT_EQ(read.record->ending, RecordEnding::TSUMI);
    EXPECT_EQ(winner(*read.record), GOTE);

    Record resigned = *mated.record;
    // Goes to the last move of the main line so that deleteBranch removes the mating move; the
    // position left is not a mate.
    resigned.goToPly(resigned.mainLineLength());
    ASSERT_TRUE(resigned.deleteBranch());
    resigned.ending = RecordEnding::TORYO;
    kif = recordBytes(resigned, RecordFormat::KIFU, error);
    // The five bytes before 投了 are the padded move number field, as in "   5 投了". The erase runs
    // from there up to まで, so only the result line stays. The reader must then call a non-mate
    // ending a resignation.
    kif.erase(kif.find("投了") - 5, kif.find("まで") - kif.find("投了") + 5);
    const RecordReading readResigned = readRecordBytes(kif, RecordFormat::KIFU, "game");
    ASSERT_TRUE(readResigned.record) << readResigned.error;
    EXPECT_EQ(readResigned.record->ending, RecordEnding::TORYO);
}

TEST(RecordNotes, UnreadableTimeControlIsLeftUnknown) {
    const RecordReading reading =
        readRecordBytes("$TIME_LIMIT:00:10+777777777777\nPI\n+\n+7776FU\n", RecordFormat::CSA, "t");
    ASSERT_TRUE(reading.record) << reading.error;
    EXPECT_EQ(reading.record->byoyomiSeconds, -1);
    EXPECT_EQ(reading.record->notes,
              std::vector<std::string>{"t:1: 持ち時間を読めません: 00:10+777777777777"});
}

TEST(RecordNotes, KifTimeControlPastTheLongestIsLeftUnknown) {
    const RecordReading reading =
        readRecordBytes("持ち時間：999999時間\n1 ７六歩(77)\n", RecordFormat::KIFU, "t");
    ASSERT_TRUE(reading.record) << reading.error;
    EXPECT_EQ(reading.record->mainSeconds, -1);
}

// Each parameter holds a fixture name and the expected error text that follows the file path.
class FixtureRefused : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(FixtureRefused, NamesFileLineAndReason) {
    const std::string path = FIXTURES + "/" + GetParam().first;
    const RecordReading reading = readRecordFile(path);
    EXPECT_FALSE(reading.record);
    // The error is the path followed by ":line: reason", or by ": reason" alone when no line is at
    // fault, as for the binary file.
    EXPECT_EQ(reading.error, path + GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FixtureRefused,
    ::testing::Values(
        std::pair{"truncated.kifu", ":6: 読めない移動元"},
        std::pair{"illegal-move.csa", ":6: 指せない手 +2829HI: 移動先に自分の駒があります"},
        std::pair{"nifu.kifu", ":19: 指せない手 3 ５五歩打: 二歩: 同じ筋に成っていない歩が2枚になります"},
        std::pair{"binary.kif", ": 棋譜ではなくバイナリファイルです"},
        // in a variation inside a variation
        std::pair{"variation-illegal.kifu", ":16: 指せない手 5 ６四歩(66): その駒はそこへ動けません"},
        // Shift_JIS KI2: two golds reach the square and the move does not say which
        std::pair{"ambiguous.ki2", ":7: 指せない手 ▲５八金: どの駒の指し手か決まりません"},
        // in a fork, the line where the move begins
        std::pair{"fork-illegal.jkf",
                  R"(:11: 指せない手 {"color":1,"from":{"x":2,"y":2},"to":{"x":5,"y":5},"piece":"KA"}: )"
                  "その駒はそこへ動けません"}));

// KI2 in Shift_JIS as another program writes it (tsshogi, from a random game of the referee
// fixtures): 300 moves, among them 右 左 上 寄 打 and 同 told apart on the position.
TEST(RecordFiles, Ki2FromAnotherWriter) {
    // A Shift_JIS KI2 of 300 moves, whose disambiguation marks must be resolved against the
    // position.
    const RecordReading reading = readRecordFile(FIXTURES + "/random-game.ki2");
    ASSERT_TRUE(reading.record) << reading.error;
    std::ifstream games(std::string(KESURAMO_REFEREE_FIXTURES) + "/random-games.usi");
    std::string game;
    std::getline(games, game);
    std::string read = writeUsiPosition(*reading.record);
    // Dropping the newline lets the record's USI line be compared as a prefix of the fixture line.
    read.pop_back(); // the line end
    // Only the prefix is compared, so the fixture line may go on past what the record holds.
    EXPECT_EQ(game.substr(0, read.size()), read);
    EXPECT_EQ(reading.record->mainLineLength(), 300u);
    EXPECT_EQ(reading.record->senteName, "乱数一号");
}

// Texts that must be refused, each for its reason.
TEST(RecordTexts, RefusedWithLineAndReason) {
    // Each case holds a format, the text and the exact error expected under the source name "t".
    const struct {
        RecordFormat format;
        std::string text;
        std::string error;
    } cases[] = {
        {RecordFormat::KIFU, "手合割：九枚落ち\n1 ７六歩(77)\n", "t:1: 知らない手合割 \"九枚落ち\""},
        {RecordFormat::KIFU, "1 ７六歩(77)\n3 ３四歩(33)\n", "t:2: 手数 3 ですが 2 のはずです"},
        {RecordFormat::KIFU, "1 ７六飛(77)\n", "t:1: 指し手の駒 飛 が 77 にありません"},
        {RecordFormat::KIFU, "1 同　歩(77)\n", "t:1: 前の指し手がないのに同があります"},
        {RecordFormat::KIFU, "1 ７六歩(77) (0:xx/0:0:1)\n", "t:1: 読めない消費時間"},
        {RecordFormat::KIFU, "1 投了\n2 ７六歩(77)\n", "t:2: 終局の後に指し手があります"},
        {RecordFormat::KIF, "\x82\xa0\xff\n", "t:1: Shift_JIS の文字ではありません"},
        {RecordFormat::KIF, "\xef\xbb\xbf#KIF version=2.0 encoding=Shift_JIS\n\x82\xa0\n\xff\n",
         "t:3: Shift_JIS の文字ではありません"},
        {RecordFormat::KIFU, "ok\n\xff\xfe\n", "t:2: UTF-8 の文字ではありません"},
        {RecordFormat::CSA, "PI\n+\n-3334FU\n", "t:3: 手番でない側の指し手です"},
        {RecordFormat::CSA, "PI\n+\n+7776KA\n", "t:3: 指し手の駒 KA が 77 にありません"},
        {RecordFormat::CSA, "+7776FU\n", "t:1: 指し手の前に開始局面（PI または P1..P9）がありません"},
        {RecordFormat::USI, "position sfen 9/9/9/9/9/9/9/9/4K4 b - 1\n",
         "t:1: 開始局面: 双方の玉が盤上に必要です"},
        {RecordFormat::USI, "sfen 4k4/9/9/9/9/4P4/4P4/9/4K4 b - 1\n",
         "t:1: 開始局面: 二歩: 5筋に成っていない歩が2枚あります"},
        {RecordFormat::USI, "sfen 4k4/9/9/9/9/9/9/9/4K3p w - 1\n",
         "t:1: 開始局面: 'p' は 9段目では動けません"},
        {RecordFormat::USI, "sfen 4k4/9/9/9/9/9/9/9/4K3r w - 1\n",
         "t:1: 開始局面: 手番でない側に王手がかかっています"},
        {RecordFormat::USI, "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e P*3c\n",
         "t:1: 6手目 P*3c: 持駒にない駒は打てません"},
        {RecordFormat::USI, "position startpos\nposition startpos\n", "t:2: ファイルに複数の対局があります"},
        {RecordFormat::SFEN, "", "t: 空のファイルです"},
        {RecordFormat::CSA, "PI76FU76FU\n", "t:1: PI で除く駒がその升にありません"},
        // Numbers past any real record's, which once overflowed int
        {RecordFormat::KIFU, "99999999999 ７六歩(77)\n", "t:1: 手数が大きすぎます"},
        {RecordFormat::KIFU, "1 ７六歩(77) (99999999999:00/0:0:1)\n", "t:1: 読めない消費時間"},
        {RecordFormat::CSA, "PI\n+\n+7776FU\nT77777777777\n", "t:4: 読めない消費時間 \"T77777777777\""},
        // Variations: each must branch off a move read before it, and go on from there.
        {RecordFormat::KIFU, "1 ７六歩(77)\n変化：3手\n3 ２六歩(27)\n",
         "t:2: 変化：3手 の前の手がありません"},
        {RecordFormat::KIFU, "1 ７六歩(77)\n変化：一手\n", "t:2: 読めない変化の行"},
        {RecordFormat::KIFU, "1 ７六歩(77)\n2 ３四歩(33)\n変化：2手\n3 ４四歩(43)\n",
         "t:4: 手数 3 ですが 2 のはずです"},
        {RecordFormat::KIFU, "1 ７六歩(77)\n2 ３四歩(33)\n変化：2手\n2 ３四飛(33)\n",
         "t:4: 指し手の駒 飛 が 33 にありません"},
        {RecordFormat::KIFU,
         "1 ７六歩(77)\n2 ３四歩(33)\n3 投了\n変化：2手\n2 ８四歩(83)\n3 投了\n4 ２六歩(27)\n",
         "t:7: 終局の後に指し手があります"},
        // KI2: the row that holds the move, the move as written and why no move is found.
        {RecordFormat::KI2U, "先手：甲\n▲７六歩    △３四歩\n▲２六歩    △５五飛\n",
         "t:3: 指せない手 △５五飛: そこへ動ける駒がありません"},
        {RecordFormat::KI2U, "▲７六歩\n▲２六歩\n", "t:2: 指せない手 ▲２六歩: 手番でない側の指し手です"},
        {RecordFormat::KI2U, "▲５八金\n", "t:1: 指せない手 ▲５八金: どの駒の指し手か決まりません"},
        {RecordFormat::KI2U, "▲７六歩    △３四歩    ▲７六Ｘ\n", "t:1: 読めない指し手 \"▲７六Ｘ\""},
        {RecordFormat::KI2U, "▲７六歩    △３四歩\n▲５五角打\n",
         "t:2: 指せない手 ▲５五角打: 持駒にない駒は打てません"},
        {RecordFormat::KI2U, "▲７六歩\nまで1手で先手の勝ち\n△３四歩\n", "t:3: 終局の後に指し手があります"},
        {RecordFormat::KI2U, "1 ７六歩(77)\n", "t:1: KI2 の指し手は ▲ か △ で始まります"},
        {RecordFormat::KI2, "#KI2 version=2.0\n\x82\xff\n", "t:2: Shift_JIS の文字ではありません"},
        // JKF: the line where the value at fault begins.
        {RecordFormat::JKF, "{\"moves\": [\n  {},\n  {\"move\": }\n]}", "t:3: JSON として読めません"},
        {RecordFormat::JKF, "[]", "t:1: JKF のオブジェクトではありません"},
        {RecordFormat::JKF, R"({"header": {}})", "t: 指し手の並び (moves) がありません"},
        {RecordFormat::JKF, "{\"initial\": {\"preset\": \"5_L\"},\n \"moves\": [{}]}",
         "t:1: 知らない手合割 \"5_L\""},
        {RecordFormat::JKF, R"({"moves": [{},
 {"move": {"color": 0, "from": {"x": 7, "y": 7}, "to": {"x": 7, "y": 6}, "piece": "FU"}},
 {"move":
   {"color": 0, "from": {"x": 3, "y": 3}, "to": {"x": 3, "y": 4}, "piece": "FU"}}]})",
         "t:4: 手番でない側の指し手です"},
        {RecordFormat::JKF, R"({"moves": [{},
 {"move": {"color": 0, "from": {"x": 7, "y": 7}, "to": {"x": 7, "y": 6}, "piece": "KA"}}]})",
         "t:2: 指し手の駒 KA が 77 にありません"},
        {RecordFormat::JKF, R"({"moves": [{},
 {"move": {"color": 0, "to": {"x": 5, "y": 5}, "piece": "KA"}}]})",
         R"(t:2: 指せない手 {"color":0,"to":{"x":5,"y":5},"piece":"KA"}: そこへ動ける駒がありません)"},
        {RecordFormat::JKF, R"({"moves": [{},
 {"move": {"color": 0, "to": {"x": 5, "y": 5}, "piece": "KA", "relative": "U"}}]})",
         R"(t:2: 指せない手 {"color":0,"to":{"x":5,"y":5},"piece":"KA","relative":"U"}: そこへ動ける駒がありません)"},
        {RecordFormat::JKF, R"({"moves": [{},
 {"move": {"color": 0, "from": {"x": 7, "y": 7}, "to": {"x": 7, "y": 6}, "piece": "FU"},
  "time": {"now": {"m": -1, "s": 0}}}]})",
         "t:3: 読めない消費時間"},
        {RecordFormat::JKF, R"({"moves": [{}, {"special": "TORYO"},
 {"move": {"color": 0, "from": {"x": 7, "y": 7}, "to": {"x": 7, "y": 6}, "piece": "FU"}}]})",
         "t:2: 終局の後に指し手があります"},
    };
    // EXPECT rather than ASSERT, so every refused case is reported in one run; the text is printed
    // to show which case failed.
    for (const auto& c : cases) {
        const RecordReading reading = readRecordBytes(c.text, c.format, "t");
        EXPECT_FALSE(reading.record) << c.text;
        EXPECT_EQ(reading.error, c.error) << c.text;
    }
}

// The legal part of every fixture game, with times, names, dates and an ending added, so that
// every field goes through the writers and back.
std::vector<Record> fixtureGames() {
    // Every line of every file in the referee fixture folder becomes one game.
    std::vector<Record> games;
    for (const auto& entry : std::filesystem::directory_iterator(KESURAMO_REFEREE_FIXTURES)) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            std::istringstream words(line);
            std::string word;
            // The empty loop body skips the words up to and including "moves", leaving the move
            // words in the stream.
            while (words >> word && word != "moves") {
            }
            Record record;
            // Naming sente after the file stem gives each fixture file's games a different name to
            // carry through the writers.
            record.senteName = "先手 " + entry.path().stem().string();
            record.goteName = "fairy-stockfish 14";
            record.startTime = "2026/12/15 10:00:00";
            record.endTime = "2026/12/15 10:59:59";
            record.mainSeconds = 600;
            record.byoyomiSeconds = 10;
            // The referee replays the moves from the even start so that only the legal prefix of
            // the game goes into the record.
            Referee referee;
            referee.start(HIRATE_SFEN);
            while (words >> word) {
                const MoveReading reading = readUsiMove(word);
                // Stops at the first word that is not a USI move, or at the first move the referee
                // refuses; play returns a non-empty message on refusal.
                if (!reading.move || !referee.play(*reading.move).empty()) break;
                // Gives each move a varied time from the ply before it, between 0 and 129 seconds.
                // For example, ply 20 gives 140 % 130 = 10.
                record.addMove(*reading.move, static_cast<int>(record.ply() * 7 % 130));
            }
            // A mate gives TSUMI; otherwise an odd ply count gives TORYO and an even one CHUDAN,
            // so both of those endings come up across the games.
            record.ending = referee.mated()    ? RecordEnding::TSUMI
                            : record.ply() % 2 ? RecordEnding::TORYO
                                               : RecordEnding::CHUDAN;
            games.push_back(record);
        }
    }
    return games;
}

TEST(RecordRoundTrip, EveryFixtureGameThroughEveryFormat) {
    std::vector<Record> games = fixtureGames();
    // Requiring more than 100 games makes a missing or empty fixture folder fail instead of
    // passing with nothing checked.
    ASSERT_GT(games.size(), 100u);
    // A handicap start, and a start that only a BOD or P1..P9 block can write.
    Record handicap;
    // In this handicap start GOTE moves first, so 5a4b is a gote move and 7g7f answers it.
    handicap.startSfen = handicapSfen("二枚落ち");
    play(handicap, "5a4b", 3);
    play(handicap, "7g7f", 4);
    handicap.ending = RecordEnding::TORYO;
    games.push_back(handicap);
    Record problem;
    // A promoted rook and pieces in hand give a start with no preset name, which KIF and KI2 can
    // write only as a board diagram and CSA only as P1..P9 rows.
    problem.startSfen = "4k4/9/9/9/9/9/4P4/9/+R3K4 b 2Pb 1";
    play(problem, "P*1e", 1);
    play(problem, "B*5e", 2);
    games.push_back(problem);

    for (const Record& game : games)
        for (const RecordFormat format :
             {RecordFormat::KIF, RecordFormat::KIFU, RecordFormat::KI2, RecordFormat::KI2U, RecordFormat::CSA,
              RecordFormat::JKF, RecordFormat::SFEN, RecordFormat::USI}) {
            std::string error;
            const std::string bytes = recordBytes(game, format, error);
            // ASSERT stops the test at the first writer error, instead of reading back empty bytes
            // once for every game.
            ASSERT_EQ(error, "");
            const RecordReading reading = readRecordBytes(bytes, format, "round trip");
            ASSERT_TRUE(reading.record) << reading.error << "\n" << bytes;
            const Record& back = *reading.record;
            // SFEN and USI carry only the start and the moves, so only those two are compared.
            if (format == RecordFormat::SFEN || format == RecordFormat::USI) {
                EXPECT_EQ(back.startSfen, game.startSfen);
                EXPECT_EQ(writeUsiPosition(back), writeUsiPosition(game));
            } else if (format == RecordFormat::CSA) {
                // CSA keeps each move's own time, so the whole record must come back unchanged.
                EXPECT_EQ(back, game) << bytes;
            } else if (format == RecordFormat::KI2 || format == RecordFormat::KI2U) {
                EXPECT_EQ(back, withoutTimes(game)) << bytes;
            } else {
                // The KIF forms hold times, with each move's total stated, so the expected record
                // first gets its totals from withTotals.
                EXPECT_EQ(back, withTotals(game)) << bytes;
            }
        }
}

TEST(RecordWriting, KifSample) {
    Record record;
    record.senteName = "山田";
    record.goteName = "fairy-stockfish";
    record.startTime = "2026/12/15 10:00:00";
    record.mainSeconds = 600;
    record.byoyomiSeconds = 30;
    // Each move takes 3 seconds, so the totals in the KIF output reach 0:00:06 by the third and
    // fourth moves.
    for (const char* text : {"7g7f", "3c3d", "8h2b+", "3a2b"}) play(record, text, 3);
    record.ending = RecordEnding::TORYO;
    std::string error;
    EXPECT_EQ(recordBytes(record, RecordFormat::KIFU, error), "#KIF version=2.0 encoding=UTF-8\r\n"
                                                              "開始日時：2026/12/15 10:00:00\r\n"
                                                              "手合割：平手\r\n"
                                                              "持ち時間：10分\r\n"
                                                              "秒読み：30秒\r\n"
                                                              "先手：山田\r\n"
                                                              "後手：fairy-stockfish\r\n"
                                                              "手数----指手---------消費時間--\r\n"
                                                              "   1 ７六歩(77)    ( 0:03/00:00:03)\r\n"
                                                              "   2 ３四歩(33)    ( 0:03/00:00:03)\r\n"
                                                              "   3 ２二角成(88)  ( 0:03/00:00:06)\r\n"
                                                              "   4 同　銀(31)    ( 0:03/00:00:06)\r\n"
                                                              "   5 投了\r\n"
                                                              "まで4手で後手の勝ち\r\n");
    EXPECT_EQ(recordBytes(record, RecordFormat::CSA, error),
              "'CSA encoding=UTF-8\nV3.0\nN+山田\nN-fairy-stockfish\n$START_TIME:2026/12/15 "
              "10:00:00\n$TIME:600+30+0\n"
              "PI\n+\n+7776FU\nT3\n-3334FU\nT3\n+8822UM\nT3\n-3122GI\nT3\n%TORYO\n");
    EXPECT_EQ(recordBytes(record, RecordFormat::USI, error),
              "position startpos moves 7g7f 3c3d 8h2b+ 3a2b\n");
    // SFEN writes the even start as the full board string, whereas USI writes it as startpos.
    EXPECT_EQ(
        recordBytes(record, RecordFormat::SFEN, error),
        "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves 7g7f 3c3d 8h2b+ 3a2b\n");
    EXPECT_EQ(error, "");
}

// The longest time a record may hold is written in a form its reader takes back.
TEST(RecordRoundTrip, LongestMoveTime) {
    Record record;
    // Sente's two longest times sum to 19,999,998 seconds, so the KIF total field has to hold more
    // than the longest single time.
    play(record, "7g7f", 9'999'999);
    // A zero time between the two longest ones must come back as 0 and not as no time.
    play(record, "3c3d", 0);
    play(record, "2g2f", 9'999'999);
    for (const RecordFormat format : {RecordFormat::KIFU, RecordFormat::CSA}) {
        std::string error;
        const RecordReading again = readRecordBytes(recordBytes(record, format, error), format, "t");
        ASSERT_TRUE(again.record) << again.error;
        EXPECT_EQ(again.record->mainLine(), record.mainLine());
    }
}

// The endings a game's rules decide, after 7g7f 3c3d (sente to move): the KIF ending word and result
// line, the CSA word, and what each reads back as. KIF has no word for the move limit: it says 持将棋.
TEST(RecordWriting, EndingsByRule) {
    // Each case holds an ending set by rule and how each format writes it. kifReadsAs gives what
    // KIF and KI2 read back, because both share the 持将棋 word for MAX_MOVES.
    struct Case {
        RecordEnding ending;
        const char* kifWord;
        const char* result;
        const char* csa;
        RecordEnding kifReadsAs;
        const char* ki2Result; // KI2 says it in its result line alone, naming whom the ending favours
    };
    const Case cases[] = {
        {RecordEnding::SENNICHITE, "千日手", "まで2手で千日手", "%SENNICHITE", RecordEnding::SENNICHITE,
         "まで2手で千日手"},
        {RecordEnding::JISHOGI, "持将棋", "まで2手で持将棋", "%JISHOGI", RecordEnding::JISHOGI,
         "まで2手で持将棋"},
        {RecordEnding::MAX_MOVES, "持将棋", "まで2手で持将棋", "%MAX_MOVES", RecordEnding::JISHOGI,
         "まで2手で持将棋"},
        {RecordEnding::NYUGYOKU_KACHI, "入玉勝ち", "まで2手で先手の勝ち", "%KACHI",
         RecordEnding::NYUGYOKU_KACHI, "まで2手で先手の入玉勝ち"},
        {RecordEnding::HANSOKU_MAKE, "反則負け", "まで2手で後手の反則勝ち", "%ILLEGAL_MOVE",
         RecordEnding::HANSOKU_MAKE, "まで2手で先手の反則負け"},
        {RecordEnding::HANSOKU_KACHI, "反則勝ち", "まで2手で先手の反則勝ち", "%-ILLEGAL_ACTION",
         RecordEnding::HANSOKU_KACHI, "まで2手で先手の反則勝ち"},
        {RecordEnding::KIREMAKE, "切れ負け", "まで2手で時間切れにより後手の勝ち", "%TIME_UP",
         RecordEnding::KIREMAKE, "まで2手で時間切れにより後手の勝ち"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kifWord);
        Record record;
        // Moves are played without times, so the output ends in the ending line and result line
        // alone.
        for (const char* text : {"7g7f", "3c3d"}) play(record, text);
        record.ending = c.ending;
        std::string error;
        const std::string kif = recordBytes(record, RecordFormat::KIFU, error);
        EXPECT_TRUE(kif.ends_with(std::string("   3 ") + c.kifWord + "\r\n" + c.result + "\r\n")) << kif;
        const std::string csa = recordBytes(record, RecordFormat::CSA, error);
        EXPECT_TRUE(csa.ends_with(std::string("\n") + c.csa + "\n")) << csa;
        ASSERT_EQ(error, "");
        const RecordReading kifBack = readRecordBytes(kif, RecordFormat::KIFU, "kif");
        ASSERT_TRUE(kifBack.record) << kifBack.error;
        EXPECT_EQ(kifBack.record->ending, c.kifReadsAs);
        const RecordReading csaBack = readRecordBytes(csa, RecordFormat::CSA, "csa");
        ASSERT_TRUE(csaBack.record) << csaBack.error;
        // Every ending here comes back from CSA exactly as written, with no notes added.
        EXPECT_EQ(csaBack.record->ending, c.ending);
        EXPECT_TRUE(csaBack.record->notes.empty());
        const std::string ki2 = recordBytes(record, RecordFormat::KI2U, error);
        EXPECT_TRUE(ki2.ends_with(std::string("\r\n") + c.ki2Result + "\r\n")) << ki2;
        const RecordReading ki2Back = readRecordBytes(ki2, RecordFormat::KI2U, "ki2");
        ASSERT_TRUE(ki2Back.record) << ki2Back.error;
        EXPECT_EQ(ki2Back.record->ending, c.kifReadsAs);
        const RecordReading jkfBack =
            readRecordBytes(recordBytes(record, RecordFormat::JKF, error), RecordFormat::JKF, "jkf");
        ASSERT_TRUE(jkfBack.record) << jkfBack.error;
        // JKF keeps each ending exactly, MAX_MOVES included.
        EXPECT_EQ(jkfBack.record->ending, c.ending);
    }
}

// Shift_JIS files take only what reads back as written: a character without a Shift_JIS form, or
// one that would come back as a look-alike, is named and the file refused; the UTF-8 forms keep it.
// Characters outside JIS X 0208 that Shift_JIS as Windows writes it holds (①, 髙) are kept.
TEST(RecordWriting, ShiftJisRefusesWhatItCannotHold) {
    const struct {
        const char* name;
        const char* lost;
    } cases[] = {
        {"player \xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, // an emoji
        {"𠮷田", "𠮷"},
        {"〜の会", "〜"}, // WAVE DASH would come back as FULLWIDTH TILDE
        {"¥100", "¥"},    // would come back as a backslash
        {"髙橋①", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        play(record, "7g7f");
        // The text goes into the comment on the first move, so the check covers comment writing
        // and not only headers.
        record.setComment(c.name);
        for (const auto& [shiftJis, utf8, other] :
             {std::tuple{RecordFormat::KIF, RecordFormat::KIFU, ".kifu"},
              std::tuple{RecordFormat::KI2, RecordFormat::KI2U, ".ki2u"}}) {
            std::string error;
            const std::string bytes = recordBytes(record, shiftJis, error);
            // A non-empty lost string means the Shift_JIS writer must refuse the text.
            if (*c.lost) {
                // On refusal the writer returns no bytes, and the error names the character and
                // the UTF-8 extension to save under.
                EXPECT_EQ(bytes, "");
                EXPECT_EQ(error, std::string("Shift_JIS で書けない文字「") + c.lost + "」があります。" +
                                     other + " で保存してください");
            } else {
                ASSERT_EQ(error, "");
                const RecordReading back = readRecordBytes(bytes, shiftJis, "t");
                ASSERT_TRUE(back.record) << back.error;
                EXPECT_EQ(back.record->mainLine().size(), 1u);
                // The comment must come back unchanged on the first child of the start, the only
                // move played.
                EXPECT_EQ(back.record->start().children.at(0).comment, c.name);
            }
            error.clear();
            // The UTF-8 counterpart must keep every text, including the ones Shift_JIS refused.
            const RecordReading kept = readRecordBytes(recordBytes(record, utf8, error), utf8, "t");
            ASSERT_TRUE(kept.record) << kept.error;
            EXPECT_EQ(kept.record->start().children.at(0).comment, c.name);
        }
    }
}

TEST(RecordFiles, FailedWriteKeepsTheOldFileAndSaysWhy) {
    const std::string path = ::testing::TempDir() + "/missing-folder/game.kifu";
    // A missing folder gives the path and the reason instead of creating it.
    EXPECT_EQ(writeRecordFile(path, Record{}),
              path + ": 書き込めません（ファイルまたはフォルダがありません）");
    const std::string good = ::testing::TempDir() + "/game.kifu";
    EXPECT_EQ(writeRecordFile(good, Record{}), "");
    const RecordReading reading = readRecordFile(good);
    ASSERT_TRUE(reading.record) << reading.error;
    // An empty record written and read back must compare equal to a fresh Record.
    EXPECT_EQ(*reading.record, Record{});
    // sysfs refuses new files even to root: a folder that cannot be written to.
    EXPECT_EQ(writeRecordFile("/sys/game.kifu", Record{}),
              "/sys/game.kifu: 書き込めません（アクセスが許可されていません）");
}

// A record path from outside (the command line, 棋譜読込, kifu) may name anything: each is refused
// with its reason, and none blocks or throws.
TEST(RecordFiles, PathsThatAreNoPlainFileAreRefused) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps concurrent runs from sharing the folder, and
    // remove_all clears anything an earlier run left behind.
    const fs::path folder = fs::path(::testing::TempDir()) / ("record-paths-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // A folder whose name looks like a record file must still be refused as a folder.
    fs::create_directories(folder / "folder.kif");
    // Opening a FIFO for reading waits for a writer, so the reader has to refuse it without
    // opening it, or this test would hang.
    ASSERT_EQ(::mkfifo((folder / "fifo.kifu").c_str(), 0644), 0);
    // A link to an endless device has to be refused before anything is read from it.
    fs::create_symlink("/dev/zero", folder / "device.csa");
    fs::create_symlink("/proc/self/mem", folder / "unreadable.kif"); // opens, but every read fails
    const std::pair<const char*, const char*> cases[] = {
        {"folder.kif", "フォルダです。棋譜のファイルを選んでください"},
        {"fifo.kifu", "普通のファイルではありません（デバイスや FIFO など）"},
        {"device.csa", "普通のファイルではありません（デバイスや FIFO など）"},
        {"unreadable.kif", "読めません（入出力エラーです）"},
        {"missing.kif", "開けません（ファイルまたはフォルダがありません）"},
    };
    for (const auto& [name, reason] : cases) {
        const std::string path = (folder / name).string();
        const RecordReading reading = readRecordFile(path);
        EXPECT_FALSE(reading.record) << name;
        EXPECT_EQ(reading.error, path + ": " + reason);
    }
    // Removes the folder, together with the FIFO and the links.
    fs::remove_all(folder);
}

// Pasted text is read in whichever format it is: each form of the same two moves gives them.
TEST(RecordTexts, PastedTextIsReadInItsOwnFormat) {
    // The same two moves in USI, SFEN with and without its keyword, CSA with a comment and CRLF,
    // KIF with and without an encoding line, KI2 and JKF with leading spaces.
    const char* const texts[] = {
        "position startpos moves 7g7f 3c3d\n",
        "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves 7g7f 3c3d",
        "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves 7g7f 3c3d",
        "'a comment first\r\nV2.2\r\nPI\r\n+\r\n+7776FU\r\n-3334FU\r\n",
        "手合割：平手\n1 ７六歩(77)\n2 ３四歩(33)\n",
        "#KIF version=2.0 encoding=UTF-8\r\n1 ７六歩(77)\r\n2 ３四歩(33)\r\n",
        "手合割：平手\n▲７六歩    △３四歩\n",
        "  {\"header\": {}, \"moves\": [{}, {\"move\": {\"color\": 0, \"from\": {\"x\": 7, \"y\": 7}, "
        "\"to\": {\"x\": 7, "
        "\"y\": 6}, \"piece\": \"FU\"}}, {\"move\": {\"color\": 1, \"from\": {\"x\": 3, \"y\": 3}, \"to\": "
        "{\"x\": 3, "
        "\"y\": 4}, \"piece\": \"FU\"}}]}",
    };
    for (const char* text : texts) {
        const RecordReading reading = readRecordText(text, "クリップボード");
        ASSERT_TRUE(reading.record) << text << "\n" << reading.error;
        ASSERT_EQ(reading.record->mainLineLength(), 2u) << text;
        // Every text must give 3c3d as its second move.
        EXPECT_EQ(reading.record->mainLine()[1].move, (Move{3, 3, 3, 4, 0, false})) << text;
    }
    // A repeated move number is refused with the source name given to readRecordText and the line
    // where it appears.
    EXPECT_EQ(readRecordText("1 ７六歩(77)\n1 ３四歩(33)\n", "クリップボード").error,
              "クリップボード:2: 手数 1 ですが 2 のはずです");
}

} // namespace
} // namespace kesuramo
