// The record as a tree: variations and comments as KIF, KI2, JKF and CSA carry them, the time
// control with its increment, and the cursor that walks, extends and rearranges the tree.
#include "game/Notation.h"
#include "records/RecordFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace kesuramo {
namespace {

const std::string FIXTURES = KESURAMO_RECORD_FIXTURES;

std::string endingName(RecordEnding ending) {
    switch (ending) {
    case RecordEnding::NONE:
        return "";
    case RecordEnding::TORYO:
        return "投了";
    case RecordEnding::CHUDAN:
        return "中断";
    default:
        return "ending " + std::to_string(static_cast<int>(ending));
    }
}

// How the line ending at this last node ended: the record's ending on the main line.
RecordEnding endingOf(const Record& record, const RecordNode& leaf, bool mainLine) {
    return mainLine ? record.ending : leaf.ending;
}

void describe(const Record& record, const RecordNode& node, const std::string& path, bool mainLine,
              std::vector<std::string>& out) {
    std::string text = path.empty() ? "start" : path + " " + usiText(node.move);
    if (node.seconds >= 0) text += " " + std::to_string(node.seconds) + "s";
    if (!node.comment.empty()) {
        std::string comment = node.comment;
        for (char& c : comment)
            if (c == '\n') c = '|';
        text += " *" + comment;
    }
    if (node.children.empty() && endingOf(record, node, mainLine) != RecordEnding::NONE)
        text += " =" + endingName(endingOf(record, node, mainLine));
    out.push_back(text);
    for (size_t branch = 0; branch < node.children.size(); ++branch)
        describe(record, node.children[branch], path + (path.empty() ? "" : ".") + std::to_string(branch),
                 mainLine && branch == 0, out);
}

// Every node, the node before its children: "0.0.1 6g6f 9s *comment =中断", the path being the
// branch taken at each move from the start.
std::vector<std::string> tree(const Record& record) {
    std::vector<std::string> out;
    describe(record, record.start(), "", true, out);
    return out;
}

void collectLines(const Record& record, const RecordNode& node, const std::string& moves, bool mainLine,
                  std::multiset<std::string>& out) {
    if (node.children.empty()) out.insert(moves + " =" + endingName(endingOf(record, node, mainLine)));
    for (size_t branch = 0; branch < node.children.size(); ++branch)
        collectLines(record, node.children[branch], moves + " " + usiText(node.children[branch].move),
                     mainLine && branch == 0, out);
}

// Every line from the start to a last move with its ending: what rearranging the tree keeps.
std::multiset<std::string> lines(const Record& record) {
    std::multiset<std::string> out;
    collectLines(record, record.start(), "", true, out);
    return out;
}

// The tree as KI2 holds it: no times.
std::vector<std::string> withoutSeconds(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        const size_t seconds = line.find("s", line.find(' ') + 1);
        const size_t start = line.rfind(' ', seconds);
        if (seconds != std::string::npos && start != std::string::npos && line.find('*') > seconds &&
            line.find_first_not_of("0123456789", start + 1) == seconds)
            line.erase(start, seconds + 1 - start);
    }
    return lines;
}

// The record written in the format and read back.
Record throughFormat(const Record& record, RecordFormat format) {
    std::string error;
    const std::string bytes = recordBytes(record, format, error);
    EXPECT_EQ(error, "");
    const RecordReading reading = readRecordBytes(bytes, format, "again");
    EXPECT_TRUE(reading.record) << reading.error << "\n" << bytes;
    return reading.record.value_or(Record{});
}

std::string mainLineText(const Record& record) {
    std::string text;
    for (const RecordedMove& recorded : record.mainLine())
        text += (text.empty() ? "" : " ") + usiText(recorded.move);
    return text;
}

Record fixture(const std::string& name) {
    const RecordReading reading = readRecordFile(FIXTURES + "/" + name);
    EXPECT_TRUE(reading.record) << reading.error;
    return reading.record.value_or(Record{});
}

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Move usi(const char* text) {
    return *readUsiMove(text).move;
}

