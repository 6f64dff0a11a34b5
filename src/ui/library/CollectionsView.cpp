/*
 * Keeps a list of collections and a detail pane in step with the store. A live query feeds
 * reload(), which refills the model and then checks that the selected collection is still listed.
 * m_selectedCollection is the authority on what is selected: clicks reach it through
 * onListSelectionChanged(), and syncListSelection() copies it back to the list with
 * m_syncingSelection set, so that the echo is ignored. A real change of selection rebuilds the
 * detail in showDetail(). Creating and deleting act on the store, not on the model.
 */
#include "ui/common/ScreenHeader.h"
#include "ui/library/CollectionsView.h"

#include "ui/common/AccessibleItemView.h"
#include "ui/common/KeyboardContextMenu.h"
#include "ui/common/Symbols.h"
#include "ui/library/CollectionDetailView.h"
#include "ui/library/CollectionListModel.h"
#include "ui/library/CollectionRowDelegate.h"
#include "ui/common/EmptyStateView.h"
#include "ui/library/NewCollectionDialog.h"
#include "core/model/ModelContext.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

// The rows list, as a class of its own so that its rows get the accessible
// actions of AccessibleItemView.
class CollectionsList final : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;
};

namespace {
constexpr int listMinimumWidth = 220;
constexpr int listIdealWidth = 260;
} // namespace

CollectionsView::CollectionsView(ModelContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("collectionsView"));
    setAccessibleName(QStringLiteral("Collections"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("collectionsSplitter"));
    m_splitter->setAccessibleName(QStringLiteral("Collections and detail"));
    // Neither pane can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    // The list pane: title and "New Collection" above the rows.
    auto* listPane = new QWidget(m_splitter);
    listPane->setObjectName(QStringLiteral("collectionsListPane"));
    listPane->setMinimumWidth(listMinimumWidth);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 6, 8, 6);
    header->addWidget(ScreenHeader::title(QStringLiteral("Collections"), QStringLiteral("collectionsTitle"), listPane));
    header->addStretch(1);
    m_newButton = ScreenHeader::button(QStringLiteral("New Collection"), QStringLiteral("folder.badge.plus"),
                                       QStringLiteral("newCollectionButton"), listPane);
    connect(m_newButton, &QToolButton::clicked, this, &CollectionsView::presentNewCollection);
    m_newButton->setMinimumWidth(m_newButton->sizeHint().width());
    header->addWidget(m_newButton);
    listLayout->addLayout(header);
    // Never narrower than the title and the whole button.
    listPane->setMinimumWidth(std::max(listMinimumWidth, header->sizeHint().width()));

    m_list = new CollectionsList(listPane);
    m_list->setObjectName(QStringLiteral("collectionsList"));
    m_list->setAccessibleName(QStringLiteral("Collections"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Holds because the delegate's size hint depends on the font and not on the row; the view can
    // then measure one row for all.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_model = new CollectionListModel(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CollectionRowDelegate(m_list));
    ScreenHeader::routeContextMenus(m_list, [this](const QPoint& at) { return contextMenuAt(at); });
    KeyboardContextMenu::install(m_list, [this](const QModelIndex& row) { return m_list->visualRect(row).center(); });
    AccessibleItemActions rowActions;
    // Selects as a click would: the change passes through onListSelectionChanged() and opens the
    // detail.
    rowActions.press = [this](const QModelIndex& row) {
        m_list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    };
    AccessibleItemView::addActions(m_list, rowActions);
    listLayout->addWidget(m_list, 1);

    // The platform's delete key deletes the selected row, as in a desktop
    // list. Not Backspace here: nothing asks before a collection goes.
    m_deleteAction = new QAction(QStringLiteral("Delete"), m_list);
    m_deleteAction->setObjectName(QStringLiteral("deleteCollectionAction"));
    m_deleteAction->setShortcuts(QKeySequence::Delete);
    // Works only while the list itself has the focus, so the delete key pressed in the detail pane
    // does not remove the collection.
    m_deleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_deleteAction, &QAction::triggered, this, &CollectionsView::deleteSelectedRows);
    m_list->addAction(m_deleteAction);

    // This pane stays in the splitter for good and only its content is swapped, so changing the
    // selection does not disturb the divider.
    m_detailPane = new QWidget(m_splitter);
    m_detailPane->setObjectName(QStringLiteral("collectionDetailPane"));
    m_detailLayout = new QVBoxLayout(m_detailPane);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);

    m_splitter->addWidget(listPane);
    m_splitter->addWidget(m_detailPane);
    // Extra width goes to the detail; the list keeps its own when the window grows.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({listIdealWidth, 800});

    m_collections = m_context.query<Collection>(sortBy(&Collection::createdAt, SortDirection::Descending), {}, this);
    m_collections->watch(RecordType::Asset); // the asset counts
    connect(m_collections, &LiveQueryBase::changed, this, &CollectionsView::reload);
    // Has to follow setModel(), which gives the list a new selection model; a connection to the
    // earlier one would hear nothing.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CollectionsView::onListSelectionChanged);
    reload();
    // Needed besides reload(): nothing is selected yet, so reload() finds no change of selection
    // and would leave the pane empty without the placeholder.
    showDetail();
}

