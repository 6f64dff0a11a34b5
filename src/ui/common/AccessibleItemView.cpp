/*
 * Offers the rows of registered item views to assistive tools, with actions that the views supply
 * as callbacks. addActions() puts the callbacks into one shared registry and installs a factory,
 * which answers only for views found in that registry. The ItemViewInterface it makes hands out an
 * ItemInterface per row on demand. Rows keep no callbacks of their own but look them up at each
 * use, so actions added later also reach rows that already have an interface.
 */
#include "ui/common/AccessibleItemView.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace fw {

namespace {

// The view's address serves only as a key and is not dereferenced. The destroyed handler connected
// in addActions() removes the entry, so a later object at the same address does not inherit old
// callbacks.
QHash<const QObject*, AccessibleItemActions>& registry()
{
    static QHash<const QObject*, AccessibleItemActions> actions;
    return actions;
}

// Returns a copy, so a callback that adds actions or destroys its view does not delete the
// function that is running. A view without an entry gives three unset actions.
AccessibleItemActions actionsOf(const QObject* view)
{
    return registry().value(view);
}

// One row of a view. The QPointer turns null when the view goes, and the persistent index follows
// its row when others move and turns invalid when the row is removed, so an interface that a
// client still holds can tell that it is stale.
class ItemInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemInterface(QAbstractItemView* view, const QModelIndex& index) : m_view(view), m_index(index) {}

    const QPersistentModelIndex& index() const { return m_index; }

    // The model is compared too, because after the view gets another model the index can still be
    // valid in the old one.
    bool isValid() const override { return m_view && m_index.isValid() && m_index.model() == m_view->model(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name: {
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect inViewport = m_view->visualRect(m_index);
        // visualRect() is in viewport coordinates, while accessibility clients expect screen
        // coordinates.
        return QRect(m_view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid()) {
            st.invalid = true;
            return st;
        }
        st.focusable = true;
        st.focused = m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index);
        if (m_view->selectionMode() != QAbstractItemView::NoSelection) {
            st.selectable = true;
            st.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
        }
        // Whether a row is checkable depends on a registered toggle callback, not on the item's
        // flags. A model without a check state gives 0, which reads as unchecked.
        if (actionsOf(m_view).toggle) {
            st.checkable = true;
            st.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        // A partly visible row still counts as on screen; only one with no overlap at all is
        // marked.
        if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
            st.offscreen = true;
        return st;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is required: the action interface is the second base class, so its address
        // differs from that of the object, and the void pointer would lose the adjustment.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        const AccessibleItemActions actions = actionsOf(m_view);
        QStringList names;
        if (actions.press)
            names << pressAction();
        if (actions.toggle)
            names << toggleAction();
        if (actions.showMenu)
            names << showMenuAction();
        return names;
    }

    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        const AccessibleItemActions actions = actionsOf(m_view);
        // A local copy of the index, so the callback's argument stays alive even if the callback
        // causes this interface to be deleted.
        const QModelIndex target = m_index;
        if (name == pressAction() && actions.press)
            actions.press(target);
        else if (name == toggleAction() && actions.toggle)
            actions.toggle(target);
        else if (name == showMenuAction() && actions.showMenu)
            actions.showMenu(target);
    }

    // These names are only reported to the client; the keys themselves are not handled here.
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == showMenuAction())
            return {QStringLiteral("Menu"), QStringLiteral("Shift+F10")};
        if (name == toggleAction())
            return {QStringLiteral("Space")};
        return {};
    }

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};

class ItemViewInterface final : public QAccessibleWidget {
public:
    explicit ItemViewInterface(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~ItemViewInterface() override
    {
        // Registered row interfaces belong to Qt's accessibility cache, so they must be deleted by
        // id; clearing the hash alone would leave them there.
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    // Cached interfaces are checked against the row's present index. Example: rows A, B and C are
    // cached as 0, 1 and 2, then A is removed. child(0) finds A's interface invalid and makes one
    // for B; child(1) finds B's, whose index now says row 0, and replaces it with one for C. The
    // old entry 2 stays until a row 2 is asked for again or the view's interface is destroyed.
    QAccessibleInterface* child(int row) const override
    {
        const QAbstractItemModel* model = view()->model();
        if (!model || row < 0 || row >= childCount())
            return nullptr;
        const QModelIndex index = model->index(row, 0, view()->rootIndex());
        if (QWidget* widget = view()->indexWidget(index))
            return QAccessible::queryAccessibleInterface(widget);
        // Made on demand and kept while they still name this row.
        if (const auto found = m_items.constFind(row); found != m_items.constEnd()) {
            auto* item = static_cast<ItemInterface*>(QAccessible::accessibleInterface(*found));
            if (item && item->isValid() && item->index() == index)
                return item;
            // Must come before the insert below, which overwrites the only record of the old id.
            QAccessible::deleteAccessibleInterface(*found);
        }
        auto* item = new ItemInterface(view(), index);
        m_items.insert(row, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    // Compares pointers, which works because child() returns the same interface for an unchanged
    // row. The walk also creates interfaces for rows not asked for before.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int row = 0; row < childCount(); ++row)
            if (this->child(row) == child)
                return row;
        return -1;
    }

    // A hit in any column leads to the row's single interface, since child() works on column 0.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    // Row number to registered id. Mutable because child() is const but fills the cache.
    mutable QHash<int, QAccessible::Id> m_items;
};

// Returning null lets Qt go on to its other factories, so unregistered objects keep their usual
// interface.
QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (!registry().contains(object))
        return nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(object);
    return view ? new ItemViewInterface(view) : nullptr;
}

} // namespace

void AccessibleItemView::addActions(QAbstractItemView* view, const AccessibleItemActions& actions)
{
    // The static initialiser runs once, however many views are registered.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    auto& registered = registry();
    if (!registered.contains(view))
        QObject::connect(view, &QObject::destroyed, [view] { registry().remove(view); });
    // Has to be read before registered[view] below, which creates the entry.
    const bool first = !registered.contains(view);
    AccessibleItemActions& merged = registered[view];
    if (actions.press)
        merged.press = actions.press;
    if (actions.toggle)
        merged.toggle = actions.toggle;
    if (actions.showMenu)
        merged.showMenu = actions.showMenu;
    // An interface the toolkit made before (for an early accessibility
    // event) gives way, so the next query makes ours.
    if (first) {
        // The entry exists by now, so if the view had no interface yet, this query makes ours and
        // the cast below keeps it.
        QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(view);
        if (existing && !dynamic_cast<ItemViewInterface*>(existing))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

} // namespace fw
