#pragma once
// What the game needs of the 3-D scene: where the 40 piece objects stand, which way they face,
// and the last-move marker. The view implements it on its scene objects; the rule code and its
// tests use ScenePoses, which keeps the same state without any graphics.

#include "board/BoardGeometry.h"
#include "game/GameState.h"

namespace kesuramo {

struct Vec3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

// A piece's visible pose as explicit state: which player it points at, whether its promoted face
// shows, and its lean back (5 degrees at rest, 35 while lifted).
struct PiecePose {
    int facing = SENTE;
    bool faceDown = false;
    double pitch = 5;
    Vec3 position{-FILE_PITCH, -1.0, RANK_PITCH}; // parked under the board
    bool operator==(const PiecePose&) const = default;
};

constexpr double REST_PITCH = 5;

class PieceScene {
  public:
    virtual ~PieceScene() = default;
    // pitch 0, roll 0 (sente) or 180 (gote), turn 0, pitch 5: upright, unpromoted face up.
    virtual void poseUpright(int koma, int side) = 0;
    // pitch 0, turn 180, pitch -5: the promoted face shows.
    virtual void posePromoted(int koma) = 0;
    virtual double pitch(int koma) const = 0;
    virtual void setPitch(int koma, double degrees) = 0;
    virtual Vec3 position(int koma) const = 0;
    virtual void setPosition(int koma, Vec3 p) = 0;
    // GLPlane1, the last-move marker; y -1 hides it under the board.
    virtual void placeLastMoveMarker(Vec3 p) = 0;
    virtual void hideLastMoveMarker() = 0;

    static constexpr double MARKER_LIFT = 0.0011; // just above the surface, under the piece
    void showLastMoveMarker(int suji, int dan);
};

// Scene centre of board square (file, rank) on the surface y = 0.
constexpr Vec3 squareCentre(int suji, int dan) {
    return {-FILE_PITCH * suji, 0.0, RANK_PITCH * dan};
}

inline void PieceScene::showLastMoveMarker(int suji, int dan) {
    Vec3 p = squareCentre(suji, dan);
    p.y = MARKER_LIFT;
    placeLastMoveMarker(p);
}

class ScenePoses : public PieceScene {
  public:
    PiecePose koma[KOMA_COUNT + 1];
    Vec3 lastMoveMarker{0, -1, 0};

    void poseUpright(int n, int side) override {
        koma[n].facing = side;
        koma[n].faceDown = false;
        koma[n].pitch = REST_PITCH;
    }
    void posePromoted(int n) override {
        koma[n].faceDown = true;
        koma[n].pitch = -REST_PITCH;
    }
    double pitch(int n) const override { return koma[n].pitch; }
    void setPitch(int n, double degrees) override { koma[n].pitch = degrees; }
    Vec3 position(int n) const override { return koma[n].position; }
    void setPosition(int n, Vec3 p) override { koma[n].position = p; }
    void placeLastMoveMarker(Vec3 p) override { lastMoveMarker = p; }
    void hideLastMoveMarker() override { lastMoveMarker.y = -1; }
};

} // namespace kesuramo
