// The process channel against the scripted stand-in engine: what is sent, what is read, how the
// child is started and ended, and that nothing of it is left behind.
#include "engine/EngineProcess.h"
#include "tests/support/EngineTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

// Starts the engine and waits until it has run up to "touch written".
void startAndWaitForOutput(EngineProcess& channel, const FakeEngine& engine) {
    // ASSERT_* inside this void helper only returns from the helper. The calling test keeps
    // running after a failure, which is recorded.
    ASSERT_TRUE(channel.start(engine.enginePath().string()));
    ASSERT_TRUE(engine.waitForFile("written"));
}

TEST(Channel, LinesGoOutWithLineFeedsOnlyAndAnEmptyListSendsNothing) {
    FakeEngine engine({"readall"});
    EngineProcess channel;
    ASSERT_TRUE(channel.start(engine.enginePath().string()));
    // An empty list must write nothing, not even a lone line feed. The expected log below has no
    // blank line before "usi".
    channel.write({});
    channel.write({"usi", "isready"});
    // Two short lines fit straight into the pipe, so nothing is queued for later.
    EXPECT_EQ(channel.pendingInputBytes(), 0u);
    // The input log is compared only after end(), so the engine can add nothing more to it.
    channel.end();
    EXPECT_EQ(engine.inputLog(), "usi\nisready\n"); // 12 bytes: no CR, which some engines reject
}

// The name labels the test and its printout. The script lines run before the test's own "touch
// written" and "readall". The expected value is the exact bytes one read must return.
struct ReadCase {
    const char* name;
    std::vector<std::string> script;
    std::string expected;
};
// gtest prints a parameter with this. Printing only the name keeps binary expected bytes out of
// failure messages.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ChannelRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ChannelRead, ReturnsOutputThenErrorUnchanged) {
    std::vector<std::string> script = GetParam().script;
    // The case's own lines run first, so by the time "written" exists every byte the case writes
    // is already in the pipes.
    script.insert(script.end(), {"touch written", "readall"});
    FakeEngine engine(script);
    EngineProcess channel;
    startAndWaitForOutput(channel, engine);
    // One read returns everything waiting on standard output followed by everything on standard
    // error. The second, empty read shows nothing was held back.
    EXPECT_EQ(channel.read(), GetParam().expected);
    EXPECT_EQ(channel.read(), "");
}

// The scripts hold backslash escapes that the engine turns into bytes. In the second case, the
// unfinished "info de" on output runs straight into "warn\rmore\n" from error, giving "info
// dewarn\rmore\n".
INSTANTIATE_TEST_SUITE_P(Cases, ChannelRead,
                         ::testing::Values(ReadCase{"UsiokWithCrLf", {"raw usiok\\r\\n"}, "usiok\r\n"},
                                           ReadCase{"OutputAndErrorJoinedWithNothingBetween",
                                                    {"raw info depth 1\\ninfo de", "err warn\\rmore"},
                                                    "info depth 1\ninfo dewarn\rmore\n"},
                                           ReadCase{"OnlyError", {"err oops"}, "oops\n"},
                                           ReadCase{"BinaryBytesPassUnchanged",
                                                    {"raw \\x00\\xff\\x81\\x40"},
                                                    std::string("\0\xff\x81\x40", 4)},
                                           ReadCase{"NothingWaiting", {}, ""}),
                         [](const auto& info) { return info.param.name; });

TEST(Channel, OneReadTakesEverythingWaitingEvenPastWhatADefaultPipeHolds) {
    // 200 KB of "info" before the answer, as a talkative engine writes around a mate search.
    FakeEngine engine(
        {"fill 200000 i", "say ", "say bestmove 7g7f", "err warning", "touch written", "readall"});
    EngineProcess channel;
    startAndWaitForOutput(channel, engine);
    // The result is 200000 'i' bytes, the line feed from the empty say, "bestmove 7g7f\n" (14
    // bytes) and "warning\n" (8 bytes): 200023 bytes in all.
    EXPECT_EQ(channel.read(), std::string(200000, 'i') + "\nbestmove 7g7f\nwarning\n");
    EXPECT_EQ(channel.read(), "");
}

TEST(Channel, AfterEndReadsAreEmptyAndWritesSendNothing) {
    FakeEngine engine({"say late", "readall"});
    EngineProcess channel;
    ASSERT_TRUE(channel.start(engine.enginePath().string()));
    // The engine is ended right after starting. Its "late" line must not come back from a read
    // made afterwards.
    channel.end();
    EXPECT_EQ(channel.read(), "");
    channel.write({"usi"});
    EXPECT_EQ(channel.pendingInputBytes(), 0u);
    // The "usi" written after end() never reached the engine.
    EXPECT_EQ(engine.inputLog(), "");
}

