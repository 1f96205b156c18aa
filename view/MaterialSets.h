#pragma once
// The four looks the user chooses in the environment window: how the board, the stands and the
// pieces derive their texels' alpha from their own pictures, and which tatami picture the floor
// shows. Item indexes count from 0, as the radio groups do; an index outside a group's items
// changes nothing.

#include "view/Assets.h"
#include "view/Scene.h"

namespace kesuramo {

// lookGroup: 1 board, 2 stands, 3 pieces, 4 tatami floor.
constexpr int MATERIAL_BAN = 1;
constexpr int MATERIAL_DAI = 2;
constexpr int MATERIAL_KOMA = 3;
constexpr int MATERIAL_TATAMI = 4;

// Number of items of a group: 5, 5, 5 and 2.
int materialItemCount(int materialNo);

// Board and pieces: plain, luminance root, intensity, inverse luminance, inverse root.
TextureImageAlpha banKomaLook(int index);
// Stands, in their own order: plain, inverse luminance, luminance root, inverse root, intensity.
TextureImageAlpha daiLook(int index);
// "DATA\tatami_Y.jpg", "DATA\tatami_G.jpg".
const char* tatamiPicture(int index);

// Applies item index of group materialNo to its objects. The floor picture is read again each
// time; when it cannot be read the floor is left without a picture and the problem comes back.
AssetProblems applyMaterial(Scene& scene, const AssetFolder& assets, int materialNo, int index);

} // namespace kesuramo
