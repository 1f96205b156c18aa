#pragma once
// The first start: without a game settings file, the engine list offers the engines found on this
// machine, so a new player only has to pick one; without viewpoint files, the board is seen in
// perspective from the start.

#include <filesystem>
#include <string>
#include <vector>

namespace kesuramo {

// Writes Taikyoku.INI into configFolder with the default side and times and these engines, unless
// the file exists. Returns an empty string or the reason it could not be written.
std::string seedGameSettings(const std::filesystem::path& configFolder,
                             const std::vector<std::string>& engines);

// Writes each camera preset file that is missing in configFolder with its perspective viewpoint;
// files that exist are left as they are. Returns an empty string or the reasons, one a line.
std::string seedCameraPresets(const std::filesystem::path& configFolder);

} // namespace kesuramo