TEST(Channel, AnEngineThatDoesNotReadNeitherBlocksTheWriterNorLosesInput) {
    FakeEngine engine({"waitfile go", "readall"});
    EngineProcess channel;
    ASSERT_TRUE(channel.start(engine.enginePath().string()));
    std::string sent;
    // Each line is "info string block N " plus 1000 copies of one letter. Block 27, for example,
    // uses 'b'. Each line is about 1020 bytes, so the total is near 300 KB.
    for (int block = 0; block < 300; ++block) { // far more than a pipe holds
        const std::string line =
            "info string block " + std::to_string(block) + " " + std::string(1000, 'a' + block % 26);
        channel.write({line});
        sent += line + "\n";
    }
    // A non-zero backlog shows the writes were queued instead of blocking on the full pipe.
    EXPECT_GT(channel.pendingInputBytes(), 0u);
    engine.touch("go");
    EXPECT_TRUE(waitUntil([&] {
        // Each try pushes more of the queue as the engine reads. It stops once the queue is empty.
        channel.flushPendingInput();
        return channel.pendingInputBytes() == 0;
    }));
    channel.end();
    // Every queued byte arrived, in the order it was written.
    EXPECT_EQ(engine.inputLog(), sent);
}

TEST(Channel, WritingToAnEngineThatHasGoneDoesNotKillTheProgram) {
    FakeEngine engine({"exit 0"});
    EngineProcess channel;
    ASSERT_TRUE(channel.start(engine.enginePath().string()));
    // Reading is what lets the channel notice that the engine has exited.
    ASSERT_TRUE(waitUntil([&] {
        channel.read();
        return !channel.engineAlive();
    }));
    channel.write({"usi"}); // the reading end is closed: EPIPE, not SIGPIPE
    // A line larger than a pipe is dropped too, instead of being queued for an engine that is
    // gone.
    channel.write({std::string(100000, 'x')});
    EXPECT_EQ(channel.pendingInputBytes(), 0u);
    channel.end();
    EXPECT_TRUE(noChildLeft());
}