CollectionsView::~CollectionsView()
{
    // The detail holds live queries on the store: let it go first.
    delete m_detail;
    m_detail = nullptr;
}

void CollectionsView::reload()
{
    {
        // When the selected row goes, the list selects a neighbour of its own
        // accord; that is no click, so the selection follows the records here.
        const QScopedValueRollback<bool> updating(m_syncingSelection, true);
        m_model->setRows(m_collections->results());
    }
    // A selected collection that has gone clears the selection and brings up the placeholder. One
    // that is still listed may have moved: a newer collection inserted at the top pushes it from
    // row 0 to row 1, and the highlight has to follow.
    if (m_selectedCollection && m_model->rowOf(m_selectedCollection.get()) < 0)
        setSelectedCollection(nullptr);
    else
        syncListSelection();
}

// A collection the model does not list is treated as null, so a new one can be selected only after
// reload() has brought in its row.
void CollectionsView::setSelectedCollection(const std::shared_ptr<Collection>& collection)
{
    const std::shared_ptr<Collection> next =
        collection && m_model->rowOf(collection.get()) >= 0 ? collection : std::shared_ptr<Collection>();
    // The detail is left alone when the collection is the same, since rebuilding it would discard
    // its ticks. The list is still synced, as its highlight may have drifted.
    if (next == m_selectedCollection) {
        syncListSelection();
        return;
    }
    // Stored before the two calls below, because both read it.
    m_selectedCollection = next;
    syncListSelection();
    showDetail();
}

void CollectionsView::syncListSelection()
{
    const int row = m_selectedCollection ? m_model->rowOf(m_selectedCollection.get()) : -1;
    QItemSelectionModel* selection = m_list->selectionModel();
    const QModelIndexList selected = selection->selectedRows();
    // The calls below emit selectionChanged, which onListSelectionChanged() must not take for the
    // user's choice. The rollback resets the flag on every way out.
    const QScopedValueRollback<bool> syncing(m_syncingSelection, true);
    if (row < 0) {
        // No row keeps the focus either, so none looks like the one the
        // delete key would take.
        if (!selected.isEmpty() || selection->currentIndex().isValid())
            selection->clear();
        return;
    }
    // Touches the list only if its selection is wrong, so a row that is already right is not
    // selected anew.
    if (selected.size() != 1 || selected.front().row() != row)
        selection->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}

void CollectionsView::onListSelectionChanged()
{
    if (m_syncingSelection)
        return;
    // Single selection allows at most one row here; an empty list means the user deselected it,
    // which leads to the placeholder.
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    setSelectedCollection(selected.isEmpty() ? nullptr : m_model->record(selected.front().row()));
}

