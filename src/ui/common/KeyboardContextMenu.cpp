#include "ui/common/KeyboardContextMenu.h"

#include "ui/common/AccessibleItemView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace fw::KeyboardContextMenu {

namespace {

class MenuKeyFilter final : public QObject {
public:
    MenuKeyFilter(QAbstractItemView* view, std::function<QPoint(const QModelIndex&)> anchor)
        : QObject(view), m_view(view), m_anchor(std::move(anchor))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view)
            return QObject::eventFilter(watched, event);
        const bool menuKey = event->type() == QEvent::KeyPress && isMenuKey(*static_cast<QKeyEvent*>(event));
        const bool keyboardRequest = event->type() == QEvent::ContextMenu
                                     && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        if (!menuKey && !keyboardRequest)
            return QObject::eventFilter(watched, event);
        open(m_view, m_view->currentIndex(), m_anchor);
        event->accept();
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<QPoint(const QModelIndex&)> m_anchor;
};

} // namespace

bool isMenuKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void open(QAbstractItemView* view, const QModelIndex& item, const std::function<QPoint(const QModelIndex&)>& anchor)
{
    if (!item.isValid())
        return;
    view->scrollTo(item);
    QWidget* viewport = view->viewport();
    const QPoint at = anchor(item);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
}

void install(QAbstractItemView* view, std::function<QPoint(const QModelIndex& item)> anchor)
{
    new MenuKeyFilter(view, anchor);
    AccessibleItemActions actions;
    actions.showMenu = [view, anchor](const QModelIndex& item) { open(view, item, anchor); };
    AccessibleItemView::addActions(view, actions);
}

} // namespace fw::KeyboardContextMenu
