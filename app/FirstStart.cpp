#include "app/FirstStart.h"

#include "play/SettingsFiles.h"

namespace kesuramo {

std::string seedGameSettings(const std::filesystem::path& configFolder,
                             const std::vector<std::string>& engines) {
    const std::filesystem::path file = configFolder / "Taikyoku.INI";
    std::error_code error;
    if (std::filesystem::exists(file, error) || error)
        return error ? file.string() + ": " + error.message() : "";
    const TaikyokuSettings defaults;
    return writeTaikyoku(file, {defaults.humanSide, std::to_string(defaults.humanMinutes),
                                std::to_string(defaults.humanSeconds), std::to_string(defaults.cpuMinutes),
                                std::to_string(defaults.cpuSeconds), engines});
}

} // namespace kesuramo