void CollectionsView::showDetail()
{
    // Deleted at once, not later, so the old detail and its live query are gone before the next is
    // built. The layout drops a deleted widget by itself.
    delete m_detail;
    m_detail = nullptr;
    if (m_selectedCollection) {
        m_detail = new CollectionDetailView(m_selectedCollection, m_context, m_detailPane);
    } else {
        auto* placeholder = new EmptyStateView(QStringLiteral("Select a Collection"), QStringLiteral("folder"), {},
                                               m_detailPane);
        placeholder->setObjectName(QStringLiteral("selectACollectionPlaceholder"));
        m_detail = placeholder;
    }
    m_detailLayout->addWidget(m_detail);
}

NewCollectionDialog* CollectionsView::newCollectionDialog() const
{
    return m_newCollectionDialog.data();
}

bool CollectionsView::isCreatingCollection() const
{
    // Both tests matter, since the dialog is deleted only some time after it closes.
    return m_newCollectionDialog && m_newCollectionDialog->isVisible();
}

void CollectionsView::presentNewCollection()
{
    if (isCreatingCollection())
        return;
    auto* dialog = new NewCollectionDialog(m_newCollectionName, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Each edit is copied into m_newCollectionName, so createCollection() does not need the
    // dialog. Cancelling clears the name, so the next dialog starts empty.
    connect(dialog, &NewCollectionDialog::nameEdited, this, [this](const QString& name) { m_newCollectionName = name; });
    connect(dialog, &QDialog::accepted, this, &CollectionsView::createCollection);
    connect(dialog, &QDialog::rejected, this, [this] { m_newCollectionName.clear(); });
    // Set before open(), so a second request finds the visible dialog and returns without making
    // another.
    m_newCollectionDialog = dialog;
    dialog->open();
    dialog->nameField()->setFocus();
}

void CollectionsView::createCollection()
{
    // The name exactly as typed: not trimmed, and empty is allowed.
    m_context.insert(Collection::create(m_newCollectionName));
    // Cleared for the next dialog. The selection is not touched: the new collection is listed but
    // not opened.
    m_newCollectionName.clear();
}

void CollectionsView::deleteCollections(const QList<int>& positions)
{
    // Found first, then deleted: each deletion moves the rows after it.
    QList<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::shared_ptr<Collection>> doomed;
    // Positions without a record are skipped. For positions 0 and 2 both records are fetched
    // first; deleting row 0 straight away would have moved the second one to row 1. The shared
    // pointers keep the records alive through the loop below.
    for (int position : sorted)
        if (auto collection = m_model->record(position))
            doomed.push_back(std::move(collection));
    for (const auto& collection : doomed)
        m_context.remove(collection);
}

void CollectionsView::deleteSelectedRows()
{
    QList<int> rows;
    // The row numbers are copied out before anything is deleted, because deleting changes the
    // selection they come from.
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows << index.row();
    if (!rows.isEmpty())
        deleteCollections(rows);
}

QMenu* CollectionsView::contextMenuAt(const QPoint& viewportPoint)
{
    const QModelIndex index = m_list->indexAt(viewportPoint);
    if (!index.isValid())
        return nullptr;
    const std::weak_ptr<Collection> target = m_model->record(index.row());
    return ScreenHeader::singleActionMenu(
        QStringLiteral("collectionContextMenu"), QStringLiteral("Collection"), QStringLiteral("Delete"),
        QStringLiteral("deleteCollectionMenuAction"),
        [this, target] {
            // The row is looked up again when the action runs, since the list may have changed
            // while the menu was open. A menu opened on row 1 deletes row 2 if a newer collection
            // has come in above, and does nothing if its own has gone.
            const auto collection = target.lock();
            if (const int row = collection ? m_model->rowOf(collection.get()) : -1; row >= 0)
                deleteCollections({row});
        },
        this);
}

} // namespace fw

#include "CollectionsView.moc"
