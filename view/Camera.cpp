#include "view/Camera.h"

#include <algorithm>

namespace kesuramo {
namespace {

constexpr Vec3d WORLD_UP{0, 1, 0};
constexpr float TILT_SNAP = -0.1f;

} // namespace

CameraView cameraView(const Scene& scene, double width, double height) {
    CameraView view;
    view.eye = scene.camera().absolutePosition();
    const Vec3d target = scene.pivot().absolutePosition();
    view.back = normalized(view.eye - target);
    Vec3d right = cross(WORLD_UP, view.back);
    // Straight above or below the pivot the world's up says nothing; the pivot's own axes do.
    if (length(right) < 1e-12) right = scene.pivot().orientation().x;
    view.right = normalized(right);
    view.up = cross(view.back, view.right);
    view.width = width;
    view.height = height;
    return view;
}

// The near plane sits where the view's larger side spans as many units as it has pixels
// divided by the focal length in pixels.
double CameraView::nearPlane() const {
    return FOCAL_PIXELS / std::max(width, height);
}

Mat4 CameraView::viewMatrix() const {
    Mat4 m;
    const Vec3d rows[3] = {right, up, back};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = rows[r].x;
        m.at(r, 1) = rows[r].y;
        m.at(r, 2) = rows[r].z;
        m.at(r, 3) = -dot(rows[r], eye);
    }
    return m;
}

Mat4 CameraView::projectionMatrix() const {
    const double n = nearPlane(), f = n + DEPTH_OF_VIEW;
    const double r = n * width / (2 * FOCAL_PIXELS), t = n * height / (2 * FOCAL_PIXELS);
    Mat4 m;
    m.at(0, 0) = n / r;
    m.at(1, 1) = n / t;
    m.at(2, 2) = -(f + n) / (f - n);
    m.at(2, 3) = -2 * f * n / (f - n);
    m.at(3, 2) = -1;
    m.at(3, 3) = 0;
    return m;
}

std::optional<PixelPoint> CameraView::pixelOf(Vec3d world) const {
    const Vec3d d = world - eye;
    const double depth = -dot(d, back);
    if (depth <= 0) return std::nullopt;
    return PixelPoint{width / 2 + FOCAL_PIXELS * dot(d, right) / depth,
                      height / 2 - FOCAL_PIXELS * dot(d, up) / depth};
}

Ray CameraView::rayThrough(PixelPoint position) const {
    const double sx = (position.x + 0.5 - width / 2) / FOCAL_PIXELS;
    const double sy = (height / 2 - position.y - 0.5) / FOCAL_PIXELS;
    return {eye, normalized(right * sx + up * sy - back)};
}

std::optional<Vec3d> pickPoint(const CameraView& view, PixelPoint mouse) {
    const Ray ray = view.rayThrough(mouse);
    if (ray.direction.y == 0) return std::nullopt;
    const double t = -ray.origin.y / ray.direction.y;
    if (t < 0) return std::nullopt;
    return ray.origin + ray.direction * t;
}

void CameraRig::setPivotX(double x) {
    scene_.pivot().setX(float(x));
}
void CameraRig::setPivotZ(double z) {
    scene_.pivot().setZ(float(z));
}
void CameraRig::setDistance(double d) {
    scene_.camera().setY(float(d));
}
void CameraRig::setTilt(double degrees) {
    scene_.pivot().setPitchAngle(float(degrees));
}

void CameraRig::setTurn(double degrees) {
    scene_.pivot().setTurnAngle(float(degrees));
}

void CameraRig::setPose(const CameraPose& pose) {
    setPivotX(pose.pivotX);
    setPivotZ(pose.pivotZ);
    setDistance(pose.distance);
    setTilt(pose.tilt);
    setTurn(pose.turn);
}

void CameraRig::movePivotX(double step) {
    setPivotX(pivotX() + (turn() == 0 ? step : -step));
}
void CameraRig::movePivotZ(double step) {
    setPivotZ(pivotZ() + (turn() == 0 ? step : -step));
}

void CameraRig::tiltUp(std::initializer_list<double> steps) {
    if (tilt() < TILT_SNAP)
        for (double step : steps) setTilt(tilt() + step);
    if (!(tilt() < TILT_SNAP)) setTilt(0);
}

void CameraRig::tiltDown(std::initializer_list<double> steps) {
    for (double step : steps) setTilt(tilt() - step);
}

void CameraRig::reset() {
    setTilt(0);
    setPivotX(BAN_CENTRE_X);
    setPivotZ(BAN_CENTRE_Z);
    setDistance(START_DISTANCE);
}

void CameraRig::orbit(double turnDegrees, double tiltDegrees) {
    setTurn(turn() + turnDegrees);
    setTilt(std::clamp(double(tilt()) + tiltDegrees, double(LOWEST_TILT), 0.0));
}

void CameraRig::zoom(double factor) {
    setDistance(std::clamp(double(distance()) * factor, double(NEAREST), double(FARTHEST)));
}

void CameraRig::pan(const CameraView& view, double dxPixels, double dyPixels) {
    // The screen's right and up laid flat on the board; up is level when the camera looks
    // straight down and leans forward when it is tilted, so it always has a direction there.
    const Vec3d right = normalized(Vec3d{view.right.x, 0, view.right.z});
    const Vec3d forward = normalized(Vec3d{view.up.x, 0, view.up.z});
    // At the pivot's depth one pixel spans distance / focal length.
    const double unit = distance() / FOCAL_PIXELS;
    const Vec3d shift = (right * -dxPixels + forward * dyPixels) * unit;
    setPivotX(std::clamp(pivotX() + shift.x, BAN_CENTRE_X - double(PIVOT_REACH),
                         BAN_CENTRE_X + double(PIVOT_REACH)));
    setPivotZ(std::clamp(pivotZ() + shift.z, BAN_CENTRE_Z - double(PIVOT_REACH),
                         BAN_CENTRE_Z + double(PIVOT_REACH)));
}

void CameraGlide::start(const CameraPose& from, const CameraPose& to) {
    from_ = from;
    to_ = to;
    turnBy_ = normalizeDegrees(to.turn - from.turn);
    running_ = true;
}

CameraPose CameraGlide::at(double elapsedMs) {
    const double t = std::clamp(elapsedMs / DURATION_MS, 0.0, 1.0);
    if (t >= 1) {
        running_ = false;
        return to_;
    }
    const float eased = float(t * t * (3 - 2 * t));
    const auto mix = [eased](float a, float b) { return a + (b - a) * eased; };
    return {mix(from_.pivotX, to_.pivotX), mix(from_.pivotZ, to_.pivotZ), mix(from_.distance, to_.distance),
            mix(from_.tilt, to_.tilt), normalizeDegrees(from_.turn + turnBy_ * eased)};
}

void CameraRig::turnToSide(int side) {
    SceneObject& pivot = scene_.pivot();
    if (side == SENTE)
        pivot.setTurnAngle(0);
    else if (pivot.turnAngle() != -180)
        pivot.setTurnAngle(pivot.turnAngle() - 180);
}

} // namespace kesuramo
