// The first start seeds the game settings with the engines found, once.

#include "app/FirstStart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kesuramo;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FirstStart : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("kesuramo-first-start-" + std::to_string(::getpid())) / "kesuramo";
        fs::remove_all(folder.parent_path());
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }
    fs::path folder;
};

// The user's folder does not exist yet on a first start: it is made.
TEST_F(FirstStart, WritesTheDefaultsAndTheEnginesIntoANewFolder) {
    EXPECT_EQ(seedGameSettings(folder, {"/usr/games/fairy-stockfish", "/opt/engines/YaneuraOu"}), "");
    EXPECT_EQ(readFile(folder / "Taikyoku.INI"),
              "0\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/fairy-stockfish\r\n/opt/engines/YaneuraOu\r\n"
              "最大手数=512\r\n");
}

TEST_F(FirstStart, LeavesAnExistingFileAlone) {
    fs::create_directories(folder);
    std::ofstream(folder / "Taikyoku.INI", std::ios::binary) << "1\r\n5\r\n30\r\n5\r\n30\r\n";
    EXPECT_EQ(seedGameSettings(folder, {"/usr/games/gpsusi"}), "");
    EXPECT_EQ(readFile(folder / "Taikyoku.INI"), "1\r\n5\r\n30\r\n5\r\n30\r\n");
}

TEST_F(FirstStart, SaysWhyWhenTheFolderCannotBeMade) {
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    EXPECT_NE(seedGameSettings(folder, {}), "");
}

} // namespace
