#include "view/Camera.h"

#include <algorithm>

namespace kesuramo {
namespace {

constexpr Vec3d WORLD_UP{0, 1, 0};
constexpr float TILT_SNAP = -0.1f;
// A piece at rest lies on the surface (a promoted one a hair above it); one higher is in the air.
constexpr float REST_HEIGHT_LIMIT = 0.2f;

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

namespace {

// The point p carried back through the affine matrix m into the frame it maps from; a direction
// (w = 0) leaves the translation out.
Vec3d intoFrame(const Mat4& m, Vec3d p, double w) {
    const Vec3d q{p.x - w * m.at(0, 3), p.y - w * m.at(1, 3), p.z - w * m.at(2, 3)};
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const double d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const double g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0) return {};
    return {((e * i - f * h) * q.x + (c * h - b * i) * q.y + (b * f - c * e) * q.z) / det,
            ((f * g - d * i) * q.x + (a * i - c * g) * q.y + (c * d - a * f) * q.z) / det,
            ((d * h - e * g) * q.x + (b * g - a * h) * q.y + (a * e - b * d) * q.z) / det};
}

// Where a ray enters a box, as the ray's parameter; none when it misses.
std::optional<double> entersBox(Vec3d origin, Vec3d direction, Vec3d low, Vec3d high) {
    double near = -1e30, far = 1e30;
    const double o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const double lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        double t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    if (near > far || far < 0) return std::nullopt;
    return std::max(near, 0.0);
}

bool boundsOf(const MeshData& mesh, Vec3d& low, Vec3d& high) {
    const auto& v = mesh.vertices;
    if (v.size() < size_t(MeshData::FLOATS_PER_VERTEX)) return false;
    low = high = {v[0], v[1], v[2]};
    for (size_t k = 0; k + 2 < v.size(); k += MeshData::FLOATS_PER_VERTEX) {
        low = {std::min(low.x, double(v[k])), std::min(low.y, double(v[k + 1])),
               std::min(low.z, double(v[k + 2]))};
        high = {std::max(high.x, double(v[k])), std::max(high.y, double(v[k + 1])),
                std::max(high.z, double(v[k + 2]))};
    }
    return true;
}

// Pieces resting on the board or a stand; not those lifted, gliding or parked under the board.
bool restingPiece(const SceneObject& object) {
    if (!object.parent() || object.parent()->name() != "GLDummyCube3") return false;
    const float y = object.position().y;
    return object.mesh() && y > PARKED_Y / 2 && y < REST_HEIGHT_LIMIT;
}

} // namespace

std::optional<Vec3d> pickSurface(const Scene& scene, const CameraView& view, PixelPoint mouse) {
    const Ray ray = view.rayThrough(mouse);
    std::optional<double> nearest;
    Vec3d picked;
    for (const auto& object : scene.objects()) {
        if (!restingPiece(*object)) continue;
        Vec3d low, high;
        if (!boundsOf(*object->mesh(), low, high)) continue;
        const Mat4 world = object->worldMatrix();
        const auto t =
            entersBox(intoFrame(world, ray.origin, 1), intoFrame(world, ray.direction, 0), low, high);
        if (!t || (nearest && *t >= *nearest)) continue;
        nearest = t;
        const Vec3f at = object->position();
        picked = {at.x, 0, at.z};
    }
    const std::optional<Vec3d> plane = pickPoint(view, mouse);
    if (!nearest) return plane;
    // The board plane seen before the piece (the piece stands behind the point) wins.
    if (plane && dot(*plane - ray.origin, ray.direction) < *nearest) return plane;
    return picked;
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
