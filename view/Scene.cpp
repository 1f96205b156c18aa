/*
 * Builds the main window's scene in a fixed object order and keeps pointers to the objects the
 * game moves later. The helpers in the anonymous namespace make each object's material. The
 * constructor then adds the lights, board, stands, floor, walls, camera rig, piece template and
 * marker planes. createKoma inserts the other pieces after the piece group's last child. Hidden
 * markers wait at PARKED_Y. Listeners registered by token hear every notify.
 */
#include "view/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kesuramo {
namespace {

Material banMaterial() {
    Material m;
    m.ambient = rgba255(0, 0, 0);
    m.diffuse = rgba255(30, 30, 30);
    m.shininess = 64;
    m.texture.imageAlpha = tiaSuperBlackTransparent;
    m.texture.minFilter = MinFilter::Linear;
    m.texture.clampToEdge = true;
    return m;
}

// Starts from the board material, so only the image alpha and the two filters differ, both set to
// Nearest.
Material banMMaterial() {
    Material m = banMaterial();
    m.texture.imageAlpha = tiaAlphaFromIntensity;
    m.texture.minFilter = MinFilter::Nearest;
    m.texture.magFilter = MagFilter::Nearest;
    return m;
}

Material banAMaterial() {
    Material m;
    m.shininess = 64;
    m.texture.magFilter = MagFilter::Nearest;
    return m;
}

Material daiMaterial() {
    Material m;
    m.ambient = rgba255(0, 0, 0);
    m.diffuse = rgba255(30, 30, 30);
    m.shininess = 64;
    m.texture.magFilter = MagFilter::Nearest;
    return m;
}

Material yukaMaterial() {
    Material m;
    m.ambient = rgba255(0, 0, 0);
    m.diffuse = rgba255(0, 0, 0);
    m.shininess = 64;
    m.texture.magFilter = MagFilter::Nearest;
    m.texture.clampToEdge = true;
    return m;
}

// Every colour carries the same alpha: the constructor passes 0 for GLFKABE_F and 1 for GLFKABE_R.
// Only emission has colour, so the wall shows its own glow and no lit colour.
Material kabeMaterial(float alpha) {
    Material m;
    m.ambient = rgba255(0, 0, 0, alpha);
    m.diffuse = rgba255(0, 0, 0, alpha);
    m.emission = rgba255(200, 200, 150, alpha);
    m.specular = rgba255(0, 0, 0, alpha);
    m.texture.magFilter = MagFilter::Nearest;
    m.texture.clampToEdge = true;
    return m;
}

Material komaMaterial() {
    Material m;
    m.ambient = rgba255(64, 64, 64, 0);
    m.diffuse = rgba255(64, 64, 64);
    m.specular = rgba255(64, 64, 64);
    m.shininess = 64;
    m.texture.imageAlpha = tiaAlphaFromIntensity;
    m.texture.minFilter = MinFilter::Linear;
    return m;
}

// A see-through mark that glows in its own colour, unlit by the scene.
Material glowingMark(int r, int g, int b, float alpha) {
    Material m;
    m.ambient = rgba255(r, g, b);
    m.diffuse = rgba255(r, g, b, alpha);
    m.emission = rgba255(r, g, b);
    m.specular = rgba255(r, g, b);
    // Only diffuse carries the given alpha; the other colours keep rgba255's default alpha.
    m.blending = Blending::Transparency;
    return m;
}

Material markerMaterial() {
    return glowingMark(100, 100, 0, 0.5f);
}

// The same yellow as the last-move marker at half its alpha, 0.25 against 0.5.
Material lastMoveFromMaterial() {
    return glowingMark(100, 100, 0, 0.25f);
}

// 王手: a red glow under the king in check.
Material checkMaterial() {
    return glowingMark(220, 30, 20, 0.55f);
}

Material arrowMaterial(const Arrow& arrow) {
    // Takes glowingMark's transparency blending. The arrow's colour then replaces the black in
    // ambient and emission, diffuse gets that colour with the arrow's opacity, and specular stays
    // black so no highlight shows.
    Material m = glowingMark(0, 0, 0, arrow.opacity);
    m.ambient = m.emission = arrow.colour;
    m.diffuse = {arrow.colour.r, arrow.colour.g, arrow.colour.b, arrow.opacity};
    m.specular = rgba255(0, 0, 0);
    return m;
}

// Just above the tops of the pieces at rest (0.05 at the thickest): no piece hides an arrow.
constexpr float ARROW_Y = 0.075f;

// The arrow as two triangles of shaft and one of head, in scene coordinates, facing up. The head
// keeps its size whatever the arrow's length; on a short arrow the shaft gives way to it.
std::shared_ptr<MeshData> arrowMesh(const Arrow& arrow) {
    const double dx = arrow.to.x - arrow.from.x, dz = arrow.to.z - arrow.from.z;
    // With the default thickness 0.07 and a length of 0.7: half = 0.035, headLength = min(0.21,
    // 0.42) = 0.21, headHalf = 0.105. At a length of 0.2 the head is 0.12 long, 60% of the arrow,
    // and the shaft only 0.08.
    const double length = std::hypot(dx, dz);
    auto mesh = std::make_shared<MeshData>();
    mesh->id = nextAssetId();
    mesh->source = "arrow";
    // A zero-length arrow gets an id but no vertices, so it draws nothing.
    if (length < 1e-6) return mesh;
    const double ux = dx / length, uz = dz / length; // along the arrow
    // (sx, sz) is the unit direction turned a quarter turn in the board plane.
    const double sx = -uz, sz = ux;                  // across it
    const double half = arrow.thickness / 2, headLength = std::min(arrow.thickness * 3.0, length * 0.6);
    const double headHalf = arrow.thickness * 1.5;
    const double neckX = arrow.to.x - ux * headLength, neckZ = arrow.to.z - uz * headLength;
    // Each vertex is 8 floats: the position at ARROW_Y, the up normal (0, 1, 0), then two zeros.
    const auto vertex = [&](double x, double z) {
        mesh->vertices.insert(mesh->vertices.end(), {float(x), ARROW_Y, float(z), 0, 1, 0, 0, 0});
    };
    // Vertices 0 to 3 are the shaft's corners, from the tail to the neck where the head starts.
    // Vertices 4 to 6 are the head's two wide corners and its tip.
    vertex(arrow.from.x + sx * half, arrow.from.z + sz * half);
    vertex(arrow.from.x - sx * half, arrow.from.z - sz * half);
    vertex(neckX - sx * half, neckZ - sz * half);
    vertex(neckX + sx * half, neckZ + sz * half);
    vertex(neckX + sx * headHalf, neckZ + sz * headHalf);
    vertex(neckX - sx * headHalf, neckZ - sz * headHalf);
    vertex(arrow.to.x, arrow.to.z);
    mesh->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    return mesh;
}

Material hintMaterial() {
    return glowingMark(0, 60, 140, 0.5f);
}

Material legalMarkMaterial() {
    // Black specular, so the marks show no highlight.
    Material m = glowingMark(40, 140, 60, 0.35f);
    m.specular = rgba255(0, 0, 0);
    return m;
}

Material signMaterial() {
    Material m;
    m.blending = Blending::Transparency;
    // With Replace, the picture's own colours take the place of the lit colour.
    m.texture.mode = TextureMode::Replace;
    m.texture.imageAlpha = tiaTopLeftPointColorTransparent;
    m.texture.minFilter = MinFilter::Linear;
    return m;
}

} // namespace

