// The first start seeds the game settings with the engines found, once.

#include "app/FirstStart.h"
#include "view/CameraPresets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kesuramo;
namespace fs = std::filesystem;

namespace {

// Read in binary so that "\r\n" endings are compared byte for byte; a missing file gives an empty
// string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FirstStart : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid keeps parallel runs apart, and the tests use the inner "kesuramo" folder so the
        // whole parent can be removed.
        folder =
            fs::temp_directory_path() / ("kesuramo-first-start-" + std::to_string(::getpid())) / "kesuramo";
        // Cleared before each test so that leftovers from an earlier run cannot make the folder
        // already exist.
        fs::remove_all(folder.parent_path());
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }
    fs::path folder;
};

// The user's folder does not exist yet on a first start: it is made.
TEST_F(FirstStart, WritesTheDefaultsAndTheEnginesIntoANewFolder) {
    EXPECT_EQ(seedGameSettings(folder, {"/usr/games/fairy-stockfish", "/opt/engines/YaneuraOu"}), "");
    // An empty return means success. The file holds five fixed lines, then the engine paths in the
    // order given, then the move limit, all ending in CRLF.
    EXPECT_EQ(readFile(folder / "Taikyoku.INI"),
              "0\r\n60\r\n10\r\n60\r\n10\r\n/usr/games/fairy-stockfish\r\n/opt/engines/YaneuraOu\r\n"
              "最大手数=512\r\n");
}

TEST_F(FirstStart, LeavesAnExistingFileAlone) {
    fs::create_directories(folder);
    std::ofstream(folder / "Taikyoku.INI", std::ios::binary) << "1\r\n5\r\n30\r\n5\r\n30\r\n";
    // Even with an engine offered, an existing file keeps its contents.
    EXPECT_EQ(seedGameSettings(folder, {"/usr/games/gpsusi"}), "");
    EXPECT_EQ(readFile(folder / "Taikyoku.INI"), "1\r\n5\r\n30\r\n5\r\n30\r\n");
}

TEST_F(FirstStart, SaysWhyWhenTheFolderCannotBeMade) {
    fs::create_directories(folder.parent_path());
    // A regular file at the folder's path makes creating the folder fail, and both seeders must
    // then return non-empty text.
    std::ofstream(folder) << "a file where the folder should be";
    EXPECT_NE(seedGameSettings(folder, {}), "");
    EXPECT_NE(seedCameraPresets(folder), "");
}

// Missing viewpoint files get the perspective views, read back as the presets load them; a file
// the player saved stays byte for byte.
TEST_F(FirstStart, WritesOnlyTheMissingViewpointsInPerspective) {
    fs::create_directories(folder);
    const std::string saved = "-1.75\r\n7.09999990463257\r\n1.88999998569489\r\n0\r\n";
    // Gote2 is written beforehand as the player's own file, and it must come through unchanged.
    std::ofstream(cameraPresetFile(folder, CameraPreset::Gote2), std::ios::binary) << saved;
    EXPECT_EQ(seedCameraPresets(folder), "");
    EXPECT_EQ(readFile(cameraPresetFile(folder, CameraPreset::Gote2)), saved);
    Scene scene;
    CameraRig rig(scene);
    for (const CameraPreset preset : {CameraPreset::Sente1, CameraPreset::Sente2, CameraPreset::Gote1}) {
        SCOPED_TRACE(int(preset));
        EXPECT_EQ(loadCameraPreset(rig, preset, cameraPresetFile(folder, preset)), "");
        EXPECT_EQ(rig.pose(), perspectivePose(preset));
        // Each seeded view loads back to exactly perspectivePose, with tilt below -30.
        EXPECT_LT(rig.tilt(), -30);
    }
    // The exact bytes seeded for Sente1: four CRLF-ended numbers.
    EXPECT_EQ(readFile(cameraPresetFile(folder, CameraPreset::Sente1)),
              "-1.75\r\n8.5\r\n1.68999993801117\r\n-38\r\n");
}

} // namespace
