#pragma once
// The asset files under DATA beside the program: 3D Studio models read by assimp, JPEG and bitmap
// pictures. A file that is missing or unreadable comes back as a problem naming it, never as a
// crash, so the program can say so and carry on without that object's model or picture.

#include "view/Material.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

struct AssetProblem {
    std::string file; // as the program names it, e.g. "DATA/BAN.3ds"
    std::string reason;
    std::string message() const; // for the user
};

using AssetProblems = std::vector<AssetProblem>;

// A loaded picture is at most this many pixels on its longer side; larger files are scaled down.
constexpr int MAX_PICTURE_SIDE = 1024;

class AssetFolder {
  public:
    explicit AssetFolder(std::filesystem::path programFolder);

    const std::filesystem::path& programFolder() const { return folder_; }

    // A name as the program writes it ("DATA\BAN.3ds" or "DATA/oute.bmp"), found beside the
    // program. Where no file has exactly that name, one that differs only in letter case will do.
    std::filesystem::path find(std::string_view name) const;

    // Null, with a problem added, when the file is missing or unreadable.
    std::shared_ptr<const MeshData> loadMesh(std::string_view name, AssetProblems& problems) const;
    // A picture larger than maxSide on its longer side is scaled down to it.
    std::shared_ptr<const Picture> loadPicture(std::string_view name, AssetProblems& problems,
                                               int maxSide = MAX_PICTURE_SIDE) const;

  private:
    std::filesystem::path folder_;
};

// Forward slashes: "DATA\BAN.3ds" becomes "DATA/BAN.3ds".
std::string portableName(std::string_view name);

} // namespace kesuramo
