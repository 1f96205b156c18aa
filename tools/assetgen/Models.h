#pragma once
// The 3D Studio models of the scene, each as the meshes of one file.

#include "tools/assetgen/Mesh.h"
#include "tools/assetgen/SceneGeometry.h"

#include <vector>

namespace assetgen {

std::vector<Mesh> boardSurfaceModel(); // BAN: the playing surface
std::vector<Mesh> boardBodyModel();    // BAN_M: the block of the board
std::vector<Mesh> boardLegsModel();    // BAN_A: the four legs
std::vector<Mesh> standModel();        // koma_Dai
std::vector<Mesh> floorModel();        // Yuka_Tatami
std::vector<Mesh> frontWallModel();    // kabe_f: across the far (gote) end of the room
std::vector<Mesh> rightWallModel();    // kabe_r: on sente's right
std::vector<Mesh> pieceModel(const PieceKind& kind);

} // namespace assetgen
