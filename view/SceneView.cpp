#include "view/SceneView.h"

#include "view/Camera.h"

#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include <malloc.h>

namespace kesuramo {

SceneView::SceneView(Scene& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
    // The picture covers the whole view: nothing needs painting under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    refineTimer_.setSingleShot(true);
    connect(&refineTimer_, &QTimer::timeout, this, [this] {
        if (const QRect refined = refineOneTile(); !refined.isEmpty()) update(toWidget(refined));
    });
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(RELEASE_DELAY_MS);
    connect(&releaseTimer_, &QTimer::timeout, this, &SceneView::releaseTargetsWhenFine);
    listener_ = scene_.addListener([this](SceneChange change) { sceneChanged(change); });
}

// The context is the view's own, so everything made on it goes while the view still exists,
// whatever window it was shown in.
SceneView::~SceneView() {
    scene_.removeListener(listener_);
    if (context_ && context_->makeCurrent(surface_.get())) {
        renderer_.release();
        frame_.release();
        context_->doneCurrent();
    }
}

bool SceneView::makeCurrent() {
    if (context_) return problem_.isEmpty() && context_->makeCurrent(surface_.get());
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(format);
    surface_ = std::make_unique<QOffscreenSurface>(screen());
    surface_->setFormat(format);
    surface_->create();
    if (!context_->create() || !context_->makeCurrent(surface_.get())) {
        fail(tr("OpenGL の描画面を作れません"));
        return false;
    }
    QString problem;
    if (!renderer_.initialize(&problem)) {
        fail(problem);
        return false;
    }
    frame_.initialize();
    return true;
}

void SceneView::fail(const QString& problem) {
    problem_ = problem;
    emit renderingFailed(problem_);
}

QSize SceneView::viewportPixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(std::max(1, int(width() * ratio)), std::max(1, int(height() * ratio)));
}

// A window larger than the screen shows only its part on the screen: the picture never needs to
// be larger.
QSize SceneView::framePixelSize() const {
    QSize size = viewportPixelSize();
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->virtualSize() * shown->devicePixelRatio());
    return size.expandedTo(QSize(1, 1));
}

QRect SceneView::toPixels(const QRect& widgetArea) const {
    const qreal ratio = devicePixelRatioF();
    return QRectF(widgetArea.x() * ratio, widgetArea.y() * ratio, widgetArea.width() * ratio,
                  widgetArea.height() * ratio)
        .toAlignedRect();
}

QRect SceneView::toWidget(const QRect& pixels) const {
    const qreal ratio = devicePixelRatioF();
    return QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio, pixels.height() / ratio)
        .toAlignedRect();
}

CameraView SceneView::currentCameraView() const {
    return cameraView(scene_, std::max(width(), 1), std::max(height(), 1));
}

std::optional<Vec3d> SceneView::pick(QPointF mouse) const {
    return pickSurface(scene_, currentCameraView(), {mouse.x(), mouse.y()});
}

void SceneView::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->position());
}

void SceneView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->position());
}

void SceneView::sceneChanged(SceneChange change) {
    if (change == SceneChange::Resources) resourcesDirty_ = true;
    drawSoon();
}

// Many changes in one handler (forty pieces at once) make one frame after it.
void SceneView::drawSoon() {
    if (drawQueued_ || !isVisible()) return;
    drawQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        drawQueued_ = false;
        const QRect changed = drawPending();
        if (!changed.isEmpty()) update(toWidget(changed));
    });
}

// Draws what changed since the last frame into the frame's image; the pixels drawn anew. A large
// change (a new camera or size) is drawn quickly first and anti-aliased once the picture is still.
QRect SceneView::drawPending() {
    if (!makeCurrent()) return {};
    const QSize size = framePixelSize();
    if (frame_.size() != size) {
        frame_.resize(size);
        kept_ = QRegion();
        renderer_.forgetLastPicture();
    }
    if (resourcesDirty_) {
        renderer_.syncResources(scene_);
        resourcesDirty_ = false;
    }
    const QRect changed =
        renderer_.changedArea(scene_, currentCameraView(), viewportPixelSize()) & QRect(QPoint(0, 0), size);
    // The view's first picture is drawn fine at once: nothing moves yet that a quick frame would
    // follow, and the quick frame would only add its own framebuffers and shaders to the start.
    const bool large =
        picturedBefore_ && changed.width() * changed.height() > size.width() * size.height() / 4;
    picturedBefore_ = picturedBefore_ || !changed.isEmpty();
    if (large) roughArea_ += changed;
    drawArea(changed, large ? OffscreenFrame::Quality::Quick : OffscreenFrame::Quality::Fine);
    // The quiet is counted from the end of the quick frame: counted from its start, a slow quick
    // frame would use it up and a fine tile would come between two moves of the camera.
    if (large) refineTimer_.start(REFINE_DELAY_MS);
    return changed;
}

