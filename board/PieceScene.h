#pragma once
// What the board model needs of the 3-D scene: where the 40 piece objects stand, which way they
// face, and the last-move marker. The view implements it on its scene objects; the tests and the
// tools use ScenePoses, which keeps the same state without any graphics.

#include "board/BoardGeometry.h"
#include "board/PieceObjects.h"

#include <optional>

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
    // Pieces by their object number, 1..PIECE_OBJECT_COUNT.
    // pitch 0, roll 0 (sente) or 180 (gote), turn 0, pitch 5: upright, unpromoted face up.
    virtual void poseUpright(int object, int side) = 0;
    // pitch 0, turn 180, pitch -5: the promoted face shows.
    virtual void posePromoted(int object) = 0;
    virtual double pitch(int object) const = 0;
    virtual void setPitch(int object, double degrees) = 0;
    virtual Vec3 position(int object) const = 0;
    virtual void setPosition(int object, Vec3 p) = 0;
    // GLPlane1, the last-move marker; y -1 hides it under the board.
    virtual void placeLastMoveMarker(Vec3 p) = 0;
    virtual void hideLastMoveMarker() = 0;
    // The square the last move came from (none for a drop), and the king the last move checks
    // (none when it checks none); hideLastMoveMarker hides them too.
    virtual void markLastMoveFrom(std::optional<Vec3> /*square*/) {}
    virtual void markCheck(std::optional<Vec3> /*king*/) {}

    static constexpr double MARKER_LIFT = 0.0011; // just above the surface, under the piece
    void showLastMoveMarker(Square square);
};

// Scene centre of board square (file, rank) on the surface y = 0.
constexpr Vec3 squareCentre(int file, int rank) {
    return {-FILE_PITCH * file, 0.0, RANK_PITCH * rank};
}
constexpr Vec3 squareCentre(Square square) {
    return squareCentre(square.file, square.rank);
}

inline void PieceScene::showLastMoveMarker(Square square) {
    Vec3 p = squareCentre(square);
    p.y = MARKER_LIFT;
    placeLastMoveMarker(p);
}

class ScenePoses : public PieceScene {
  public:
    PiecePose poses[PIECE_OBJECT_COUNT + 1];
    Vec3 lastMoveMarker{0, -1, 0};
    std::optional<Vec3> lastMoveFrom, check;

    void poseUpright(int n, int side) override {
        poses[n].facing = side;
        poses[n].faceDown = false;
        poses[n].pitch = REST_PITCH;
    }
    void posePromoted(int n) override {
        poses[n].faceDown = true;
        poses[n].pitch = -REST_PITCH;
    }
    double pitch(int n) const override { return poses[n].pitch; }
    void setPitch(int n, double degrees) override { poses[n].pitch = degrees; }
    Vec3 position(int n) const override { return poses[n].position; }
    void setPosition(int n, Vec3 p) override { poses[n].position = p; }
    void placeLastMoveMarker(Vec3 p) override { lastMoveMarker = p; }
    void hideLastMoveMarker() override {
        lastMoveMarker.y = -1;
        lastMoveFrom = check = std::nullopt;
    }
    void markLastMoveFrom(std::optional<Vec3> square) override { lastMoveFrom = square; }
    void markCheck(std::optional<Vec3> king) override { check = king; }
};

} // namespace kesuramo