const std::vector<std::string> VARIATIONS_TREE = {
    "start *対局前のコメント|二行目",
    "0 7g7f 1s *初手のコメント",
    "0.0 3c3d 2s",
    "0.0.0 2g2f 3s",
    "0.0.0.0 8c8d 4s",
    "0.0.0.0.0 2f2e 5s =投了",
    "0.0.0.1 4c4d 1s",
    "0.0.0.1.0 3i4h 2s *変化の中の|複数行のコメント",
    "0.0.0.1.0.0 3a3b 3s",
    "0.0.0.1.1 2f2e 7s",
    "0.0.0.1.1.0 2b3c 8s =投了",
    "0.0.1 6g6f 9s",
    "0.0.1.0 8c8d 10s =中断",
    "1 2g2f 11s *初手の別の手",
    "1.0 8c8d 12s",
};

// A branch at the first move, a branch inside a branch, comments of several lines before the
// first move and in a variation, endings of variations: read as written, written back byte for
// byte, and the same through Shift_JIS.
TEST(RecordTree, VariationsFixtureReadsAsItsTreeAndWritesBackAsItWas) {
    const Record record = fixture("variations.kifu");
    EXPECT_EQ(tree(record), VARIATIONS_TREE);
    EXPECT_TRUE(record.notes.empty());
    EXPECT_EQ(mainLineText(record), "7g7f 3c3d 2g2f 8c8d 2f2e");
    std::string error;
    EXPECT_EQ(recordBytes(record, RecordFormat::KIFU, error), fileBytes(FIXTURES + "/variations.kifu"));
    const RecordReading shiftJis =
        readRecordBytes(recordBytes(record, RecordFormat::KIF, error), RecordFormat::KIF, "t");
    ASSERT_TRUE(shiftJis.record) << shiftJis.error;
    EXPECT_EQ(*shiftJis.record, record);
    EXPECT_EQ(error, "");
    EXPECT_EQ(throughFormat(record, RecordFormat::JKF), record);
    EXPECT_EQ(fixture("variations.jkf"), record) << "tsshogi's JKF of the same record, on one line";
    EXPECT_EQ(tree(throughFormat(record, RecordFormat::KI2)), withoutSeconds(VARIATIONS_TREE));
}

// KI2's layout: six moves to a row, padded to a column, a comment ending the row; result lines
// for every line's ending; the same header and 変化 blocks as KIF.
TEST(RecordTree, Ki2Sample) {
    std::string error;
    EXPECT_EQ(recordBytes(fixture("variations.kifu"), RecordFormat::KI2U, error),
              "#KI2 version=2.0 encoding=UTF-8\r\n"
              "開始日時：2026/12/15 10:00:00\r\n"
              "手合割：平手\r\n"
              "先手：先手さん\r\n"
              "後手：後手さん\r\n"
              "*対局前のコメント\r\n"
              "*二行目\r\n"
              "▲７六歩\r\n"
              "*初手のコメント\r\n"
              "△３四歩    ▲２六歩    △８四歩    ▲２五歩\r\n"
              "まで5手で先手の勝ち\r\n"
              "\r\n"
              "変化：4手\r\n"
              "△４四歩    ▲４八銀\r\n"
              "*変化の中の\r\n"
              "*複数行のコメント\r\n"
              "△３二銀\r\n"
              "\r\n"
              "変化：5手\r\n"
              "▲２五歩    △３三角\r\n"
              "まで6手で後手の勝ち\r\n"
              "\r\n"
              "変化：3手\r\n"
              "▲６六歩    △８四歩\r\n"
              "まで4手で中断\r\n"
              "\r\n"
              "変化：1手\r\n"
              "▲２六歩\r\n"
              "*初手の別の手\r\n"
              "△８四歩\r\n");
    const RecordReading eightMoves = readRecordBytes(
        "▲７六歩 △３四歩 ▲２六歩 △８四歩 ▲２五歩 △８五歩 ▲７八金 △３二金\n", RecordFormat::KI2U, "t");
    ASSERT_TRUE(eightMoves.record) << eightMoves.error;
    EXPECT_NE(
        recordBytes(*eightMoves.record, RecordFormat::KI2U, error)
            .find("▲７六歩    △３四歩    ▲２六歩    △８四歩    ▲２五歩    △８五歩\r\n▲７八金    △３二金\r\n"),
        std::string::npos);
}

