#pragma once
// sceneView_, the 3-D view of the main window. It draws the scene only when the scene tells
// it of a change or the window needs it (a move, a glide step, the camera, a resize): an idle
// program draws nothing. Mouse presses and moves are passed on as they are; what they mean is the
// main window's business, which asks the view for the pick point under the mouse.
//
// The scene is drawn with OpenGL off screen (OffscreenFrame) and the picture painted as an image:
// the window system then copies only the rectangle that changed, and the panels over the view are
// ordinary widgets. On a software renderer this is what keeps a glide at full speed: a widget that
// shows OpenGL directly has the whole window composed and copied again for every frame. The view
// owns its OpenGL context, so nothing of it depends on the window it is shown in, and everything
// made on it goes with the view.

#include "view/OffscreenFrame.h"
#include "view/SceneRenderer.h"

#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QOffscreenSurface;
class QOpenGLContext;

namespace kesuramo {

class SceneView : public QWidget {
    Q_OBJECT
  public:
    explicit SceneView(Scene& scene, QWidget* parent = nullptr);
    ~SceneView() override;

    // The camera as it sees the scene at the view's present size.
    CameraView currentCameraView() const;
    // What the mouse points at, as a point of the board plane y = 0: the place of the piece seen
    // under it, else where the view ray meets the plane.
    std::optional<Vec3d> pick(QPointF mouse) const;

    // Why nothing can be drawn, when OpenGL failed; empty otherwise.
    QString renderingProblem() const { return problem_; }

    // The picture as the view shows it now, every change of the scene drawn, anti-aliased.
    QImage grabFramebuffer();
    // The view as it is now, drawn anti-aliased at `scale` times the view's size in pixels: the same
    // picture, finer. Null when OpenGL fails.
    QImage picture(int scale);
    // Pixels of the picture: the view's own, up to what the screens can show.
    QSize framePixelSize() const;
    // Part of the picture is drawn quick and waits to be drawn fine.
    bool refining() const { return !roughArea_.isEmpty(); }
    // A fine picture lets its framebuffers and pixels go; a rough one keeps them. Its timer calls
    // it once the picture has been still for RELEASE_DELAY_MS; a test may call it at once.
    void releaseTargetsWhenFine();
    // A large change is anti-aliased once the picture has been still this long: longer than the
    // gap between two moves of a dragging mouse, short enough that the picture is fine soon after
    // the drag stops. A move during the refinement waits for one tile at most.
    static constexpr int REFINE_DELAY_MS = 30;
    // The framebuffers and the picture's pixels are freed once the picture has been still and fine
    // this long: far longer than a glide's steps or a drag's moves, and the memory is back soon
    // after the picture stops.
    static constexpr int RELEASE_DELAY_MS = 250;

  signals:
    void mouseDown(Qt::MouseButton button, QPointF position);
    void mouseMove(QPointF position);
    // OpenGL could not be set up: the view stays black.
    void renderingFailed(const QString& problem);
    // A frame was painted into the window.
    void frameShown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void sceneChanged(SceneChange change);
    void drawSoon();
    QRect drawPending();
    void drawArea(const QRect& area, OffscreenFrame::Quality quality);
    void drawMissing(const QRegion& wanted);
    QRect toPixels(const QRect& widgetArea) const;
    QRect refineOneTile();
    bool makeCurrent();
    void fail(const QString& problem);
    QSize viewportPixelSize() const;
    QRect toWidget(const QRect& pixels) const;

    Scene& scene_;
    int listener_ = 0;
    // Declared before what lives on them: the renderer and the frame are freed first.
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    SceneRenderer renderer_;
    OffscreenFrame frame_;
    bool resourcesDirty_ = true;
    bool drawQueued_ = false;
    bool picturedBefore_ = false;
    QRegion roughArea_; // drawn quick, to be drawn fine
    // The pixels of the frame's picture that hold the scene as it is; the window keeps its own
    // copy of what it shows, so a still picture's pixels are let go and drawn again only where
    // the window asks for them.
    QRegion kept_;
    QTimer refineTimer_;
    QTimer releaseTimer_;
    QString problem_;
};

// Centres a panel over the view, top first, then left, each half truncated toward zero. The
// panel keeps that place when the window is resized later.
void centrePanelOver(QWidget& panel, const QWidget& view);

} // namespace kesuramo
