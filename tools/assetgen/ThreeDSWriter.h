#pragma once
// A minimal 3D Studio (.3ds) writer: one named object per mesh with vertices, texture
// coordinates, faces and smoothing groups, and one plain material. No local axis chunk and no
// keyframer: the vertices are written where they belong, which is how readers take them.

#include "tools/assetgen/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

std::vector<std::uint8_t> encodeThreeDS(const std::vector<Mesh>& meshes);

} // namespace assetgen
