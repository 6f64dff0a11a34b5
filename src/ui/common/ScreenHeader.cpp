/*
 * Builds the widgets of a screen header and routes context-menu requests from a scroll area's
 * viewport to a callback. The router is an event filter that asks the callback for a menu at the
 * clicked point and pops it up. A menu from singleActionMenu() suits that callback, because it
 * outlives the call and deletes itself when closed.
 */
#include "ui/common/ScreenHeader.h"

#include "ui/common/Symbols.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace fw::ScreenHeader {

namespace {
class ContextMenuRouter final : public QObject {
public:
    ContextMenuRouter(QWidget* viewport, std::function<QMenu*(const QPoint&)> menuAt)
        : QObject(viewport), m_menuAt(std::move(menuAt))
    {
        // The viewport owns the filter, so the two end together and nobody has to delete it.
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return QObject::eventFilter(watched, event);
        auto* contextEvent = static_cast<QContextMenuEvent*>(event);
        // popup() returns at once, so the menu must not be a local object of the callback.
        if (QMenu* menu = m_menuAt(contextEvent->pos()))
            menu->popup(contextEvent->globalPos());
        // The event is consumed even when there is no menu, so no other handler answers it.
        return true;
    }

private:
    std::function<QMenu*(const QPoint&)> m_menuAt;
};
} // namespace

void routeContextMenus(QAbstractScrollArea* view, std::function<QMenu*(const QPoint&)> menuAt)
{
    new ContextMenuRouter(view->viewport(), std::move(menuAt));
}

QLabel* title(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    // Plain text shows a title containing markup characters literally.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    // The size is relative to the label's own font: 10 points become 13.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

QToolButton* button(const QString& text, const QString& symbol, const QString& objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(Symbols::icon(symbol));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

QMenu* singleActionMenu(const QString& menuName, const QString& accessibleName, const QString& actionText,
                        const QString& actionName, std::function<void()> onTriggered, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(menuName);
    menu->setAccessibleName(accessibleName);
    // Each showing needs a new menu, and a pointer kept past closing dangles.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* action = menu->addAction(actionText);
    action->setObjectName(actionName);
    // The parent is the connection's context, so the callback is not run once the parent is
    // destroyed; it must not be null.
    QObject::connect(action, &QAction::triggered, parent, std::move(onTriggered));
    return menu;
}

} // namespace fw::ScreenHeader
