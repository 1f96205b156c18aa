/*
 * Turns mouse events on the view and key presses into camera moves, watched through an event
 * filter. Press, move and release drive a small drag state machine: a press is Pending, then
 * becomes Orbit or Pan once the pointer has travelled DRAG_START_PIXELS. The wheel and key() zoom
 * or orbit the rig directly. A right press released without moving starts a single-shot timer set
 * to the platform's double-click interval: a second right press inside that time emits
 * presetAsked, otherwise the timer's end emits rightClicked at the pressed point.
 */
#include "windows/CameraMouse.h"

#include "view/SceneView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace kesuramo {

// Parenting to the view ties this filter's lifetime to the view it watches.
CameraMouse::CameraMouse(SceneView& view, Scene& scene) : QObject(&view), view_(view), rig_(scene) {
    clickWait_.setSingleShot(true);
    clickWait_.setInterval(QApplication::doubleClickInterval());
    connect(&clickWait_, &QTimer::timeout, this, &CameraMouse::rightClickWaitOver);
    view.installEventFilter(this);
}

bool CameraMouse::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Shift is read only at the press, so pressing it in the middle of a drag changes nothing.
        press(mouse->button(), mouse->position(), mouse->modifiers() & Qt::ShiftModifier);
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) doubleClick();
        break;
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent*>(event)->position());
        break;
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent*>(event)->button());
        break;
    case QEvent::Wheel: {
        // A standard notch is 120: one notch forward zooms by 0.9, one back by 0.9^-1 ≈ 1.11, and
        // a finer wheel's 60 gives 0.9^0.5.
        const double notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120.0;
        if (notches == 0) break;
        rig_.zoom(std::pow(ZOOM_STEP, notches));
        emit cameraMoved();
        // The wheel is consumed so the view does not also act on it; mouse events fall through to
        // the view, which still needs the left button.
        return true;
    }
    default:
        break;
    }
    return false;
}

void CameraMouse::press(Qt::MouseButton button, QPointF at, bool shift) {
    if (button != Qt::RightButton && button != Qt::MiddleButton) return;
    // The second press may arrive here before, or instead of, the MouseButtonDblClick event.
    if (button == Qt::RightButton && clickWait_.isActive()) {
        doubleClick();
        return;
    }
    button_ = button;
    drag_ = Drag::Pending;
    panning_ = button == Qt::MiddleButton || shift;
    pressedAt_ = lastAt_ = at;
}

void CameraMouse::move(QPointF at) {
    if (drag_ == Drag::None) return;
    if (drag_ == Drag::Pending) {
        const QPointF moved = at - pressedAt_;
        // Measured from the press point, not the last event: moves of 3 px and then 3 more the
        // same way start the drag on the second (6 ≥ 4).
        if (std::hypot(moved.x(), moved.y()) < DRAG_START_PIXELS) return;
        drag_ = panning_ ? Drag::Pan : Drag::Orbit;
    }
    // lastAt_ still holds the press point, so the first step includes the distance travelled while
    // Pending.
    const QPointF step = at - lastAt_;
    lastAt_ = at;
    if (drag_ == Drag::Orbit)
        rig_.orbit(step.x() * DEGREES_PER_PIXEL, step.y() * DEGREES_PER_PIXEL);
    else
        rig_.pan(view_.currentCameraView(), step.x(), step.y());
    emit cameraMoved();
}

void CameraMouse::release(Qt::MouseButton button) {
    if (button != button_) return;
    // Only an unmoved right press that was not the second of a double click waits as a click;
    // middle clicks and drags never do.
    const bool click = drag_ == Drag::Pending && button == Qt::RightButton && !secondClick_;
    drag_ = Drag::None;
    button_ = Qt::NoButton;
    secondClick_ = false;
    if (!click) return;
    clickAt_ = pressedAt_;
    // clickAt_ keeps the point because a later press overwrites pressedAt_ before the timer ends.
    clickWait_.start();
}

// The second press of a double click may come as a press, as a double click or as both.
void CameraMouse::doubleClick() {
    // Stops presetAsked from being emitted twice when both the press and the DblClick event come.
    if (secondClick_) return;
    clickWait_.stop();
    secondClick_ = true;
    // Treats the right button as held, so its release clears secondClick_ without counting as a
    // click.
    button_ = Qt::RightButton;
    drag_ = Drag::None;
    emit presetAsked();
}

void CameraMouse::rightClickWaitOver() {
    clickWait_.stop();
    emit rightClicked(clickAt_);
}

bool CameraMouse::key(int key) {
    switch (key) {
    case Qt::Key_Left:
        rig_.orbit(-KEY_TURN_DEGREES, 0);
        break;
    case Qt::Key_Right:
        rig_.orbit(KEY_TURN_DEGREES, 0);
        break;
    case Qt::Key_Up:
        rig_.orbit(0, -KEY_TILT_DEGREES);
        break;
    case Qt::Key_Down:
        rig_.orbit(0, KEY_TILT_DEGREES);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        rig_.zoom(ZOOM_STEP);
        break;
    case Qt::Key_Minus:
        // Going back divides by the step: about 1.11 per press.
        rig_.zoom(1 / ZOOM_STEP);
        break;
    default:
        return false;
    }
    emit cameraMoved();
    return true;
}

} // namespace kesuramo
