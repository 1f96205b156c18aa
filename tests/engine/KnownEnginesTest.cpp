// The engines offered on the first start: Debian's packaged engines, then programs on the search
// path named like an engine, each file once.

#include "engine/KnownEngines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kesuramo;
namespace fs = std::filesystem;

namespace {

// Two folders a and b under one temporary root act as the entries of a search path.
class KnownEngines : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the remove_all clears what an earlier run
        // left.
        root = fs::temp_directory_path() / ("kesuramo-known-engines-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "a");
        fs::create_directories(root / "b");
    }
    void TearDown() override { fs::remove_all(root); }
    void program(const fs::path& path, bool executable = true) {
        std::ofstream(path) << "#!/bin/sh\n";
        // An executable program gets owner_all; otherwise owner_read, which leaves it unrunnable.
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
    }
    // The packaged engines this machine has; the set-up installs both.
    static std::vector<std::string> packaged() {
        std::vector<std::string> found;
        for (const char* engine : {"/usr/games/fairy-stockfish", "/usr/games/gpsusi"})
            if (::access(engine, X_OK) == 0) found.push_back(engine);
        return found;
    }
    fs::path root;
};

TEST_F(KnownEngines, PackagedEnginesFirstThenThePathInItsOrder) {
    program(root / "a" / "YaneuraOu-by-gcc");
    program(root / "a" / "notes.txt");
    program(root / "a" / "apery", false);
    program(root / "b" / "Apery_WCSC28");
    fs::create_symlink("/usr/games/gpsusi", root / "b" / "gpsusi");
    std::vector<std::string> expected = packaged();
    expected.push_back((root / "a" / "YaneuraOu-by-gcc").string());
    expected.push_back((root / "b" / "Apery_WCSC28").string());
    // Packaged engines come first, then path entries in order: notes.txt is not named like an
    // engine, apery cannot run, the link in b is the packaged gpsusi already listed, and the
    // relative and empty entries and /usr/games add nothing more.
    EXPECT_EQ(findKnownEngines((root / "a").string() + ":relative/bin::/usr/games:" + (root / "b").string()),
              expected);
}

TEST_F(KnownEngines, NothingOnAnEmptyPathButThePackagedOnes) {
    EXPECT_EQ(findKnownEngines(""), packaged());
}

} // namespace
