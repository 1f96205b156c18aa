#pragma once
// GLSceneViewer1, the 3-D view of the main window. It draws the scene only when the scene tells
// it of a change or the window needs it (a move, a glide step, the camera, a resize): an idle
// program draws nothing. Mouse presses and moves are passed on as they are; what they mean is the
// main window's business, which asks the view for the pick point under the mouse.

#include "view/SceneRenderer.h"

#include <QOpenGLWidget>

#include <optional>

namespace kesuramo {

class SceneView : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit SceneView(Scene& scene, QWidget* parent = nullptr);
    ~SceneView() override;

    // The camera as it sees the scene at the view's present size.
    CameraView currentCameraView() const;
    // PickPoint: where the view ray under a mouse position meets the board plane y = 0.
    std::optional<Vec3d> pick(QPointF mouse) const;

    // Why nothing can be drawn, when OpenGL failed; empty otherwise.
    QString renderingProblem() const { return problem_; }

  signals:
    void mouseDown(Qt::MouseButton button, QPointF position);
    void mouseMove(QPointF position);
    // OpenGL could not be set up: the view stays black.
    void renderingFailed(const QString& problem);

  protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void sceneChanged(SceneChange change);
    void syncResources();
    void releaseResources();

    Scene& scene_;
    SceneRenderer renderer_;
    int listener_ = 0;
    bool resourcesDirty_ = true;
    bool syncQueued_ = false;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    QString problem_;
};

// Centres a panel over the view, top first, then left, each half truncated toward zero. The
// panel keeps that place when the window is resized later.
void centrePanelOver(QWidget& panel, const QWidget& view);

} // namespace kesuramo
