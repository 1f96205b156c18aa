/*
 * Maps a material number and a choice index to one change of the scene: an alpha mode on the
 * board, stand or piece objects, or a new floor picture. materialItemCount bounds the index, so
 * applyMaterial ignores unknown numbers and out-of-range indexes and returns no problems for them.
 */
#include "view/MaterialSets.h"

namespace kesuramo {

int materialItemCount(int materialNo) {
    switch (materialNo) {
    case MATERIAL_BAN:
    case MATERIAL_DAI:
    case MATERIAL_KOMA:
        return 5;
    case MATERIAL_TATAMI:
        return 2;
    default:
        return 0;
    }
}

TextureImageAlpha banKomaLook(int index) {
    static constexpr TextureImageAlpha LOOKS[] = {tiaDefault, tiaLuminanceSqrt, tiaAlphaFromIntensity,
                                                  tiaInverseLuminance, tiaInverseLuminanceSqrt};
    return LOOKS[index];
}

TextureImageAlpha daiLook(int index) {
    // The same five modes in another order: index 1 is inverse luminance for the stands but
    // square-root luminance for the board and pieces.
    static constexpr TextureImageAlpha LOOKS[] = {tiaDefault, tiaInverseLuminance, tiaLuminanceSqrt,
                                                  tiaInverseLuminanceSqrt, tiaAlphaFromIntensity};
    return LOOKS[index];
}

const char* tatamiPicture(int index) {
    // Any index other than 0 picks the second picture; applyMaterial passes only 0 or 1.
    return index == 0 ? "DATA\\tatami_Y.jpg" : "DATA\\tatami_G.jpg";
}

AssetProblems applyMaterial(Scene& scene, const AssetFolder& assets, int materialNo, int index) {
    AssetProblems problems;
    // Checked before any table lookup, since the look tables have no bound of their own.
    if (index < 0 || index >= materialItemCount(materialNo)) return problems;
    switch (materialNo) {
    case MATERIAL_BAN:
        scene.object("GLFBAN").setImageAlpha(banKomaLook(index));
        scene.object("GLFBAN_M").setImageAlpha(banKomaLook(index));
        break;
    case MATERIAL_DAI:
        scene.object("GLFDAI1").setImageAlpha(daiLook(index));
        scene.object("GLFDAI2").setImageAlpha(daiLook(index));
        break;
    case MATERIAL_KOMA:
        for (int n = 1; n <= PIECE_OBJECT_COUNT; ++n) scene.koma(n).setImageAlpha(banKomaLook(index));
        break;
    case MATERIAL_TATAMI:
        // Problems met while loading the picture are gathered in problems and handed back to the
        // caller.
        scene.object("GLFYUKA").setPicture(assets.loadPicture(tatamiPicture(index), problems));
        break;
    }
    return problems;
}

} // namespace kesuramo