TEST(Channel, StartsTheProgramItselfInItsOwnFolderWithOnlyItsThreeStreams) {
    // A shell would run the command in this name; the channel must not.
    const std::string folderName = "dir with blanks; $(touch pwned) `touch pwned` 'q\" * ?";
    FakeEngine engine({"say hello", "touch written", "readall"}, folderName);
    // Descriptors open before start, so that new ones can be told apart.
    const std::set<int> before = openDescriptors();
    EngineProcess channel;
    // Computed before start, for the second start below with a relative path.
    const auto relative = engine.enginePath().lexically_relative(std::filesystem::current_path());
    startAndWaitForOutput(channel, engine);

    EXPECT_EQ(channel.read(), "hello\n");
    const pid_t pid = channel.childPid();
    // The child runs with the engine's own folder as its working directory.
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/cwd"), engine.folder());
    // The child holds standard input, output and error and nothing else: no pipe ends or test
    // descriptors.
    EXPECT_EQ(openDescriptors(pid), (std::set<int>{0, 1, 2}));
    for (const int fd : openDescriptors()) {
        // Every descriptor the channel added in this process must be close-on-exec, so a later
        // child cannot inherit it.
        EXPECT_TRUE(before.contains(fd) || (fcntl(fd, F_GETFD) & FD_CLOEXEC)) << "descriptor " << fd;
    }
    // If a shell had run the path, the command substitutions in the folder name would have created
    // "pwned" in one of these three places.
    EXPECT_FALSE(std::filesystem::exists(engine.folder() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(engine.folder().parent_path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    channel.end();

    // A path relative to the program's working directory names the same engine.
    ASSERT_TRUE(channel.start(relative.string()));
    // Polled because the new engine's output may arrive after the first read.
    EXPECT_TRUE(waitUntil([&] { return channel.read() == "hello\n"; }));
    channel.end();
}

// The mode is applied with chmod. When folder is set, a directory is made instead of a file. The
// expected error is the errno that startError() must report.
struct StartFailureCase {
    const char* name;
    std::string fileText; // empty: no file at all
    mode_t mode;
    bool folder;
    int expectedError;
};
void PrintTo(const StartFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ChannelStartFailure : public ::testing::TestWithParam<StartFailureCase> {};

TEST_P(ChannelStartFailure, IsReportedAndLeavesNothingBehind) {
    const StartFailureCase& c = GetParam();
    TempFolder folder;
    const auto path = folder.path() / "engine";
    // Empty text with no folder creates nothing, which gives the ENOENT case.
    if (c.folder)
        std::filesystem::create_directory(path);
    else if (!c.fileText.empty()) {
        writeFile(path, c.fileText);
        chmod(path.c_str(), c.mode);
    }
    // Taken after the file setup, so that only descriptors the channel might leave behind are
    // compared.
    const std::set<int> before = openDescriptors();
    EngineProcess channel;
    EXPECT_FALSE(channel.start(path.string()));
    EXPECT_EQ(channel.startError(), c.expectedError);
    EXPECT_FALSE(channel.engineAlive());
    channel.write({"usi"});
    EXPECT_EQ(channel.read(), "");
    channel.end();
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(noChildLeft());
}

// The literal is split because a hex escape takes every following hex digit, and 'E' and 'F' are
// hex digits. The file with mode 0644 fails with EACCES. A text file with execute bits and no
// interpreter line fails with ENOEXEC. A directory fails with EACCES.
INSTANTIATE_TEST_SUITE_P(Cases, ChannelStartFailure,
                         ::testing::Values(StartFailureCase{"MissingFile", "", 0, false, ENOENT},
                                           StartFailureCase{"NotExecutable",
                                                            "\x7f"
                                                            "ELF",
                                                            0644, false, EACCES},
                                           StartFailureCase{"NotAProgram", "usiok\n", 0755, false, ENOEXEC},
                                           StartFailureCase{"AFolder", "", 0, true, EACCES}),
                         [](const auto& info) { return info.param.name; });

struct EndCase {
    const char* name;
    std::vector<std::string> script;
    ChildEnd expected;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ChannelEnd : public ::testing::TestWithParam<EndCase> {};

// However the engine behaves at "quit", the channel ends it, reaps it and closes every pipe.
TEST_P(ChannelEnd, LeavesNoChildAndNoDescriptor) {
    std::vector<std::string> script = GetParam().script;
    // Put first, so the test knows the script is running before it sends quit.
    script.insert(script.begin(), "touch ready");
    FakeEngine engine(script);
    const std::set<int> before = openDescriptors();
    EngineProcess channel;
    ASSERT_TRUE(channel.start(engine.enginePath().string()));
    ASSERT_TRUE(engine.waitForFile("ready"));
    channel.write({"quit"});
    channel.end();

    EXPECT_TRUE(noChildLeft());
    EXPECT_EQ(openDescriptors(), before);
    // The exit is reported once. The second call below must find nothing.
    const auto end = channel.takeChildEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->signalled, GetParam().expected.signalled);
    EXPECT_EQ(end->number, GetParam().expected.number);
    EXPECT_EQ(end->forced, GetParam().expected.forced);
    EXPECT_FALSE(channel.takeChildEnd().has_value()) << "reported once";
}

// Only engines that must be signalled are marked forced. SIGKILL is expected only when SIGTERM is
// ignored. An engine blocked writing a megabyte nobody reads is still ended by SIGTERM.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelEnd,
    ::testing::Values(EndCase{"ObeysQuit", {"expect quit", "exit 0"}, {false, 0, false}},
                      EndCase{"LeavesAtEndOfInput", {"readall", "exit 4"}, {false, 4, false}},
                      EndCase{"AlreadyGone", {"exit 5"}, {false, 5, false}},
                      EndCase{"HangsWithoutReading", {"hang"}, {true, SIGTERM, true}},
                      EndCase{"IgnoresTerminate", {"ignoreterm", "hang"}, {true, SIGKILL, true}},
                      EndCase{
                          "BusyWritingWithoutReading", {"fill 1000000 x", "hang"}, {true, SIGTERM, true}}),
    [](const auto& info) { return info.param.name; });

TEST(Channel, AWrapperScriptIsEndedTogetherWithTheEngineItRuns) {
    FakeEngine engine({"pidfile engine.pid", "touch ready", "hang"});
    const auto wrapper = engine.folder() / "wrapper.sh";
    writeFile(wrapper, "#!/bin/sh\n./engine\n"); // no exec: the engine is the script's child
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    EngineProcess channel;
    ASSERT_TRUE(channel.start(wrapper.string()));
    ASSERT_TRUE(engine.waitForFile("ready"));
    // The pid of the engine running under the script, which is not the channel's own child.
    const pid_t enginePid = std::stoi(readFile(engine.folder() / "engine.pid"));
    channel.end();
    EXPECT_TRUE(noChildLeft());
    // A zombie has already stopped running, and only its own parent can reap it, so it counts as
    // ended.
    EXPECT_TRUE(waitUntil([&] {
        return !std::filesystem::exists("/proc/" + std::to_string(enginePid)) || isZombie(enginePid);
    })) << "the engine under the script still runs";
}

TEST(Channel, NoticesThatTheEngineHasExitedAfterItsLastOutput) {
    FakeEngine engine({"say bye", "exit 7"});
    EngineProcess channel;
    ASSERT_TRUE(channel.start(engine.enginePath().string()));
    std::string text;
    // Output is gathered across reads until the exit is seen, so "bye" is not lost.
    ASSERT_TRUE(waitUntil([&] {
        text += channel.read();
        return !channel.engineAlive();
    }));
    EXPECT_EQ(text, "bye\n");
    const auto end = channel.takeChildEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->signalled);
    EXPECT_EQ(end->number, 7);
    channel.end();
    // The exit taken before end() is not reported a second time.
    EXPECT_FALSE(channel.takeChildEnd().has_value());
    EXPECT_TRUE(noChildLeft());
}

} // namespace
