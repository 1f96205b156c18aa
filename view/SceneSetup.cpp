/*
 * Loads the board's parts and the pieces into the scene and places the objects shown before them.
 * BanLoad walks the BAN_PARTS table, and each entry names a scene object, its model, an optional
 * texture, a position and whether it copies GLFBAN's material. Each load call makes its own
 * AssetCache, which shares meshes and pictures by file name and gathers the problems that the call
 * returns. KomaLoad sets up piece PIECE_OBJECT_COUNT first, then creates pieces 1 to
 * PIECE_OBJECT_COUNT-1, which copy its material; komaModel maps a piece number to its model stem
 * and scale.
 */
#include "view/SceneSetup.h"

#include <map>
#include <string_view>
#include <utility>

namespace kesuramo {
namespace {

// Used both for every piece after loading and for GLPlane1 in placeStartObjects.
constexpr Vec3f PARKED_KOMA{float(-FILE_PITCH), PARKED_Y, float(RANK_PITCH)};

struct BanPart {
    const char* object;
    const char* model;
    const char* texture; // none for the floor (its picture is a material choice) and the walls
    Vec3f position;
    bool takesBanMaterial;
};

// Order matters: GLFBAN comes before the two stands, so its entry has been handled when they copy
// its material.
constexpr BanPart BAN_PARTS[] = {
    {"GLFBAN", "DATA\\BAN.3ds", "DATA\\ban.jpg", {BAN_CENTRE_X, 0, BAN_CENTRE_Z}, false},
    {"GLFBAN_M", "DATA\\BAN_M.3ds", "DATA\\BAN_M.JPG", {BAN_CENTRE_X, -0.001f, BAN_CENTRE_Z}, false},
    {"GLFBAN_A", "DATA\\BAN_A.3ds", "DATA\\BAN_A.jpg", {BAN_CENTRE_X, 0, BAN_CENTRE_Z}, false},
    {"GLFDAI1", "DATA\\koma_Dai.3ds", "DATA\\koma_Dai.JPG", {0.52f, 0, 3.04f}, true},
    {"GLFDAI2", "DATA\\koma_Dai.3ds", "DATA\\koma_Dai.JPG", {-4.02f, 0, 0.74f}, true},
    {"GLFYUKA", "DATA\\Yuka_Tatami.3ds", nullptr, {BAN_CENTRE_X, -3.0f, BAN_CENTRE_Z}, false},
    {"GLFKABE_F", "DATA\\kabe_f.3ds", nullptr, {BAN_CENTRE_X, -3.0f, BAN_CENTRE_Z}, false},
    {"GLFKABE_R", "DATA\\kabe_r.3ds", nullptr, {BAN_CENTRE_X, -3.0f, BAN_CENTRE_Z}, false},
};

// Pictures that no view shows near their full size: the stands and the board's legs stay small on
// screen, and the software renderer keeps every texel of a texture in memory.
constexpr std::pair<std::string_view, int> SMALL_PICTURES[] = {{"DATA\\koma_Dai.JPG", 512},
                                                               {"DATA\\BAN_A.jpg", 512}};

// Names are compared exactly, case included, so they must be spelled as in BAN_PARTS; any other
// picture gets MAX_PICTURE_SIDE.
int largestSide(std::string_view picture) {
    for (const auto& [name, side] : SMALL_PICTURES)
        if (name == picture) return side;
    return MAX_PICTURE_SIDE;
}

// Each file is read once even when several objects use it; a broken file is reported once.
class AssetCache {
  public:
    explicit AssetCache(const AssetFolder& assets) : assets_(assets) {}

    // try_emplace inserts an empty entry on the first request only, so the loader runs once per
    // name and whatever it returned is kept; a failed file is not tried again.
    std::shared_ptr<const MeshData> mesh(const std::string& name) {
        auto [it, added] = meshes_.try_emplace(name);
        if (added) it->second = assets_.loadMesh(name, problems);
        return it->second;
    }
    std::shared_ptr<const Picture> picture(const std::string& name) {
        auto [it, added] = pictures_.try_emplace(name);
        if (added) it->second = assets_.loadPicture(name, problems, largestSide(name));
        return it->second;
    }

    // Collects the problems of every load made through this cache; the load functions return it.
    AssetProblems problems;

