#pragma once
// The scene of the main window as plain state, without any graphics: the lights, the board
// meshes, stands, floor and walls, the camera rig, the 40 pieces and the two planes, each under
// its own name. The game poses pieces through PieceScene; the view draws whatever is here and is
// told of every change, so it draws only when something changed.

#include "board/PieceScene.h"
#include "view/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace kesuramo {

// An arrow for a move, lying over the board above the pieces: from a square's centre or a stand
// piece to a square's centre (points of the board plane, y ignored), so it turns with the camera
// and no piece hides it. The hint shows its move with one; analysis shows several.
struct Arrow {
    Vec3 from, to;
    float thickness = 0.07f; // the shaft's width in scene units; a square is 0.35 wide
    Rgba colour = rgba255(0, 90, 200);
    float opacity = 0.75f;
};

// Every light of the scene is an omnidirectional point light of these colours, without falloff.
struct LightColours {
    Rgba ambient = rgba255(0, 0, 0);
    Rgba diffuse = rgba255(255, 255, 255);
    Rgba specular = rgba255(0, 0, 0);
};

// The board centre: board meshes, floor, walls, camera pivot and message plane stand on it.
constexpr float BAN_CENTRE_X = -1.75f;
constexpr float BAN_CENTRE_Z = 1.89f;
// Where an object waits unseen, under the board.
constexpr float PARKED_Y = -1.0f;
// The message plane while it shows a picture.
constexpr float SIGN_Y = 0.3f;

class Scene : public PieceScene {
  public:
    static constexpr LightColours LIGHT_COLOURS{};
    static constexpr Rgba AMBIENT = rgba255(0, 0, 0);
    static constexpr Rgba BACKGROUND = rgba255(0, 0, 0);

    // The scene as the window holds it before start-up: every named object with its designed
    // values, and of the pieces only GLFKOMA40, the template of all pieces.
    Scene();

    SceneObject& object(std::string_view name);
    const SceneObject& object(std::string_view name) const;
    SceneObject* find(std::string_view name);
    // In the order the scene holds them, which is the order they are drawn in.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<const SceneObject*> lights() const;

    // Appends the mesh "GLFKOMA" + n as the last child of GLDummyCube3.
    SceneObject& createKoma(int n);
    // Piece n's object; it must exist.
    SceneObject& koma(int n);
    const SceneObject& koma(int n) const;

    SceneObject& pivot() { return *pivot_; } // GLDummyCube2
    const SceneObject& pivot() const { return *pivot_; }
    SceneObject& camera() { return *camera_; } // GLCamera1
    const SceneObject& camera() const { return *camera_; }

    // PieceScene: a piece's pose is its roll (which player it points at), its turn (180 shows
    // the promoted face) and its pitch (its lean back).
    void poseUpright(int koma, int side) override;
    void posePromoted(int koma) override;
    double pitch(int koma) const override;
    void setPitch(int koma, double degrees) override;
    Vec3 position(int koma) const override;
    void setPosition(int koma, Vec3 p) override;
    void placeLastMoveMarker(Vec3 p) override;
    void hideLastMoveMarker() override;
    void markLastMoveFrom(std::optional<Vec3> square) override;
    void markCheck(std::optional<Vec3> king) override;

    // Shows exactly these arrows, in this order, over what was shown before; none hides them all.
    void setArrows(const std::vector<Arrow>& arrows);

    // ヒント: two markers, on the square (or stand piece) a suggested move starts from and on its
    // destination, in a colour of their own; hideHint parks them again.
    void showHint(Vec3 from, Vec3 to);
    void hideHint();

    // The squares the held piece may go to: a pale green mark on each, made when first needed and
    // parked again by hideLegalMarks.
    void showLegalMarks(const std::vector<Vec3>& centres);
    void hideLegalMarks();

    // The message plane GLPlane2: sized, turned to face the camera, given the picture and
    // raised above the board; hideSign parks it again.
    void showSign(std::shared_ptr<const Picture> picture, float width, float height);
    void hideSign();

    // Told of every change; the token removes the listener again.
    int addListener(std::function<void(SceneChange)> listener);
    void removeListener(int token);
    void notify(SceneChange change);

  private:
    SceneObject& add(std::string name, ObjectKind kind, SceneObject* parent = nullptr);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    SceneObject* pivot_ = nullptr;
    SceneObject* camera_ = nullptr;
    SceneObject* komaGroup_ = nullptr;
    SceneObject* plane1_ = nullptr;
    SceneObject* plane2_ = nullptr;
    SceneObject* lastMoveFrom_ = nullptr;
    SceneObject* checkMark_ = nullptr;
    std::vector<SceneObject*> arrows_;
    SceneObject* hintFrom_ = nullptr;
    SceneObject* hintTo_ = nullptr;
    std::vector<SceneObject*> legalMarks_;
    SceneObject* komaObjects_[PIECE_OBJECT_COUNT + 1] = {};
    std::map<int, std::function<void(SceneChange)>> listeners_;
    int nextListener_ = 1;
};

// "GLFKOMA" + n.
std::string komaName(int koma);

} // namespace kesuramo
