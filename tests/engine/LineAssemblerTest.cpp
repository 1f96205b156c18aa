// Lines of one engine stream across reads.
#include "engine/LineAssembler.h"

#include <gtest/gtest.h>

using namespace kesuramo;

namespace {

using Lines = std::vector<std::string>;

// The reads fed in order and the complete lines each read should return.
struct AssemblyCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<Lines> linesPerRead;
};
void PrintTo(const AssemblyCase& c, std::ostream* os) {
    *os << c.name;
}

class Assembly : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(Assembly, GivesTheLinesEachReadCompletes) {
    LineAssembler assembler;
    const AssemblyCase& c = GetParam();
    // Both lists must be the same length so every read has its expected lines.
    ASSERT_EQ(c.reads.size(), c.linesPerRead.size());
    for (std::size_t i = 0; i < c.reads.size(); ++i)
        EXPECT_EQ(assembler.add(c.reads[i]), c.linesPerRead[i]) << i;
}

// LF, CRLF and a lone CR each end a line, and CRLF counts as one break. A CR at the end of one
// read and an LF at the start of the next give no extra empty line, and a line split over reads is
// joined.
INSTANTIATE_TEST_SUITE_P(
    Cases, Assembly,
    ::testing::Values(
        AssemblyCase{"LineFeeds", {"a\nb\n"}, {{"a", "b"}}},
        AssemblyCase{"CrLf", {"a\r\nb\r\n"}, {{"a", "b"}}}, AssemblyCase{"LoneCr", {"a\rb\r"}, {{"a", "b"}}},
        AssemblyCase{"EmptyLinesKept", {"\n\r\n\r"}, {{"", "", ""}}},
        AssemblyCase{"SplitLineJoined", {"info\nbestm", "ove 7g7f\n"}, {{"info"}, {"bestmove 7g7f"}}},
        AssemblyCase{"CrLfSplitBetweenReads", {"usiok\r", "\nreadyok\r\n"}, {{"usiok"}, {"readyok"}}},
        AssemblyCase{"NoLineYet", {"usi", "ok", "\n"}, {{}, {}, {"usiok"}}}),
    [](const auto& info) { return info.param.name; });

TEST(LineAssembler, FinishHandsOutTheUnfinishedLineOnce) {
    LineAssembler assembler;
    EXPECT_EQ(assembler.add("a\nbestmove 7g7f"), Lines{"a"});
    // finish hands out the text after the last break once; a second call has nothing left.
    EXPECT_EQ(assembler.finish(), std::optional<std::string>("bestmove 7g7f"));
    EXPECT_EQ(assembler.finish(), std::nullopt);
}

TEST(LineAssembler, AnOverlongLineIsCutOnceAndItsRestDropped) {
    LineAssembler assembler;
    const std::string chunk(8192, 'x');
    Lines lines;
    // 200 reads of 8192 bytes make 1,638,400 bytes with no break.
    for (int i = 0; i < 200; ++i) { // 1.6 MB without a line break
        for (std::string& line : assembler.add(chunk)) lines.push_back(std::move(line));
    }
    EXPECT_EQ(lines, Lines{std::string(LineAssembler::MAX_LINE, 'x')});
    // The rest of the long line, including the yyy before the break, is dropped, so only next
    // comes out.
    EXPECT_EQ(assembler.add("yyy\nnext\n"), Lines{"next"});
    // takeCutLines reports the one cut line and resets its count to zero.
    EXPECT_EQ(assembler.takeCutLines(), 1u);
    EXPECT_EQ(assembler.takeCutLines(), 0u);
}

TEST(LineAssembler, ALineOfExactlyTheLimitIsKeptWholeOneByteMoreIsCut) {
    LineAssembler assembler;
    const std::string longest(LineAssembler::MAX_LINE, 'x');
    // The line of MAX_LINE bytes passes whole; the one with a y added is cut back to MAX_LINE
    // bytes, and ok follows.
    EXPECT_EQ(assembler.add(longest + "\n" + longest + "y\nok\n"), (Lines{longest, longest, "ok"}));
    EXPECT_EQ(assembler.takeCutLines(), 1u);
}

} // namespace
