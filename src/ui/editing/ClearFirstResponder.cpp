/*
 * Clears the focus of the active window's focus widget, either at once or through a queued call on
 * the application object.
 */
#include "ui/editing/ClearFirstResponder.h"

#include <QApplication>
#include <QWidget>

namespace fw {

void clearFirstResponder()
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
}

void postClearFirstResponder()
{
    QMetaObject::invokeMethod(qApp, &clearFirstResponder, Qt::QueuedConnection);
}

} // namespace fw
