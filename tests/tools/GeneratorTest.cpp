// The generator is deterministic: two runs into fresh folders write the same files, byte for
// byte, and the same as the folder the build made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Maps each regular file's path relative to root, subfolders such as en/ included, to its whole
// content read in binary, so two maps compare equal only with the same names and bytes.
std::map<std::string, std::string> readFolder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The child switches Qt to offscreen and becomes the generator; if execl fails it leaves by
// _exit(127), skipping the parent's exit handlers. The parent gets the pid, or -1 when fork fails.
pid_t startGenerator(const fs::path& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(ASSETGEN_PATH, ASSETGEN_PATH, folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Gives the exit code, or -1 if the child ended by a signal.
int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Generator, WritesTheSameBytesOnEveryRun) {
    // The pid keeps parallel test processes apart; remove_all clears what an earlier run left.
    fs::path base = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(getpid()));
    fs::remove_all(base);
    // Both runs at once: the machine has two cores.
    pid_t first = startGenerator(base / "first");
    pid_t second = startGenerator(base / "second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(waitFor(second), 0);

    auto one = readFolder(base / "first"), two = readFolder(base / "second");
    auto built = readFolder(KESURAMO_DATA_DIR);
    // 16 + 15 + 12 * 2 + 28 = 83.
    EXPECT_EQ(one.size(), 83u); // 16 models, 15 textures, 12 signs and their English, 28 sounds
    // Only names from the first run are checked; the size check below catches extra files in the
    // second, while the built folder may hold more.
    for (const auto& [name, bytes] : one) {
        ASSERT_TRUE(two.count(name)) << name;
        EXPECT_TRUE(bytes == two[name]) << name << " differs between runs";
        ASSERT_TRUE(built.count(name)) << name;
        EXPECT_TRUE(bytes == built[name]) << name << " differs from the built folder";
    }
    EXPECT_EQ(one.size(), two.size());
    fs::remove_all(base);
}

TEST(Generator, RefusesToRunWithoutAFolder) {
    pid_t pid = fork();
    if (pid == 0) {
        execl(ASSETGEN_PATH, ASSETGEN_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    // 2 is the generator's refusal; 127 would mean it never started.
    EXPECT_EQ(waitFor(pid), 2);
}

} // namespace
