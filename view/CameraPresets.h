#pragma once
// The four stored viewpoints, Camera_S1.INI, Camera_S2.INI, Camera_G1.INI and Camera_G2.INI in
// the settings folder: pivot x, distance, pivot z and tilt, one number a line. The turn follows
// from the preset's side; a view the mouse turned away from a side's straight view keeps the
// difference in degrees (-90..90) as a fifth line, written only when there is one, so a file of a
// view not turned is what it always was.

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

// The lines of the current view, saved as the preset.
std::vector<std::string> cameraPresetLines(const CameraRig& rig);

// The viewpoints a first start writes for presets without a file: 1 a playing view from about 38
// degrees off the vertical with the whole board, both stands and every character in sight, 2 a
// lower, closer one along the board. Gote's are sente's turned round.
CameraPose perspectivePose(CameraPreset preset);
std::vector<std::string> perspectivePresetLines(CameraPreset preset);

// Resets the view, turns it to the preset's side and, when the file exists, applies its values
// one after the other. A missing file leaves the reset view; a line without a number stops
// there, keeping what was applied, and comes back as the reason.
std::string loadCameraPreset(CameraRig& rig, CameraPreset preset, const std::filesystem::path& file);

} // namespace kesuramo
