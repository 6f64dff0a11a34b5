#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace fw {

// The accessibility of a text block: its text as the value, and every
// keyboard action of an editable block as an accessible action (edit, grow,
// shrink and the four moves), so screen readers reach them.
namespace DraggableTextAccessible {

// The accessibility factory for DraggableTextView.
QAccessibleInterface* create(const QString& className, QObject* object);

} // namespace DraggableTextAccessible
} // namespace fw
