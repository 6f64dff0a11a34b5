/*
 * Turns the menu keys into keyboard QContextMenuEvents, so the code that answers a right-click
 * also answers the keyboard. An event filter owned by the watched widget spots the keys and runs a
 * callback. For an item view the callback goes through open(), which sends the request to the
 * viewport, and the accessible show-menu action takes the same path. For a plain widget the
 * request goes to the widget itself.
 */
#include "ui/common/KeyboardContextMenu.h"

#include "ui/common/AccessibleItemView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace fw::KeyboardContextMenu {

namespace {

// Calls `open` for the menu keys pressed in `widget` and, when asked, for
// keyboard context-menu requests sent to it.
class MenuKeyFilter final : public QObject {
public:
    MenuKeyFilter(QWidget* widget, bool takesKeyboardRequests, std::function<void()> open)
        : QObject(widget), m_widget(widget), m_takesKeyboardRequests(takesKeyboardRequests), m_open(std::move(open))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget)
            return QObject::eventFilter(watched, event);
        // The type is tested before the cast, since only a KeyPress may be read as a QKeyEvent;
        // the next test guards its own cast in the same way.
        const bool menuKey = event->type() == QEvent::KeyPress && isMenuKey(*static_cast<QKeyEvent*>(event));
        const bool keyboardRequest = m_takesKeyboardRequests && event->type() == QEvent::ContextMenu
                                     && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        if (!menuKey && !keyboardRequest)
            return QObject::eventFilter(watched, event);
        m_open();
        event->accept();
        return true;
    }

private:
    QWidget* m_widget;
    bool m_takesKeyboardRequests;
    std::function<void()> m_open;
};

} // namespace

bool isMenuKey(const QKeyEvent& event)
{
    // The keypad flag is dropped before an exact comparison, so Ctrl+Shift+F10 does not count as a
    // menu key.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void open(QAbstractItemView* view, const QModelIndex& item, const std::function<QPoint(const QModelIndex&)>& anchor)
{
    if (!item.isValid())
        return;
    // Scrolling comes before the anchor is computed, because it can move the item within the
    // viewport.
    view->scrollTo(item);
    QWidget* viewport = view->viewport();
    const QPoint at = anchor(item);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
}

void install(QAbstractItemView* view, std::function<QPoint(const QModelIndex& item)> anchor)
{
    // A keyboard request sent to the view itself (not its viewport) is
    // taken too: the view would drop it.
    new MenuKeyFilter(view, true, [view, anchor] { open(view, view->currentIndex(), anchor); });
    AccessibleItemActions actions;
    actions.showMenu = [view, anchor](const QModelIndex& item) { open(view, item, anchor); };
    AccessibleItemView::addActions(view, actions);
}

void install(QWidget* widget)
{
    // Keyboard requests reach the widget's own contextMenuEvent untouched.
    new MenuKeyFilter(widget, false, [widget] {
        // This request passes through the filter as well; it gets by because the filter was made
        // with false, otherwise it would call this lambda again without end.
        const QPoint centre = widget->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, widget->mapToGlobal(centre));
        QApplication::sendEvent(widget, &request);
    });
}

} // namespace fw::KeyboardContextMenu