TEST(RecordTree, KifVariationsAndComments) {
    const struct {
        const char* name;
        const char* kif;
        std::vector<std::string> tree;
        std::vector<std::string> notes;
    } cases[] = {
        {"comments before the first move and on a move, bookmarks ignored",
         "手合割：平手\n*一行目\n*二行目\n手数----指手---------消費時間--\n1 "
         "７六歩(77)\n*手の\n*コメント\n&しおり\n"
         "2 ３四歩(33)\n",
         {"start *一行目|二行目", "0 7g7f *手の|コメント", "0.0 3c3d"},
         {}},
        {"branches at the first move, the + marker with and without a time",
         "1 ７六歩(77)+\n2 ３四歩(33) ( 0:05/00:00:05)+\n\n変化：2手\n2 ８四歩(83) "
         "(0:07/0:00:07)\n\n変化：1手\n"
         "1 ２六歩(27)\n",
         {"start", "0 7g7f", "0.0 3c3d 5s", "0.1 8c8d 7s", "1 2g2f"},
         {}},
        {"a branch inside a branch, 同 after the branch point",
         "1 ７六歩(77)\n2 ３四歩(33)\n3 ２二角成(88)\n4 同　銀(31)\n変化：4手\n4 同　飛(82)\n5 "
         "４五角打\n変化：5手\n"
         "5 ５五角打\n",
         {"start", "0 7g7f", "0.0 3c3d", "0.0.0 8h2b+", "0.0.0.0 3a2b", "0.0.0.1 8b2b", "0.0.0.1.0 B*4e",
          "0.0.0.1.1 B*5e"},
         {}},
        // A variation in place of an ending has no place in the tree, nor has one inside it.
        {"a comment after the ending goes with the last move; a variation after an ending is skipped",
         "1 ７六歩(77)\n2 ３四歩(33)\n3 投了\n*投了のあと\nまで2手で後手の勝ち\n変化：3手\n3 "
         "２六歩(27)\n*飛ばす\n変化：4手\n"
         "4 ８四歩(83)\n変化：2手\n2 ８四歩(83)\n",
         {"start", "0 7g7f", "0.0 3c3d *投了のあと =投了", "0.1 8c8d"},
         {"t:6: 終局の後から分かれる変化を読み飛ばしました"}},
        // tsshogi reads it so too: with no ending, the moves after the last go on with its line.
        {"a variation after the end of a line without an ending continues it",
         "1 ７六歩(77)\n変化：2手\n2 ３四歩(33)\n",
         {"start", "0 7g7f", "0.0 3c3d"},
         {}},
        {"a variation that is only an ending is skipped with its comment",
         "1 ７六歩(77)\n2 ３四歩(33)\n変化：2手\n2 投了\n*負けました\n",
         {"start", "0 7g7f", "0.0 3c3d"},
         {"t:4: 指し手のない変化の終局を読み飛ばしました"}},
        {"a variation repeating a move goes on from that move",
         "1 ７六歩(77)\n2 ３四歩(33)\n変化：2手\n2 ３四歩(33)\n3 ２六歩(27)\n",
         {"start", "0 7g7f", "0.0 3c3d", "0.0.0 2g2f"},
         {}},
        {"a stray 変化 in the header is ignored",
         "変化：1手\n手合割：平手\n1 ７六歩(77)\n",
         {"start", "0 7g7f"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordReading reading = readRecordBytes(c.kif, RecordFormat::KIFU, "t");
        ASSERT_TRUE(reading.record) << reading.error;
        EXPECT_EQ(tree(*reading.record), c.tree);
        EXPECT_EQ(reading.record->notes, c.notes);
        // What was read is written so that it reads back the same, in every format with a tree.
        EXPECT_EQ(tree(throughFormat(*reading.record, RecordFormat::KIFU)), c.tree);
        EXPECT_EQ(tree(throughFormat(*reading.record, RecordFormat::JKF)), c.tree);
        EXPECT_EQ(tree(throughFormat(*reading.record, RecordFormat::KI2U)), withoutSeconds(c.tree));
    }
}

// JKF as web tools write it: moves with or without their from-square (a drop, 同 by "same", a
// board move singled out by "relative"), forks in place of a move, comments on an ending going with
// the last move, and what the tree cannot hold skipped with a note naming its line.
TEST(RecordTree, JkfForksAndSpecials) {
    const RecordReading reading = readRecordBytes(R"({"header": {"先手": "甲", "後手": "乙"},
"moves": [{"comments": ["開始"]},
 {"move": {"color": 0, "from": {"x": 7, "y": 7}, "to": {"x": 7, "y": 6}, "piece": "FU"}, "time": {"now": {"m": 1, "s": 2}, "total": {"h": 0, "m": 1, "s": 2}}},
 {"move": {"color": 1, "from": {"x": 3, "y": 3}, "to": {"x": 3, "y": 4}, "piece": "FU"}},
 {"move": {"color": 0, "from": {"x": 8, "y": 8}, "to": {"x": 2, "y": 2}, "piece": "KA", "promote": true, "capture": "KA"}},
 {"move": {"color": 1, "from": {"x": 3, "y": 1}, "same": true, "piece": "GI"},
  "forks": [[{"move": {"color": 1, "to": {"x": 2, "y": 2}, "piece": "HI", "relative": "M"}, "comments": ["飛車で"]},
             {"special": "FOO"}],
            [{"special": "TORYO"}]]},
 {"move": {"color": 0, "to": {"x": 4, "y": 5}, "piece": "KA"}},
 {"special": "TORYO", "comments": ["投了図"], "forks": [[{"move": {"color": 1, "to": {"x": 5, "y": 5}, "piece": "KA"}}]]}
]})",
                                                  RecordFormat::JKF, "t");
    ASSERT_TRUE(reading.record) << reading.error;
    EXPECT_EQ(reading.record->senteName, "甲");
    EXPECT_EQ(reading.record->goteName, "乙");
    EXPECT_EQ(
        tree(*reading.record),
        (std::vector<std::string>{"start *開始", "0 7g7f 62s", "0.0 3c3d", "0.0.0 8h2b+", "0.0.0.0 3a2b",
                                  "0.0.0.0.0 B*4e *投了図 =投了", "0.0.0.1 8b2b *飛車で =中断"}));
    EXPECT_EQ(reading.record->notes,
              (std::vector<std::string>{"t:9: 指し手のない変化を読み飛ばしました",
                                        "t:11: 終局の後から分かれる変化を読み飛ばしました",
                                        "t:8: 知らない終局 FOO を中断として読みました"}));
}