// komaName(PIECE_OBJECT_COUNT) names the template that the constructor makes.
std::string komaName(int koma) {
    return "GLFKOMA" + std::to_string(koma);
}

Scene::Scene() {
    // Lights 3 and 4 are children of lights 1 and 2 at zero position. Lights 5 and 6 stand alone.
    auto light = [this](const char* name, Vec3f at, SceneObject* parent = nullptr) -> SceneObject& {
        SceneObject& o = add(name, ObjectKind::Light, parent);
        o.setPosition(at);
        return o;
    };
    auto mesh = [this](const char* name, const Material& material) {
        add(name, ObjectKind::Mesh).setMaterial(material);
    };

    SceneObject& light1 = light("GLLightSource1", {-30, 0, 2});
    light("GLLightSource3", {}, &light1);
    SceneObject& light2 = light("GLLightSource2", {30, 0, 2});
    light("GLLightSource4", {}, &light2);
    mesh("GLFBAN", banMaterial());
    mesh("GLFBAN_M", banMMaterial());
    mesh("GLFBAN_A", banAMaterial());
    mesh("GLFDAI1", daiMaterial());
    mesh("GLFDAI2", daiMaterial());
    mesh("GLFYUKA", yukaMaterial());
    mesh("GLFKABE_F", kabeMaterial(0));
    mesh("GLFKABE_R", kabeMaterial(1));
    pivot_ = &add("GLDummyCube2", ObjectKind::Dummy);
    // A child of the pivot, placed 7.1 up and 0.001 along z from it.
    camera_ = &add("GLCamera1", ObjectKind::Camera, pivot_);
    camera_->setPosition({0, 7.1f, 0.001f});
    komaGroup_ = &add("GLDummyCube3", ObjectKind::Dummy);
    // Only the template piece is made here, stored at the last index of komaObjects_. createKoma
    // fills the lower indices.
    SceneObject& koma40 = add(komaName(PIECE_OBJECT_COUNT), ObjectKind::Mesh, komaGroup_);
    koma40.setMaterial(komaMaterial());
    komaObjects_[PIECE_OBJECT_COUNT] = &koma40;
    // GLPlane1 is the last-move marker, placed by placeLastMoveMarker and parked by
    // hideLastMoveMarker.
    plane1_ = &add("GLPlane1", ObjectKind::Plane);
    plane1_->setSize(0.32f, 0.35f);
    plane1_->pointDirectionUp();
    plane1_->setMaterial(markerMaterial());
    // One loop makes both hint planes. Comparing the pointer with &hintFrom_ picks each one's
    // name.
    for (SceneObject** hint : {&hintFrom_, &hintTo_}) {
        *hint = &add(hint == &hintFrom_ ? "HintFrom" : "HintTo", ObjectKind::Plane);
        (*hint)->setSize(0.32f, 0.35f);
        (*hint)->pointDirectionUp();
        (*hint)->setMaterial(hintMaterial());
        // Under the board's first square, out of every view: a plane parked beside the board
        // would show past its edge.
        (*hint)->setPosition({float(-FILE_PITCH), PARKED_Y, float(RANK_PITCH)});
    }
    // The same set-up as the hint planes, parked under the first square until marked.
    const auto mark = [this](const char* name, const Material& material) {
        SceneObject& o = add(name, ObjectKind::Plane);
        o.setSize(0.32f, 0.35f);
        o.pointDirectionUp();
        o.setMaterial(material);
        o.setPosition({float(-FILE_PITCH), PARKED_Y, float(RANK_PITCH)});
        return &o;
    };
    lastMoveFrom_ = mark("LastMoveFrom", lastMoveFromMaterial());
    checkMark_ = mark("CheckMark", checkMaterial());
    // GLPlane2 gets its height only from showSign and hideSign.
    plane2_ = &add("GLPlane2", ObjectKind::Plane);
    plane2_->setSize(1.2f, 0.6f);
    plane2_->pointDirectionUp();
    plane2_->setMaterial(signMaterial());
    light("GLLightSource5", {-2, 0, 32});
    light("GLLightSource6", {-2, 0, -28});
}

