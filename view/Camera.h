#pragma once
// The camera rig and what the camera sees. The pivot GLDummyCube2 slides over the board plane,
// tilts (its pitch) and turns (its turn, 0 for sente's view, -180 for gote's); the camera
// GLCamera1 hangs at (0, distance, 0.001) in the pivot's frame and looks at the pivot with the
// world's up as its up hint. With the tilt at 0 that small offset decides the picture: sente's
// view has rank 1 at the top and file 1 on the right, gote's view the reverse.

#include "view/Scene.h"

#include <initializer_list>
#include <optional>

namespace kesuramo {

// Focal length 150 at 96 dpi, in pixels (150 · 2 · 96 / 25.4, about 1133.9), the same for every
// window size: a larger window shows more of the scene rather than a larger picture. At the
// window's design size the whole board and both stands are in view.
constexpr double FOCAL_PIXELS = 150.0 * 2 * 96 / 25.4;
constexpr double DEPTH_OF_VIEW = 200;

constexpr float START_DISTANCE = 7.1f;

struct PixelPoint {
    double x = 0, y = 0; // from the view's left and top edges
};

struct Ray {
    Vec3d origin, direction;
};

// The camera's place and axes for one frame, and the view's size in pixels.
struct CameraView {
    Vec3d eye;
    Vec3d right, up, back; // screen right, screen up, and opposite the line of sight
    double width = 1, height = 1;

    double nearPlane() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // The pixel a world point shows at; none for a point behind the camera.
    std::optional<PixelPoint> pixelOf(Vec3d world) const;
    // The view ray through a position in the view (pixel centres at half pixels).
    Ray rayThrough(PixelPoint position) const;
};

CameraView cameraView(const Scene& scene, double width, double height);

// The pick point: where the view ray through a position in the view meets the board plane y = 0
// in front of the camera; none when the ray never gets there.
std::optional<Vec3d> pickPoint(const CameraView& view, PixelPoint mouse);

// What the mouse points at as a point of the board plane: the place of the piece whose top or side
// shows under it (on the board or a stand), else the pick point. From a low camera a piece's face
// covers the squares behind it; this picks the piece the player sees. Pieces in the air (held or
// gliding) and parked ones are looked through.
std::optional<Vec3d> pickSurface(const Scene& scene, const CameraView& view, PixelPoint mouse);

// Where the camera stands: the pivot over the board plane, the camera's distance from it, the
// pivot's tilt (0 straight down, toward -90 level with the board) and its turn (0 sente's view,
// -180 gote's).
struct CameraPose {
    float pivotX = 0, pivotZ = 0, distance = START_DISTANCE, tilt = 0, turn = 0;
    bool operator==(const CameraPose&) const = default;
};

// The camera controls of the environment window, acting on the scene's pivot and camera.
// Every value is single precision, as the scene keeps it.
class CameraRig {
  public:
    explicit CameraRig(Scene& scene) : scene_(scene) {}

    CameraPose pose() const { return {pivotX(), pivotZ(), distance(), tilt(), turn()}; }
    void setPose(const CameraPose& pose);

    float pivotX() const { return scene_.pivot().position().x; }
    float pivotZ() const { return scene_.pivot().position().z; }
    float distance() const { return scene_.camera().position().y; }
    float tilt() const { return scene_.pivot().pitchAngle(); }
    float turn() const { return scene_.pivot().turnAngle(); }
    void setPivotX(double x);
    void setPivotZ(double z);
    void setDistance(double d);
    void setTilt(double degrees);
    void setTurn(double degrees);

    // The pad: steps with the signs as labelled in sente's view; at any other turn each step
    // reverses, so the pad keeps its sense on screen.
    void movePivotX(double step);
    void movePivotZ(double step);
    void moveDistance(double step) { setDistance(distance() + step); }
    // Up: only from below -0.1, step by step; then a tilt not below -0.1 snaps to 0, so these
    // buttons never leave the tilt above 0.
    void tiltUp(std::initializer_list<double> steps);
    // Down: no bound of its own; past -180 the angle reads positive.
    void tiltDown(std::initializer_list<double> steps);
    // Reset: tilt 0, pivot on the board centre, start distance; the turn stays.
    void reset();

    // The mouse and the keys. Each keeps the camera within the limits below: above the board and
    // the floor, inside the room, the pivot over the board or near it.
    static constexpr float LOWEST_TILT = -80; // 10 degrees above the board at the lowest
    static constexpr float NEAREST = 2.5f, FARTHEST = 12.0f;
    static constexpr float PIVOT_REACH = 2.5f; // from the board centre, along x and z
    // Turns about the vertical through the pivot and tilts toward or away from the board.
    void orbit(double turnDegrees, double tiltDegrees);
    // Comes closer (factor below 1) or goes back.
    void zoom(double factor);
    // Slides the pivot over the board so that the board follows the mouse: a drag of (dx, dy)
    // pixels on the screen moves the point under the pivot by as much, seen from `view`.
    void pan(const CameraView& view, double dxPixels, double dyPixels);
    // Sente's view turns to 0; gote's to -180 (staying there when already there).
    void turnToSide(int side);

  private:
    Scene& scene_;
};

// The camera's glide from one pose to another, eased in and out; the turn goes the short way round.
// Time is given by the caller, so a test drives it without waiting.
class CameraGlide {
  public:
    static constexpr double DURATION_MS = 400;

    void start(const CameraPose& from, const CameraPose& to);
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // The pose `elapsedMs` after the start; at the end the target, and the glide is over.
    CameraPose at(double elapsedMs);

  private:
    CameraPose from_, to_;
    float turnBy_ = 0;
    bool running_ = false;
};

} // namespace kesuramo
