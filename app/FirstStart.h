#pragma once
// The first start: without a game settings file, the engine list offers the engines found on this
// machine, so a new player only has to pick one.

#include <filesystem>
#include <string>
#include <vector>

namespace kesuramo {

// Writes Taikyoku.INI into configFolder with the default side and times and these engines, unless
// the file exists. Returns an empty string or the reason it could not be written.
std::string seedGameSettings(const std::filesystem::path& configFolder,
                             const std::vector<std::string>& engines);

} // namespace kesuramo
