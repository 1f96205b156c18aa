/*
 * Keeps an object's placement, look and mesh, and reports every edit to its scene as either a new
 * picture or new GPU data. Each setter stores its value and then calls changed, which raises the
 * revision and notifies the scene. Orientation, local and world matrices are not stored: they are
 * computed on each call from the base basis, the three angles, scale, position and the parent
 * chain.
 */
#include "view/SceneObject.h"

#include "view/Scene.h"

namespace kesuramo {

SceneObject::SceneObject(Scene& scene, std::string name, ObjectKind kind, SceneObject* parent)
    : scene_(scene), name_(std::move(name)), kind_(kind), parent_(parent) {}

// Every setter ends here. The revision rises before the scene hears of the change, so a listener
// reading revision() during notify already sees the new count.
void SceneObject::changed(SceneChange change) {
    ++revision_;
    scene_.notify(change);
}

void SceneObject::setPosition(Vec3f p) {
    // Only the position is compared before storing. Setting an equal position is not a change,
    // while the other setters count a change even for an unchanged value.
    if (p == position_) return;
    position_ = p;
    changed(SceneChange::Picture);
}

void SceneObject::setPitchAngle(float degrees) {
    pitch_ = normalizeDegrees(degrees);
    changed(SceneChange::Picture);
}

void SceneObject::setTurnAngle(float degrees) {
    turn_ = normalizeDegrees(degrees);
    changed(SceneChange::Picture);
}

void SceneObject::setRollAngle(float degrees) {
    roll_ = normalizeDegrees(degrees);
    changed(SceneChange::Picture);
}

void SceneObject::pointDirectionUp() {
    base_ = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    changed(SceneChange::Picture);
}

void SceneObject::setScale(Vec3f s) {
    scale_ = s;
    changed(SceneChange::Picture);
}

void SceneObject::setSize(float width, float height) {
    width_ = width;
    height_ = height;
    changed(SceneChange::Picture);
}

void SceneObject::setMaterial(const Material& material) {
    material_ = material;
    // Material, texture and mesh edits need GPU data made first, so they report Resources rather
    // than Picture.
    changed(SceneChange::Resources);
}

void SceneObject::setImageAlpha(TextureImageAlpha mode) {
    material_.texture.imageAlpha = mode;
    changed(SceneChange::Resources);
}

void SceneObject::setPicture(std::shared_ptr<const Picture> picture) {
    material_.texture.picture = std::move(picture);
    changed(SceneChange::Resources);
}

void SceneObject::setMesh(std::shared_ptr<const MeshData> mesh) {
    mesh_ = std::move(mesh);
    changed(SceneChange::Resources);
}

// The object's right axis is direction × up, which is minus its own x axis: a positive pitch
// step turns it the other way round its x axis.
Basis SceneObject::orientation() const {
    return base_.then(rotationZ(roll_)).then(rotationY(turn_)).then(rotationX(-pitch_));
}

Mat4 SceneObject::localMatrix() const {
    return Mat4::frame(orientation(), toVec3d(scale_), toVec3d(position_));
}

Mat4 SceneObject::worldMatrix() const {
    // The parent's matrix goes on the left, so the child's local frame is placed inside its
    // parent's; each call walks the whole parent chain up to its root.
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3d SceneObject::absolutePosition() const {
    const Mat4 m = worldMatrix();
    // The world matrix's translation column is where the object's local origin lands.
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

} // namespace kesuramo
