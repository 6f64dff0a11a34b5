#pragma once

#include <QModelIndex>
#include <QPoint>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace fw::KeyboardContextMenu {

// The keys that open a context menu: Menu, and Shift+F10.
bool isMenuKey(const QKeyEvent& event);

// Makes the context menus of a view's items reachable without a mouse: the
// Menu key or Shift+F10 (or a keyboard context-menu request) in the view
// opens the menu of its current item, and every item offers the accessible
// "ShowMenu" action. Both ask the viewport with a keyboard QContextMenuEvent
// at anchor(item), a viewport point, so the menu comes from wherever the
// view's right-clicks are routed (ScreenHeader::routeContextMenus).
void install(QAbstractItemView* view, std::function<QPoint(const QModelIndex& item)> anchor);

// For a widget that shows its menu in contextMenuEvent (a card, a tile of
// its own): the Menu key or Shift+F10 pressed in it sends it a keyboard
// QContextMenuEvent at its centre.
void install(QWidget* widget);

// Opens the context menu of one item of a view installed above.
void open(QAbstractItemView* view, const QModelIndex& item, const std::function<QPoint(const QModelIndex&)>& anchor);

} // namespace fw::KeyboardContextMenu
