/*
 * Writes the first-start files into the config folder, each one only when it is absent. Any
 * filesystem or write failure becomes a message rather than stopping the start. Game settings get
 * the TaikyokuSettings defaults with the given engines, and each of the four camera presets gets
 * its perspective lines.
 */
#include "app/FirstStart.h"

#include "play/SettingsFiles.h"
#include "view/CameraPresets.h"

namespace kesuramo {

std::string seedGameSettings(const std::filesystem::path& configFolder,
                             const std::vector<std::string>& engines) {
    const std::filesystem::path file = configFolder / "Taikyoku.INI";
    std::error_code error;
    // When the existence check itself fails, its error is returned and nothing is written, so a
    // file that may be there is never overwritten. A file that exists gives an empty string.
    if (std::filesystem::exists(file, error) || error)
        return error ? file.string() + ": " + error.message() : "";
    const TaikyokuSettings defaults;
    return writeTaikyoku(file, {defaults.humanSide, std::to_string(defaults.humanMinutes),
                                std::to_string(defaults.humanSeconds), std::to_string(defaults.cpuMinutes),
                                std::to_string(defaults.cpuSeconds), engines});
}

std::string seedCameraPresets(const std::filesystem::path& configFolder) {
    std::string problems;
    for (const CameraPreset preset :
         {CameraPreset::Sente1, CameraPreset::Sente2, CameraPreset::Gote1, CameraPreset::Gote2}) {
        const std::filesystem::path file = cameraPresetFile(configFolder, preset);
        std::error_code error;
        std::string problem;
        if (std::filesystem::exists(file, error) || error)
            problem = error ? file.string() + ": " + error.message() : "";
        else
            problem = writeSettingsLines(file, perspectivePresetLines(preset));
        // Failures are joined one a line, and a failing preset does not stop the presets after it.
        if (!problem.empty()) problems += (problems.empty() ? "" : "\n") + problem;
    }
    return problems;
}

} // namespace kesuramo
