#pragma once
// The four stored viewpoints, Camera_S1.INI, Camera_S2.INI, Camera_G1.INI and Camera_G2.INI in
// the settings folder: pivot x, distance, pivot z and tilt, one number a line.
// The turn is not stored; it follows from the preset's side.

#include "view/Camera.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kesuramo {

enum class CameraPreset { Sente1, Sente2, Gote1, Gote2 };

int sideOf(CameraPreset preset);
std::filesystem::path cameraPresetFile(const std::filesystem::path& configFolder, CameraPreset preset);

// A single-precision value in general format: up to 15 significant digits, no trailing zeros,
// a point as separator, an exponent as "E-5" when one is needed. 7.1 reads 7.09999990463257.
std::string generalFloatText(float value);

// The four lines of the current view.
std::vector<std::string> cameraPresetLines(const CameraRig& rig);

// Resets the view, turns it to the preset's side and, when the file exists, applies its four
// values one after the other. A missing file leaves the reset view; a line without a number stops
// there, keeping what was applied, and comes back as the reason.
std::string loadCameraPreset(CameraRig& rig, CameraPreset preset, const std::filesystem::path& file);

} // namespace kesuramo
