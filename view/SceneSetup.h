#pragma once
// Building the scene at start-up: the board, stands, floor and walls (BanLoad), the 40 pieces
// (KomaLoad), and the placements the main window makes before them. A missing or broken asset
// file leaves its object without model or picture and is reported; everything else still loads.

#include "view/Assets.h"
#include "view/Scene.h"

namespace kesuramo {

// The main window's creation, before the models: both planes parked under the board, the camera
// pivot on the board centre.
void placeStartObjects(Scene& scene);

// Loads and places GLFBAN, GLFBAN_M, GLFBAN_A, GLFDAI1, GLFDAI2, GLFYUKA, GLFKABE_F, GLFKABE_R.
AssetProblems BanLoad(Scene& scene, const AssetFolder& assets);

// Creates GLFKOMA1..GLFKOMA39 after GLFKOMA40 and loads all 40 with their kind's model, picture
// and scale (board/PieceObjects.h gives each number its kind), parked under the board leaning back
// 5 degrees.
AssetProblems KomaLoad(Scene& scene, const AssetFolder& assets);

// Model stem and scale of a piece number; piece 20 and 40 keep scale 1.
struct KomaModel {
    const char* stem;
    Vec3f scale;
};
KomaModel komaModel(int koma);

// Loads a sign picture ("DATA/oute.bmp", ...) and shows it on GLPlane2 with the given size.
// A picture that cannot be loaded shows no sign and comes back as the problem.
AssetProblems showSignPicture(Scene& scene, const AssetFolder& assets, std::string_view file, float width,
                              float height);

} // namespace kesuramo
