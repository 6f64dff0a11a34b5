#pragma once

#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace fw::ScreenHeader {

// The bold navigation title at the top of a screen or pane, as plain text.
QLabel* title(const QString& text, const QString& objectName, QWidget* parent);

// A flat header button showing its symbol beside its label.
QToolButton* button(const QString& text, const QString& symbol, const QString& objectName, QWidget* parent);

// A context menu holding one action; deletes itself once closed.
QMenu* singleActionMenu(const QString& menuName, const QString& accessibleName, const QString& actionText,
                        const QString& actionName, std::function<void()> onTriggered, QWidget* parent);

} // namespace fw::ScreenHeader
