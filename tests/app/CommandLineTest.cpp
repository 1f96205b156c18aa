// The program's command line, through the real program: --help and --version answer without a
// display, Qt's own options pass, anything else is refused before a window opens.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    std::string output; // standard output and standard error
    int exitCode = -1;
};

// The program with no X display to open, so that a window attempt would fail.
ProgramRun runProgram(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME=/nonexistent "
                                "XDG_CONFIG_HOME= " KESURAMO_PROGRAM " " +
                                arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> chunk{};
    while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        run.output.append(chunk.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
    struct Row {
        const char* arguments;
        const char* startsWith;
    };
    const Row rows[] = {
        {"--help", "Usage: kesuramo"},
        {"-h", "Usage: kesuramo"},
        {"-platform xcb --help", "Usage: kesuramo"},
        {"--version", "kesuramo " KESURAMO_VERSION "\n"},
        {"-v", "kesuramo " KESURAMO_VERSION "\n"},
    };
    for (const Row& row : rows) {
        const ProgramRun run = runProgram(row.arguments);
        EXPECT_EQ(run.exitCode, 0) << row.arguments << "\n" << run.output;
        EXPECT_TRUE(run.output.starts_with(row.startsWith)) << row.arguments << "\n" << run.output;
    }
}

// ProgramRun from its build folder, the program names the DATA and Config beside it.
TEST(CommandLine, HelpNamesTheFoldersInUse) {
    const std::string folder =
        std::string(KESURAMO_PROGRAM).substr(0, std::string(KESURAMO_PROGRAM).rfind('/'));
    const ProgramRun run = runProgram("--help");
    EXPECT_NE(run.output.find("assets    " + folder + "/DATA\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("settings  " + folder + "/Config\n"), std::string::npos) << run.output;
}

TEST(CommandLine, UnknownArgumentIsRefusedBeforeAnyWindow) {
    // One record may be named; an option the program does not know or a second record is refused.
    const std::pair<const char*, const char*> rows[] = {
        {"-platform offscreen --colour=red", "unknown argument '--colour=red'"},
        {"-platform offscreen a.kif b.kif", "unknown argument 'b.kif'"},
    };
    for (const auto& [arguments, message] : rows) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    }
}

} // namespace
