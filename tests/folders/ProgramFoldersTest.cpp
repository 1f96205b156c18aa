// Where the program looks for DATA and keeps its settings: the build folder's layout, the
// installed layout, and the user's configuration folder as the XDG rules name it.

#include "folders/ProgramFolders.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace kesuramo;
namespace fs = std::filesystem;

namespace {

class ProgramFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kesuramo-folders-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    // An installed tree under root/usr: the program in bin, DATA in share/kesuramo.
    FolderEnvironment installed() {
        fs::create_directories(root / "usr" / "bin");
        fs::create_directories(root / "usr" / "share" / "kesuramo" / "DATA");
        return {root / "usr" / "bin", "../share/kesuramo", (root / "xdg").string(), (root / "home").string()};
    }
    // A build folder: DATA beside the program.
    FolderEnvironment built() {
        fs::create_directories(root / "build" / "bin" / "DATA");
        return {root / "build" / "bin", "../share/kesuramo", (root / "xdg").string(),
                (root / "home").string()};
    }
    fs::path root;
};

TEST_F(ProgramFoldersTest, BuildFolderKeepsEverythingBesideTheProgram) {
    const ProgramFolders folders = resolveProgramFolders(built());
    EXPECT_EQ(folders.data, root / "build" / "bin");
    EXPECT_EQ(folders.config, root / "build" / "bin" / "Config");
    EXPECT_EQ(folders.records(), root / "build" / "bin" / "Config" / "Kifu");
}

// Installed into a prefix the user owns (or run by root), the program could write beside itself,
// and still must not.
TEST_F(ProgramFoldersTest, InstalledProgramReadsSharedDataAndKeepsSettingsInTheUsersFolder) {
    const ProgramFolders folders = resolveProgramFolders(installed());
    EXPECT_EQ(folders.program, root / "usr" / "bin");
    EXPECT_EQ(folders.data, root / "usr" / "share" / "kesuramo");
    EXPECT_EQ(folders.config, root / "xdg" / "kesuramo");
    EXPECT_EQ(folders.records(), root / "xdg" / "kesuramo" / "Kifu");
}

TEST_F(ProgramFoldersTest, UserFolderFollowsTheXdgRules) {
    struct Row {
        const char* name;
        std::string xdgConfigHome;
        fs::path expected;
    };
    const Row rows[] = {
        {"set", (root / "xdg").string(), root / "xdg" / "kesuramo"},
        {"unset", "", root / "home" / ".config" / "kesuramo"},
        {"relative, so ignored", "relative/config", root / "home" / ".config" / "kesuramo"},
    };
    for (const Row& row : rows) {
        FolderEnvironment environment = installed();
        environment.xdgConfigHome = row.xdgConfigHome;
        EXPECT_EQ(resolveProgramFolders(environment).config, row.expected) << row.name;
    }
}

// Whether resolving as the unprivileged user "nobody" gives expectedConfig (root writes
// everywhere, so permissions only tell when the check runs as someone else).
bool configAsNobody(const FolderEnvironment& environment, const fs::path& expectedConfig) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(resolveProgramFolders(environment).config == expectedConfig ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A build folder that cannot be written (unpacked by another user, or read-only) still gives the
// DATA beside it; the settings go to Config only when Config, or the folder to make it in, is
// writable.
TEST_F(ProgramFoldersTest, BuildFolderKeepsSettingsBesideOnlyWhereTheyCanBeWritten) {
    const FolderEnvironment environment = built();
    const fs::path bin = root / "build" / "bin", config = bin / "Config", users = root / "xdg" / "kesuramo";
    EXPECT_EQ(resolveProgramFolders(environment).data, bin);
    struct Row {
        const char* name;
        fs::perms folder;
        std::optional<fs::perms> configFolder;
        fs::path expected;
    };
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const Row rows[] = {
        {"read-only folder, no Config", readOnly, std::nullopt, users},
        {"writable folder, no Config", fs::perms::all, std::nullopt, config},
        {"writable folder, read-only Config", fs::perms::all, readOnly, users},
        {"read-only folder, writable Config", readOnly, fs::perms::all, config},
    };
    for (const Row& row : rows) {
        fs::remove_all(config);
        if (row.configFolder) {
            fs::create_directory(config);
            fs::permissions(config, *row.configFolder);
        }
        fs::permissions(bin, row.folder);
        EXPECT_TRUE(configAsNobody(environment, row.expected)) << row.name;
        fs::permissions(bin, fs::perms::all);
    }
}

} // namespace
