#pragma once

#include "ui/editing/DraggableTextView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace fw::testing {

// Sends a mouse event to `target` at a point given in `reference`'s
// coordinates, with a global position that stays right while widgets move.
inline void sendMouse(QWidget* target, QWidget* reference, QEvent::Type type, QPointF at,
                      Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF global = reference->mapToGlobal(at);
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A press at `from`, moves in `steps` to `to`, a release there; points in the
// container's coordinates.
inline void drag(QWidget* target, QWidget* container, QPointF from, QPointF to, int steps = 4)
{
    sendMouse(target, container, QEvent::MouseButtonPress, from);
    for (int i = 1; i <= steps; ++i)
        sendMouse(target, container, QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton);
    sendMouse(target, container, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void doubleClick(QWidget* target, QWidget* container, QPointF at)
{
    sendMouse(target, container, QEvent::MouseButtonPress, at);
    sendMouse(target, container, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    sendMouse(target, container, QEvent::MouseButtonDblClick, at);
    sendMouse(target, container, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// One trackpad pinch to `magnification` (relative to its start), in two steps.
inline void pinch(QWidget* target, QPointF at, double magnification)
{
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
    const QPointF global = target->mapToGlobal(at);
    const double step = (magnification - 1.0) / 2.0;
    QNativeGestureEvent begin(Qt::BeginNativeGesture, device, 2, at, at, global, 0, QPointF());
    QApplication::sendEvent(target, &begin);
    for (int i = 0; i < 2; ++i) {
        QNativeGestureEvent zoom(Qt::ZoomNativeGesture, device, 2, at, at, global, step, QPointF());
        QApplication::sendEvent(target, &zoom);
    }
    QNativeGestureEvent end(Qt::EndNativeGesture, device, 2, at, at, global, 0, QPointF());
    QApplication::sendEvent(target, &end);
}

inline void ctrlWheel(QWidget* target, QPointF at, int angle)
{
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The centre of the block's box in its own widget coordinates.
inline QPointF boxCentreIn(const DraggableTextView& view)
{
    return view.hitArea().center() - QPointF(view.pos());
}

inline bool activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace fw::testing
