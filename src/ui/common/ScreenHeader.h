#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QAbstractScrollArea;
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

// Pops up menuAt(viewport point) on a context-menu request in the view's
// viewport; no menu (nullptr) shows nothing. The request never reaches the view.
void routeContextMenus(QAbstractScrollArea* view, std::function<QMenu*(const QPoint&)> menuAt);

} // namespace fw::ScreenHeader
