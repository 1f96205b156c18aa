#pragma once
// One object of the 3-D scene as plain state: where it stands, how it is turned, how it looks.
// Every change tells the scene, so the view knows when to draw again.

#include "view/Geometry.h"
#include "view/Material.h"

#include <memory>
#include <string>

namespace kesuramo {

class Scene;

enum class ObjectKind { Light, Mesh, Dummy, Camera, Plane };

// What a change asks of the view: a new picture, or new GPU data first.
enum class SceneChange { Picture, Resources };

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name, ObjectKind kind, SceneObject* parent);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    ObjectKind kind() const { return kind_; }
    SceneObject* parent() const { return parent_; }

    Vec3f position() const { return position_; }
    void setPosition(Vec3f p);
    void setX(float x) { setPosition({x, position_.y, position_.z}); }
    void setY(float y) { setPosition({position_.x, y, position_.z}); }
    void setZ(float z) { setPosition({position_.x, position_.y, z}); }

    // Angles in degrees, each kept in -180..180. The orientation follows from them in a fixed
    // order (roll about the direction axis, turn about the up axis, pitch about the right axis),
    // so the result never depends on the order in which they were set.
    float pitchAngle() const { return pitch_; }
    float turnAngle() const { return turn_; }
    float rollAngle() const { return roll_; }
    void setPitchAngle(float degrees);
    void setTurnAngle(float degrees);
    void setRollAngle(float degrees);

    // Direction (0, 1, 0) with up (0, 0, -1): the model's own z axis points straight up, and a
    // model point (x, y, z) lands at offset (x, z, -y) once scaled.
    void pointDirectionUp();

    Vec3f scale() const { return scale_; }
    void setScale(Vec3f s);

    // A plane's size along its own x (width) and y (height) axes.
    float width() const { return width_; }
    float height() const { return height_; }
    void setSize(float width, float height);

    const Material& material() const { return material_; }
    void setMaterial(const Material& material);
    void setImageAlpha(TextureImageAlpha mode);
    // Null clears the picture.
    void setPicture(std::shared_ptr<const Picture> picture);

    const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const MeshData> mesh);

    // Counts the object's changes, so a renderer can tell what moved since it last drew.
    uint64_t revision() const { return revision_; }

    Basis orientation() const;
    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3d absolutePosition() const;

  private:
    void changed(SceneChange change);

    Scene& scene_;
    std::string name_;
    ObjectKind kind_;
    SceneObject* parent_;
    Vec3f position_;
    float pitch_ = 0, turn_ = 0, roll_ = 0;
    Basis base_;
    Vec3f scale_{1, 1, 1};
    float width_ = 1, height_ = 1;
    Material material_;
    std::shared_ptr<const MeshData> mesh_;
    uint64_t revision_ = 0;
};

} // namespace kesuramo