  private:
    // Held by reference: the cache lives only inside one load call.
    const AssetFolder& assets_;
    std::map<std::string, std::shared_ptr<const MeshData>> meshes_;
    std::map<std::string, std::shared_ptr<const Picture>> pictures_;
};

// Steps common to every piece; KomaLoad sets the numbered pieces' scale before this, and their
// material and picture after it.
void loadKoma(SceneObject& koma, AssetCache& cache, const std::string& stem) {
    koma.setMesh(cache.mesh(stem + ".3ds"));
    koma.pointDirectionUp();
    koma.setPosition(PARKED_KOMA);
    koma.setPitchAngle(REST_PITCH);
}

} // namespace

void placeStartObjects(Scene& scene) {
    scene.object("GLPlane1").setPosition(PARKED_KOMA);
    scene.object("GLPlane2").setPosition({BAN_CENTRE_X, PARKED_Y, BAN_CENTRE_Z});
    scene.pivot().setPosition({BAN_CENTRE_X, 0, BAN_CENTRE_Z});
}

// A new cache per call, so a second BanLoad reads the files again.
AssetProblems BanLoad(Scene& scene, const AssetFolder& assets) {
    AssetCache cache(assets);
    for (const BanPart& part : BAN_PARTS) {
        SceneObject& o = scene.object(part.object);
        o.setMesh(cache.mesh(part.model));
        // Takes GLFBAN's material as it stands at this point, after GLFBAN's own entry.
        if (part.takesBanMaterial) o.setMaterial(scene.object("GLFBAN").material());
        o.pointDirectionUp();
        // The floor and walls have no texture here and keep whatever picture they already had.
        if (part.texture) o.setPicture(cache.picture(part.texture));
        o.setPosition(part.position);
    }
    return cache.problems;
}

// PIECE_OBJECT_COUNT is checked before objectKind, so it gets koma_ou at scale 1 whatever its
// kind.
KomaModel komaModel(int koma) {
    if (koma == PIECE_OBJECT_COUNT) return {"DATA\\koma_ou", {1, 1, 1}};
    switch (objectKind(koma)) {
    case PieceKind::Pawn:
        return {"DATA\\koma_hu", {0.81f, 0.85f, 0.85f}};
    case PieceKind::Lance:
        return {"DATA\\koma_kyo", {0.89f, 0.89f, 0.89f}};
    case PieceKind::Knight:
        return {"DATA\\koma_keima", {0.89f, 0.89f, 0.89f}};
    case PieceKind::Silver:
        return {"DATA\\koma_gin", {0.94f, 0.94f, 0.94f}};
    case PieceKind::Gold:
        return {"DATA\\koma_kin", {0.94f, 0.94f, 0.94f}};
    case PieceKind::Bishop:
        return {"DATA\\koma_kaku", {0.97f, 0.97f, 0.97f}};
    case PieceKind::Rook:
        return {"DATA\\koma_hisya", {0.97f, 0.97f, 0.97f}};
    // A King other than PIECE_OBJECT_COUNT leaves the switch and gets koma_gyoku at scale 1 below.
    case PieceKind::King:
        break;
    }
    return {"DATA\\koma_gyoku", {1, 1, 1}};
}

// The ou piece is loaded first because every other piece copies its material; it keeps its own
// scale, since only the loop calls setScale.
AssetProblems KomaLoad(Scene& scene, const AssetFolder& assets) {
    AssetCache cache(assets);
    SceneObject& ou = scene.koma(PIECE_OBJECT_COUNT);
    const std::string ouStem = komaModel(PIECE_OBJECT_COUNT).stem;
    loadKoma(ou, cache, ouStem);
    ou.setPicture(cache.picture(ouStem + ".bmp"));
    // Creates numbers 1 to PIECE_OBJECT_COUNT-1; each loads "<stem>.3ds" as model and "<stem>.bmp"
    // as picture, so pieces of one kind share one mesh and picture through the cache.
    for (int n = 1; n < PIECE_OBJECT_COUNT; ++n) {
        SceneObject& koma = scene.createKoma(n);
        const KomaModel model = komaModel(n);
        koma.setScale(model.scale);
        loadKoma(koma, cache, model.stem);
        koma.setMaterial(ou.material());
        koma.setPicture(cache.picture(std::string(model.stem) + ".bmp"));
    }
    return cache.problems;
}

// Uses no cache and passes no side limit; the sign is shown only when a picture comes back.
AssetProblems showSignPicture(Scene& scene, const AssetFolder& assets, std::string_view file, float width,
                              float height) {
    AssetProblems problems;
    if (auto picture = assets.loadPicture(file, problems)) scene.showSign(std::move(picture), width, height);
    return problems;
}

} // namespace kesuramo
