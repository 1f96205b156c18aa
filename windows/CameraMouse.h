#pragma once
// The mouse and the keys on the camera of the main window's view, as in other 3-D programs: a drag
// with the right button turns and tilts the camera about its pivot, the wheel comes closer or goes
// back, a drag with the middle button (or Shift and the right button) slides the pivot over the
// board, a double right click asks for the side's preset. A right click without a drag is still a
// click: it is told once the time for a second click has passed. The left button is not watched;
// it picks pieces and squares.

#include "view/Camera.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

namespace kesuramo {

class SceneView;

class CameraMouse : public QObject {
    Q_OBJECT
  public:
    CameraMouse(SceneView& view, Scene& scene);

    // A press that moves this far is a drag, not a click.
    static constexpr double DRAG_START_PIXELS = 4;
    static constexpr double DEGREES_PER_PIXEL = 0.3;
    // One notch of the wheel, or one press of + or -, brings the camera this much closer.
    static constexpr double ZOOM_STEP = 0.9;
    static constexpr double KEY_TURN_DEGREES = 5, KEY_TILT_DEGREES = 3;

    // The arrows turn and tilt, + and - come closer and go back; false for any other key.
    bool key(int key);
    // The time for a second click is over: a right click waiting for it is told now. Its timer
    // calls it; a test may call it at once.
    void rightClickWaitOver();
    bool rightClickWaiting() const { return clickWait_.isActive(); }

  signals:
    // A right click that was neither a drag nor the first of a double click.
    void rightClicked(QPointF at);
    // A double right click.
    void presetAsked();
    // The mouse or a key moved the camera.
    void cameraMoved();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Drag { None, Pending, Orbit, Pan };
    void press(Qt::MouseButton button, QPointF at, bool shift);
    void move(QPointF at);
    void release(Qt::MouseButton button);
    void doubleClick();

    SceneView& view_;
    CameraRig rig_;
    Drag drag_ = Drag::None;
    bool panning_ = false; // what a pending press becomes once it moves
    Qt::MouseButton button_ = Qt::NoButton;
    QPointF pressedAt_, lastAt_;
    QTimer clickWait_;
    QPointF clickAt_;
    bool secondClick_ = false; // the press of a double click: its release is no click
};

} // namespace kesuramo