void SceneView::drawArea(const QRect& area, OffscreenFrame::Quality quality) {
    if (area.isEmpty()) return;
    const CameraView view = currentCameraView();
    const QSize viewport = viewportPixelSize();
    const bool drawn = frame_.draw(area, quality, [&](const QRect& tile, const QRect& part, int shrink) {
        renderer_.drawPart(scene_, view, viewport, tile, part, shrink);
    });
    context_->doneCurrent();
    if (!drawn) fail(tr("OpenGL のフレームバッファを作れません"));
    kept_ += area & QRect(QPoint(0, 0), frame_.size());
    releaseTimer_.start();
}

// Pixels the window asks for that were let go since they were drawn: drawn fine again, the same
// pixels as before, since the tiles lie where they lay.
void SceneView::drawMissing(const QRegion& wanted) {
    const QRegion missing = (wanted & QRect(QPoint(0, 0), frame_.size())) - kept_;
    for (const QRect& area : missing)
        if (makeCurrent()) drawArea(area, OffscreenFrame::Quality::Fine);
}

void SceneView::releaseTargetsWhenFine() {
    if (!roughArea_.isEmpty() || !makeCurrent()) return;
    frame_.releaseTargets();
    frame_.releasePicture();
    kept_ = QRegion();
    context_->doneCurrent();
    // What the drawing freed (the driver's work lists, shader state, decoded pictures) lies in the
    // C library's heap between blocks still in use, which it keeps unless asked to give it back.
    malloc_trim(0);
}

// One tile of the rough pixels at a time, so that a click in between is answered at once.
QRect SceneView::refineOneTile() {
    drawPending();
    if (roughArea_.isEmpty() || !makeCurrent()) return {};
    const QRect first = *roughArea_.begin();
    const QRect cell(first.x() / OffscreenFrame::TILE * OffscreenFrame::TILE,
                     first.y() / OffscreenFrame::TILE * OffscreenFrame::TILE, OffscreenFrame::TILE,
                     OffscreenFrame::TILE);
    const QRect part = first & cell;
    roughArea_ -= part;
    drawArea(part, OffscreenFrame::Quality::Fine);
    if (!roughArea_.isEmpty()) refineTimer_.start(0);
    return part;
}

void SceneView::paintEvent(QPaintEvent* event) {
    const QRect changed = toWidget(drawPending());
    if (!event->rect().contains(changed)) update(changed);
    drawMissing(toPixels(event->rect()));
    QPainter painter(this);
    const QImage& image = frame_.image();
    const QRect shown = event->rect();
    const QRect pictured = toWidget(image.rect()) & shown;
    if (!pictured.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        const QRectF source(pictured.x() * ratio, pictured.y() * ratio, pictured.width() * ratio,
                            pictured.height() * ratio);
        painter.drawImage(QRectF(pictured), image, source);
    }
    // Beyond the largest framebuffer the view is black, like the scene's background.
    for (const QRect& rest : QRegion(shown).subtracted(pictured)) painter.fillRect(rest, Qt::black);
    emit frameShown();
}

QImage SceneView::grabFramebuffer() {
    drawPending();
    while (!roughArea_.isEmpty() && problem_.isEmpty()) refineOneTile();
    drawMissing(QRect(QPoint(0, 0), frame_.size()));
    QImage image = frame_.image().copy();
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

QImage SceneView::picture(int scale) {
    if (scale <= 1) return grabFramebuffer();
    drawPending();
    if (!makeCurrent()) return {};
    const QSize pixels = viewportPixelSize() * scale;
    const CameraView view = currentCameraView();
    OffscreenFrame frame;
    frame.initialize();
    frame.resize(pixels);
    const bool drawn = frame.draw(QRect(QPoint(0, 0), pixels), OffscreenFrame::Quality::Fine,
                                  [&](const QRect& tile, const QRect& part, int shrink) {
                                      renderer_.drawPart(scene_, view, pixels, tile, part, shrink);
                                  });
    QImage image = drawn ? frame.image().copy() : QImage();
    frame.release();
    context_->doneCurrent();
    return image;
}

void centrePanelOver(QWidget& panel, const QWidget& view) {
    panel.move(panel.x(), view.height() / 2 - panel.height() / 2);
    panel.move(view.width() / 2 - panel.width() / 2, panel.y());
}

} // namespace kesuramo