SceneObject& Scene::add(std::string name, ObjectKind kind, SceneObject* parent) {
    // Each object is held by unique_ptr, so its address stays fixed while objects_ grows. Every
    // pointer kept in the members relies on this. Objects added after construction, such as arrows
    // and legal marks, come last in the order.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), kind, parent));
    return *objects_.back();
}

SceneObject* Scene::find(std::string_view name) {
    // A linear search in which the first match wins; returns null when no object has the name.
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

SceneObject& Scene::object(std::string_view name) {
    // For names known to exist; find is the variant that can report none.
    SceneObject* o = find(name);
    assert(o && "no scene object of that name");
    return *o;
}

const SceneObject& Scene::object(std::string_view name) const {
    return const_cast<Scene*>(this)->object(name);
}

std::vector<const SceneObject*> Scene::lights() const {
    // Lights in scene order, children included: six in the constructed scene.
    std::vector<const SceneObject*> result;
    for (const auto& o : objects_)
        if (o->kind() == ObjectKind::Light) result.push_back(o.get());
    return result;
}

SceneObject& Scene::createKoma(int n) {
    // Only indexes 1 to PIECE_OBJECT_COUNT - 1 are allowed, each one once; the template holds the
    // last index.
    assert(n >= 1 && n < PIECE_OBJECT_COUNT && !komaObjects_[n]);
    // After the last of GLDummyCube3's children.
    auto last = std::find_if(objects_.rbegin(), objects_.rend(),
                             [this](const auto& o) { return o->parent() == komaGroup_; });
    auto piece = std::make_unique<SceneObject>(*this, komaName(n), ObjectKind::Mesh, komaGroup_);
    SceneObject& result = **objects_.insert(last.base(), std::move(piece));
    komaObjects_[n] = &result;
    // Listeners hear a Resources change because a new object now exists.
    notify(SceneChange::Resources);
    return result;
}

SceneObject& Scene::koma(int n) {
    assert(n >= 1 && n <= PIECE_OBJECT_COUNT && komaObjects_[n]);
    return *komaObjects_[n];
}

const SceneObject& Scene::koma(int n) const {
    return const_cast<Scene*>(this)->koma(n);
}

void Scene::poseUpright(int n, int side) {
    SceneObject& o = koma(n);
    // Gote's pieces roll 180 degrees. Turn 0 shows the unpromoted face, and the pitch leans the
    // piece back by REST_PITCH.
    o.setRollAngle(side == GOTE ? 180 : 0);
    o.setTurnAngle(0);
    o.setPitchAngle(REST_PITCH);
}

void Scene::posePromoted(int n) {
    // The roll is left as it was, so the piece keeps pointing at its player. The pitch is negated
    // along with the 180 turn.
    SceneObject& o = koma(n);
    o.setTurnAngle(180);
    o.setPitchAngle(-REST_PITCH);
}

double Scene::pitch(int n) const {
    return koma(n).pitchAngle();
}

void Scene::setPitch(int n, double degrees) {
    koma(n).setPitchAngle(float(degrees));
}

Vec3 Scene::position(int n) const {
    // Converts between the objects' float positions and the Vec3 that PieceScene uses.
    const Vec3f p = koma(n).position();
    return {p.x, p.y, p.z};
}

void Scene::setPosition(int n, Vec3 p) {
    koma(n).setPosition({float(p.x), float(p.y), float(p.z)});
}

void Scene::placeLastMoveMarker(Vec3 p) {
    plane1_->setPosition({float(p.x), float(p.y), float(p.z)});
}

void Scene::hideLastMoveMarker() {
    // Parks the from-square and check marks as well.
    plane1_->setY(PARKED_Y);
    markLastMoveFrom(std::nullopt);
    markCheck(std::nullopt);
}

namespace {

void markOrPark(SceneObject& mark, std::optional<Vec3> at) {
    // Marks sit at MARKER_LIFT whatever the given y. Parking checks the height first, so an
    // already parked mark is not set again.
    if (at)
        mark.setPosition({float(at->x), float(PieceScene::MARKER_LIFT), float(at->z)});
    else if (mark.position().y != PARKED_Y)
        mark.setY(PARKED_Y);
}

} // namespace

void Scene::markLastMoveFrom(std::optional<Vec3> square) {
    markOrPark(*lastMoveFrom_, square);
}

void Scene::markCheck(std::optional<Vec3> king) {
    markOrPark(*checkMark_, king);
}

void Scene::setArrows(const std::vector<Arrow>& arrows) {
    // Arrow objects are only ever added, named Arrow1, Arrow2, and so on. Showing three arrows and
    // then one leaves Arrow2 and Arrow3 without meshes. A later call with two arrows gives Arrow2
    // a new mesh.
    while (arrows_.size() < arrows.size())
        arrows_.push_back(&add("Arrow" + std::to_string(arrows_.size() + 1), ObjectKind::Mesh));
    for (size_t i = 0; i < arrows_.size(); ++i) {
        if (i < arrows.size()) {
            // Every shown arrow gets a new material and mesh on every call.
            arrows_[i]->setMaterial(arrowMaterial(arrows[i]));
            arrows_[i]->setMesh(arrowMesh(arrows[i]));
        } else if (arrows_[i]->mesh()) {
            arrows_[i]->setMesh(nullptr);
        }
    }
}

void Scene::showHint(Vec3 from, Vec3 to) {
    // Unlike the marks placed by markOrPark, the hint planes keep the given y and rise MARKER_LIFT
    // above it.
    const float lift = float(PieceScene::MARKER_LIFT);
    hintFrom_->setPosition({float(from.x), float(from.y) + lift, float(from.z)});
    hintTo_->setPosition({float(to.x), float(to.y) + lift, float(to.z)});
}

void Scene::hideHint() {
    hintFrom_->setY(PARKED_Y);
    hintTo_->setY(PARKED_Y);
}

void Scene::showLegalMarks(const std::vector<Vec3>& centres) {
    // Parks every mark first, so marks beyond centres.size() stay parked. The pool then grows,
    // named LegalMark1 upward, to the count needed, and the first marks are placed.
    hideLegalMarks();
    while (legalMarks_.size() < centres.size()) {
        SceneObject& mark = add("LegalMark" + std::to_string(legalMarks_.size() + 1), ObjectKind::Plane);
        mark.setSize(0.30f, 0.34f);
        mark.pointDirectionUp();
        mark.setMaterial(legalMarkMaterial());
        legalMarks_.push_back(&mark);
    }
    const float lift = float(PieceScene::MARKER_LIFT);
    for (size_t i = 0; i < centres.size(); ++i)
        legalMarks_[i]->setPosition({float(centres[i].x), float(centres[i].y) + lift, float(centres[i].z)});
}

void Scene::hideLegalMarks() {
    for (SceneObject* mark : legalMarks_)
        if (mark->position().y != PARKED_Y) mark->setY(PARKED_Y);
}

void Scene::showSign(std::shared_ptr<const Picture> picture, float width, float height) {
    plane2_->setSize(width, height);
    // The pitch is zeroed before the roll is set, then set to the pivot's pitch. The roll copies
    // the pivot's turn, so the plane follows the camera rig's angles.
    plane2_->setPitchAngle(0);
    plane2_->setRollAngle(pivot_->turnAngle());
    plane2_->setPitchAngle(pivot_->pitchAngle());
    plane2_->setPicture(std::move(picture));
    plane2_->setY(SIGN_Y);
}

void Scene::hideSign() {
    plane2_->setY(PARKED_Y);
}

int Scene::addListener(std::function<void(SceneChange)> listener) {
    // Tokens start at 1 and only rise, so a removed token is not handed out again.
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void Scene::removeListener(int token) {
    listeners_.erase(token);
}

void Scene::notify(SceneChange change) {
    // A std::map calls the listeners in token order, oldest first.
    for (auto& [token, listener] : listeners_) listener(change);
}

} // namespace kesuramo