// CSA comments as tsshogi reads and writes them: "'*" lines for the start and each move, plain "'"
// lines no part of the record. CSA holds the main line only.
TEST(RecordTree, CsaCommentsAndTheMainLine) {
    const RecordReading reading = readRecordBytes(
        "'CSA encoding=UTF-8\n'*開始前\nV3.0\nPI\n+\n'*先手番から\n'ただのメモ\n+7776FU\nT3\n'*初手\n"
        "'*二行目\n-3334FU\n%TORYO\n'*投了のあと\n",
        RecordFormat::CSA, "t");
    ASSERT_TRUE(reading.record) << reading.error;
    EXPECT_EQ(tree(*reading.record),
              (std::vector<std::string>{"start *開始前|先手番から", "0 7g7f 3s *初手|二行目",
                                        "0.0 3c3d *投了のあと =投了"}));
    std::string error;
    EXPECT_EQ(recordBytes(*reading.record, RecordFormat::CSA, error),
              "'CSA "
              "encoding=UTF-8\nV3.0\nPI\n+\n'*開始前\n'*先手番から\n+7776FU\nT3\n'*初手\n'*二行目\n-3334FU\n'"
              "*投了のあと\n"
              "%TORYO\n");

    const RecordReading mainLine = readRecordBytes(
        recordBytes(fixture("variations.kifu"), RecordFormat::CSA, error), RecordFormat::CSA, "t");
    ASSERT_TRUE(mainLine.record) << mainLine.error;
    EXPECT_EQ(tree(*mainLine.record),
              (std::vector<std::string>{"start *対局前のコメント|二行目", "0 7g7f 1s *初手のコメント",
                                        "0.0 3c3d 2s", "0.0.0 2g2f 3s", "0.0.0.0 8c8d 4s",
                                        "0.0.0.0.0 2f2e 5s =投了"}));
}

