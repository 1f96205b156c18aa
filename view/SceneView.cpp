#include "view/SceneView.h"

#include "view/Picking.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>

namespace kesuramo {

SceneView::SceneView(Scene& scene, QWidget* parent) : QOpenGLWidget(parent), scene_(scene) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    setFormat(format);
    setMouseTracking(true);
    listener_ = scene_.addListener([this](SceneChange change) { sceneChanged(change); });
}

SceneView::~SceneView() {
    scene_.removeListener(listener_);
    releaseResources();
}

void SceneView::initializeGL() {
    // A new context (the view moved to another window) starts without any of the old resources.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneView::releaseResources,
            Qt::UniqueConnection);
    QString problem;
    if (!renderer_.initialize(&problem)) {
        problem_ = problem;
        emit renderingFailed(problem_);
        return;
    }
    renderer_.syncResources(scene_);
    resourcesDirty_ = false;
}

// The projection follows the view's size in pixels; the framebuffer has the device's pixels.
void SceneView::resizeGL(int width, int height) {
    pixelWidth_ = int(std::max(width, 1) * devicePixelRatioF());
    pixelHeight_ = int(std::max(height, 1) * devicePixelRatioF());
}

void SceneView::paintGL() {
    renderer_.draw(scene_, currentCameraView(), pixelWidth_, pixelHeight_);
}

CameraView SceneView::currentCameraView() const {
    return cameraView(scene_, std::max(width(), 1), std::max(height(), 1));
}

std::optional<Vec3d> SceneView::pick(QPointF mouse) const {
    return pickPoint(currentCameraView(), {mouse.x(), mouse.y()});
}

void SceneView::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->position());
}

void SceneView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->position());
}

void SceneView::sceneChanged(SceneChange change) {
    if (change == SceneChange::Resources) {
        resourcesDirty_ = true;
        // Many changes in one handler (forty pieces at once) make one upload after it.
        if (!syncQueued_) {
            syncQueued_ = true;
            QTimer::singleShot(0, this, &SceneView::syncResources);
        }
    }
    update();
}

void SceneView::syncResources() {
    syncQueued_ = false;
    // Before the view is first shown there is no context; initializeGL catches up then.
    if (!resourcesDirty_ || !renderer_.ready() || !context()) return;
    makeCurrent();
    renderer_.syncResources(scene_);
    doneCurrent();
    resourcesDirty_ = false;
    update();
}

void SceneView::releaseResources() {
    if (!renderer_.ready() || !context()) return;
    makeCurrent();
    renderer_.release();
    doneCurrent();
    resourcesDirty_ = true;
}

void centrePanelOver(QWidget& panel, const QWidget& view) {
    panel.move(panel.x(), view.height() / 2 - panel.height() / 2);
    panel.move(view.width() / 2 - panel.width() / 2, panel.y());
}

} // namespace kesuramo
