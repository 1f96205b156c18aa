#include "view/CameraPresets.h"

#include "game/Translation.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace kesuramo {

int sideOf(CameraPreset preset) {
    return preset == CameraPreset::Sente1 || preset == CameraPreset::Sente2 ? SENTE : GOTE;
}

std::filesystem::path cameraPresetFile(const std::filesystem::path& configFolder, CameraPreset preset) {
    static const char* const NAMES[] = {"Camera_S1.INI", "Camera_S2.INI", "Camera_G1.INI", "Camera_G2.INI"};
    return configFolder / NAMES[int(preset)];
}

std::string generalFloatText(float value) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 15).ptr;
    std::string text(buffer, end);
    // "1e-05" becomes "1E-5".
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::string exponent = text.substr(e + 1);
    const char sign = exponent[0];
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    return text.substr(0, e) + "E" + (sign == '-' ? "-" : "") + (exponent.empty() ? "0" : exponent);
}

namespace {

float sideTurn(CameraPreset preset) {
    return sideOf(preset) == SENTE ? 0.0f : -180.0f;
}

// How far a view is turned from the nearer side's straight view: a view saved into the other
// side's preset is that side's view turned as much, as presets always were.
float turnFromSide(float turn) {
    float turned = normalizeDegrees(turn);
    if (turned > 90) turned -= 180;
    if (turned <= -90) turned += 180;
    return turned;
}

std::vector<std::string> presetLines(const CameraPose& pose) {
    std::vector<std::string> lines = {generalFloatText(pose.pivotX), generalFloatText(pose.distance),
                                      generalFloatText(pose.pivotZ), generalFloatText(pose.tilt)};
    if (const float turned = turnFromSide(pose.turn); turned != 0) lines.push_back(generalFloatText(turned));
    return lines;
}

} // namespace

std::vector<std::string> cameraPresetLines(const CameraRig& rig) {
    return presetLines(rig.pose());
}

CameraPose perspectivePose(CameraPreset preset) {
    const bool first = preset == CameraPreset::Sente1 || preset == CameraPreset::Gote1;
    // The pivot sits a little beyond the board's centre: the board's near side drops away below
    // it, so the playing surface comes to the middle of the picture.
    const float towardViewer = first ? -0.2f : -0.1f;
    CameraPose pose;
    pose.pivotX = BAN_CENTRE_X;
    pose.pivotZ = BAN_CENTRE_Z + (sideOf(preset) == SENTE ? towardViewer : -towardViewer);
    pose.distance = first ? 8.5f : 6.9f;
    pose.tilt = first ? -38.0f : -56.0f;
    pose.turn = sideTurn(preset);
    return pose;
}

std::vector<std::string> perspectivePresetLines(CameraPreset preset) {
    return presetLines(perspectivePose(preset));
}

namespace {

// Reads numbers the way the preset files were always read: blanks and line ends before a number
// are skipped, the number runs to the next blank, the rest of its line is ignored, and past the
// end of the file a number reads as 0.
class NumberLines {
  public:
    explicit NumberLines(std::string text) : text_(std::move(text)) {}

    bool next(double& value, std::string& token) {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
        const size_t start = pos_;
        while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
        token = text_.substr(start, pos_ - start);
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        value = 0;
        if (token.empty()) return true;
        const char* first = token.data();
        if (*first == '+') ++first;
        const auto [end, error] = std::from_chars(first, token.data() + token.size(), value);
        return error == std::errc() && end == token.data() + token.size() && std::isfinite(value);
    }

  private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    std::string text_;
    size_t pos_ = 0;
};

} // namespace

std::string loadCameraPreset(CameraRig& rig, CameraPreset preset, const std::filesystem::path& file) {
    rig.reset();
    rig.turnToSide(sideOf(preset));
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::stringstream content;
    content << in.rdbuf();
    NumberLines numbers(content.str());
    const float turn = rig.turn();
    const std::function<void(double)> apply[] = {
        [&](double v) { rig.setPivotX(v); },      [&](double v) { rig.setDistance(v); },
        [&](double v) { rig.setPivotZ(v); },      [&](double v) { rig.setTilt(v); },
        [&](double v) { rig.setTurn(turn + v); },
    };
    for (int line = 0; line < int(std::size(apply)); ++line) {
        double value;
        std::string token;
        if (!numbers.next(value, token))
            return fillIn(translate("CameraPresets", "「%1」の %2 行目の値「%3」は数値ではありません"),
                          {file.generic_string(), std::to_string(line + 1), token});
        apply[line](value);
    }
    return {};
}

} // namespace kesuramo