// The time control in the forms tsshogi carries between KIF and CSA: CSA V3.0's main+byoyomi+
// increment, in KIF as the 持ち時間 text; V2.2's hh:mm+ss; KIF's own words.
TEST(RecordTimeControl, ReadInEveryForm) {
    const struct {
        RecordFormat format;
        const char* text;
        int mainSeconds, byoyomiSeconds, incrementSeconds;
    } cases[] = {
        {RecordFormat::CSA, "$TIME:600+30+10\nPI\n+\n", 600, 30, 10},
        {RecordFormat::CSA, "$TIME:600.5+0+2.5\nPI\n+\n", 600, 0, 2},
        {RecordFormat::CSA, "$TIME:900\nPI\n+\n", 900, 0, 0},
        {RecordFormat::CSA, "$TIME_LIMIT:01:30+60\nPI\n+\n", 5400, 60, 0},
        {RecordFormat::KIFU, "持ち時間：600+30+10\n1 ７六歩(77)\n", 600, 30, 10},
        {RecordFormat::KIFU, "持ち時間：00:10+30\n1 ７六歩(77)\n", 600, 30, 0},
        {RecordFormat::KIFU, "持ち時間：各1時間30分\n秒読み：1分\n1 ７六歩(77)\n", 5400, 60, 0},
        // KIF's words are read as far as they go.
        {RecordFormat::KIFU, "持ち時間：10分+10秒\n1 ７六歩(77)\n", 600, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordReading reading = readRecordBytes(c.text, c.format, "t");
        ASSERT_TRUE(reading.record) << reading.error;
        EXPECT_EQ(reading.record->mainSeconds, c.mainSeconds);
        EXPECT_EQ(reading.record->byoyomiSeconds, c.byoyomiSeconds);
        EXPECT_EQ(reading.record->incrementSeconds, c.incrementSeconds);
    }
}

TEST(RecordTimeControl, IncrementWrittenAndReadBack) {
    Record record;
    record.mainSeconds = 600;
    record.byoyomiSeconds = 30;
    record.incrementSeconds = 10;
    record.addMove(usi("7g7f"), 12);
    std::string error;
    const std::string kif = recordBytes(record, RecordFormat::KIFU, error);
    EXPECT_NE(kif.find("\r\n持ち時間：600+30+10\r\n手数"), std::string::npos) << kif;
    EXPECT_EQ(kif.find("秒読み"), std::string::npos) << kif;
    const std::string csa = recordBytes(record, RecordFormat::CSA, error);
    EXPECT_NE(csa.find("\n$TIME:600+30+10\n"), std::string::npos) << csa;
    for (const auto& [format, bytes] :
         {std::pair{RecordFormat::KIFU, kif}, std::pair{RecordFormat::CSA, csa}}) {
        const RecordReading back = readRecordBytes(bytes, format, "t");
        ASSERT_TRUE(back.record) << back.error;
        EXPECT_EQ(back.record->mainSeconds, 600);
        EXPECT_EQ(back.record->byoyomiSeconds, 30);
        EXPECT_EQ(back.record->incrementSeconds, 10);
    }
}

TEST(RecordCursor, StepsAlongTheLineShown) {
    Record record = fixture("variations.kifu");
    EXPECT_EQ(record.ply(), 0u) << "a record is read with the start shown";
    EXPECT_EQ(record.lineLength(), 5u);
    record.goToPly(3);
    ASSERT_EQ(record.current().children.size(), 2u) << "the branches at move 3";
    ASSERT_TRUE(record.enterBranch(1));
    EXPECT_EQ(usiText(record.current().move), "4c4d");
    EXPECT_EQ(record.branchIndex(), 1u);
    EXPECT_EQ(record.lineLength(), 6u) << "the variation goes on along its first moves";
    EXPECT_FALSE(record.onMainLine());
    record.goBack();
    record.goBack();
    record.goForward();
    record.goForward();
    EXPECT_EQ(usiText(record.current().move), "4c4d") << "stepping keeps to the line shown";
    record.goToPly(99);
    EXPECT_EQ(record.ply(), 6u);
    EXPECT_EQ(usiText(record.current().move), "3a3b");
    EXPECT_FALSE(record.goForward());
    EXPECT_EQ(record.lineEnding(), RecordEnding::NONE);
    EXPECT_FALSE(record.enterBranch(0));
    std::vector<std::string> played;
    for (const Move& move : record.movesToCurrent()) played.push_back(usiText(move));
    EXPECT_EQ(played, (std::vector<std::string>{"7g7f", "3c3d", "2g2f", "4c4d", "3i4h", "3a3b"}));
    record.showMainLine();
    EXPECT_EQ(record.ply(), 0u);
    EXPECT_TRUE(record.onMainLine());
    record.goToPly(99);
    EXPECT_EQ(record.lineEnding(), RecordEnding::TORYO);
}

TEST(RecordCursor, AddingAMoveNeverOverwrites) {
    const Record original = fixture("variations.kifu");
    Record record = original;
    record.goToPly(3);
    EXPECT_FALSE(record.addMove(usi("8c8d"), 99)) << "the main continuation is there";
    EXPECT_EQ(record.current().seconds, 4) << "and keeps its time";
    record.goBack();
    EXPECT_FALSE(record.addMove(usi("4c4d"))) << "so is the variation";
    EXPECT_EQ(record.branchIndex(), 1u);
    EXPECT_EQ(record, original);

    record.goBack();
    EXPECT_TRUE(record.addMove(usi("3a3b"), 6));
    EXPECT_EQ(record.branchIndex(), 2u) << "a new move is the last branch";
    EXPECT_EQ(record.current().seconds, 6);
    EXPECT_EQ(mainLineText(record), mainLineText(original));
    std::multiset<std::string> expected = lines(original);
    expected.insert(" 7g7f 3c3d 2g2f 3a3b =");
    EXPECT_EQ(lines(record), expected);
}

// A line that goes on keeps its ending at its end.
TEST(RecordCursor, MovesAfterALinesEndTakeItsEnding) {
    Record record = fixture("variations.kifu");
    record.goToPly(5);
    ASSERT_TRUE(record.addMove(usi("3a3b")));
    EXPECT_EQ(mainLineText(record), "7g7f 3c3d 2g2f 8c8d 2f2e 3a3b");
    EXPECT_EQ(record.lineEnding(), RecordEnding::TORYO);

    record.showMainLine();
    for (const size_t branch : {0, 0, 1, 0}) ASSERT_TRUE(record.enterBranch(branch));
    ASSERT_TRUE(record.addMove(usi("2g2f")));
    const std::vector<std::string> after = tree(record);
    EXPECT_NE(std::find(after.begin(), after.end(), "0.0.1.0 8c8d 10s"), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "0.0.1.0.0 2g2f =中断"), after.end());
}

TEST(RecordCursor, DeletingABranch) {
    const struct {
        const char* name;
        std::vector<size_t> path; // the branch taken at each move to the node deleted
        size_t plyAfter;
        const char* mainLine;
        RecordEnding ending;
        std::vector<std::string> linesGone, linesAdded;
    } cases[] = {
        {"a variation at the first move",
         {1},
         0,
         "7g7f 3c3d 2g2f 8c8d 2f2e",
         RecordEnding::TORYO,
         {" 2g2f 8c8d ="},
         {}},
        {"the main continuation: the first variation takes its place with its ending",
         {0, 0, 0},
         2,
         "7g7f 3c3d 6g6f 8c8d",
         RecordEnding::CHUDAN,
         {" 7g7f 3c3d 2g2f 8c8d 2f2e =投了",
          " 7g7f 3c3d 2g2f 4c4d 3i4h 3a3b =", " 7g7f 3c3d 2g2f 4c4d 2f2e 2b3c =投了"},
         {}},
        {"the last move of the main line: the line ends earlier, as it ended",
         {0, 0, 0, 0, 0},
         4,
         "7g7f 3c3d 2g2f 8c8d",
         RecordEnding::TORYO,
         {" 7g7f 3c3d 2g2f 8c8d 2f2e =投了"},
         {" 7g7f 3c3d 2g2f 8c8d =投了"}},
        {"the last move of a variation: the variation ends earlier, as it ended",
         {0, 0, 1, 0},
         3,
         "7g7f 3c3d 2g2f 8c8d 2f2e",
         RecordEnding::TORYO,
         {" 7g7f 3c3d 6g6f 8c8d =中断"},
         {" 7g7f 3c3d 6g6f =中断"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Record original = fixture("variations.kifu");
        Record record = original;
        for (const size_t branch : c.path) ASSERT_TRUE(record.enterBranch(branch));
        ASSERT_TRUE(record.deleteBranch());
        EXPECT_EQ(record.ply(), c.plyAfter);
        EXPECT_EQ(mainLineText(record), c.mainLine);
        EXPECT_EQ(record.ending, c.ending);
        std::multiset<std::string> expected = lines(original);
        for (const std::string& gone : c.linesGone) {
            ASSERT_NE(expected.find(gone), expected.end()) << gone;
            expected.erase(expected.find(gone));
        }
        expected.insert(c.linesAdded.begin(), c.linesAdded.end());
        EXPECT_EQ(lines(record), expected);
    }
    Record record = fixture("variations.kifu");
    EXPECT_FALSE(record.deleteBranch()) << "the start is no branch";
}

// Promoting a line rearranges the tree and nothing else: every line is still there, each with its
// ending, and the promoted one is the main line, which reads back as such.
TEST(RecordCursor, PromotingALineKeepsEveryMove) {
    const Record original = fixture("variations.kifu");
    Record record = original;
    for (const size_t branch : {0, 0, 0, 1, 1}) ASSERT_TRUE(record.enterBranch(branch));
    record.promoteToMainLine();
    EXPECT_EQ(lines(record), lines(original));
    EXPECT_EQ(mainLineText(record), "7g7f 3c3d 2g2f 4c4d 2f2e 2b3c");
    EXPECT_EQ(record.ending, RecordEnding::TORYO);
    EXPECT_TRUE(record.onMainLine());
    EXPECT_EQ(usiText(record.current().move), "2f2e") << "the node shown stays shown";
    const std::vector<std::string> promoted = tree(record);
    EXPECT_EQ(promoted[4], "0.0.0.0 4c4d 1s");
    EXPECT_EQ(promoted[5], "0.0.0.0.0 2f2e 7s");
    EXPECT_EQ(promoted[8], "0.0.0.0.1.0 3a3b 3s") << "the former main continuation is the first variation";
    EXPECT_EQ(promoted[9], "0.0.0.1 8c8d 4s");

    std::string error;
    const RecordReading back =
        readRecordBytes(recordBytes(record, RecordFormat::KIFU, error), RecordFormat::KIFU, "t");
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(*back.record, record);

    Record again = record;
    again.showMainLine();
    again.promoteToMainLine();
    EXPECT_EQ(again, record) << "the main line promoted is no change";
}

// A window finds a line by its moves: the line shown through them as far as the tree holds them,
// a comment written to the node they reach whatever line is shown.
TEST(RecordCursor, LinesAndCommentsFoundByTheirMoves) {
    Record record = fixture("variations.kifu");
    const std::vector<Move> variation = {usi("7g7f"), usi("3c3d"), usi("2g2f"), usi("4c4d"), usi("2f2e")};
    EXPECT_EQ(record.showMoves(variation), 5u);
    EXPECT_EQ(record.ply(), 5u);
    EXPECT_EQ(record.lineLength(), 6u) << "the line goes on along its first moves";
    EXPECT_EQ(usiText(record.nodeOnLine(6).move), "2b3c");
    EXPECT_EQ(&record.nodeOnLine(99), &record.nodeOnLine(6)) << "no further than the line's last";
    EXPECT_EQ(record.nodeOnLine(0).comment, "対局前のコメント\n二行目");

    EXPECT_EQ(record.showMoves({usi("7g7f"), usi("3c3d"), usi("5g5f"), usi("8c8d")}), 2u);
    EXPECT_EQ(record.ply(), 2u) << "as far as the tree holds them";
    EXPECT_TRUE(record.onMainLine());
    EXPECT_EQ(record.lineLength(), 5u);

    EXPECT_TRUE(record.setCommentAt(variation, "角道を止める"));
    EXPECT_FALSE(record.setCommentAt({usi("5g5f")}, "ない手"));
    EXPECT_EQ(record.ply(), 2u) << "the node shown stays";
    record.showMoves(variation);
    EXPECT_EQ(record.current().comment, "角道を止める");
    EXPECT_TRUE(record.setCommentAt({}, ""));
    EXPECT_EQ(record.start().comment, "") << "no moves: the start";
}

// The revision tells a window when to show the line again: it changes with the tree's shape and
// the line shown, not with a step along the line or a comment, and two trees never share one.
TEST(RecordCursor, RevisionChangesWithTheLineShown) {
    const struct {
        const char* name;
        bool changes;
        void (*act)(Record&);
    } cases[] = {
        {"a step forward", false, [](Record& r) { r.goForward(); }},
        {"a step back", false, [](Record& r) { r.goBack(); }},
        {"a jump along the line", false, [](Record& r) { r.goToPly(1); }},
        {"a comment", false, [](Record& r) { r.setComment("x"); }},
        {"a time", false, [](Record& r) { r.setTime(3); }},
        {"a branch entered", true, [](Record& r) { r.enterBranch(0); }},
        {"the main line shown", true, [](Record& r) { r.showMainLine(); }},
        {"a line shown by its moves", true, [](Record& r) { r.showMoves({usi("2g2f")}); }},
        {"a move added", true, [](Record& r) { r.addMove(usi("3a3b")); }},
        {"a move found again", true, [](Record& r) { r.addMove(usi("8c8d")); }},
        {"a branch deleted", true, [](Record& r) { r.deleteBranch(); }},
        {"a line promoted", true, [](Record& r) { r.promoteToMainLine(); }},
    };
    for (const auto& c : cases) {
        Record record = fixture("variations.kifu");
        for (const size_t branch : {0, 0, 1}) ASSERT_TRUE(record.enterBranch(branch));
        const Record copy = record;
        EXPECT_EQ(copy.revision(), record.revision()) << "a copy is the same tree";
        c.act(record);
        EXPECT_EQ(record.revision() != copy.revision(), c.changes) << c.name;
    }
    EXPECT_NE(Record{}.revision(), Record{}.revision());
}

} // namespace
} // namespace kesuramo
