/*
 * Shows one collection's assets in a grid, or a placeholder when it has none, and handles moving
 * assets in and out. The constructor builds the widgets and starts a live query over all assets;
 * each change the query reports runs reload(), which refills the model, picks the page and sets
 * the button's state. Edits are made on the asset records with setCollection(), not on the grid
 * model. The ticks for adding are kept here as ids, and sheetContentChanged() tells listeners to
 * read them and availableAssets() again.
 */
#include "ui/common/ScreenHeader.h"
#include "ui/library/CollectionDetailView.h"

#include "ui/common/KeyboardContextMenu.h"
#include "ui/common/Symbols.h"
#include "ui/library/AddAssetsSheet.h"
#include "ui/library/AssetGridModel.h"
#include "ui/library/AssetGridView.h"
#include "ui/library/LabelElision.h"
#include "ui/common/EmptyStateView.h"
#include "core/model/ModelContext.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace fw {

namespace {

AssetGridView::Columns collectionColumns()
{
    AssetGridView::Columns columns;
    columns.minimum = 150;
    columns.spacing = 20;
    columns.rowSpacing = 20;
    return columns;
}

} // namespace

CollectionDetailView::CollectionDetailView(std::shared_ptr<Collection> collection, ModelContext& context,
                                           QWidget* parent)
    : QWidget(parent), m_collection(std::move(collection)), m_context(context)
{
    setObjectName(QStringLiteral("collectionDetailView"));
    setAccessibleName(m_collection->name());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 6, 8, 6);
    m_title = ScreenHeader::title(QString(), QStringLiteral("collectionTitle"), this);
    LabelElision::setElidedText(m_title, m_collection->name());
    header->addWidget(m_title, 1); // takes the free width, so a long name elides

    m_addButton = ScreenHeader::button(QStringLiteral("Add Assets"), QStringLiteral("plus.rectangle.on.rectangle"),
                                       QStringLiteral("addAssetsButton"), this);
    // With its size hint as the minimum, the button keeps its whole label in a narrow pane and the
    // title gives up the width instead.
    m_addButton->setMinimumWidth(m_addButton->sizeHint().width());
    connect(m_addButton, &QToolButton::clicked, this, &CollectionDetailView::presentAddAssets);
    header->addWidget(m_addButton);
    layout->addLayout(header);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("collectionAssetStack"));
    m_noAssets = new EmptyStateView(QStringLiteral("No Assets"), QStringLiteral("photo.on.rectangle.angled"),
                                    QStringLiteral("Add some assets to this collection"), m_stack);
    m_noAssets->setObjectName(QStringLiteral("noAssetsPlaceholder"));
    m_grid = new AssetGridView(AssetTileStyle::collection(), collectionColumns(), m_stack);
    m_grid->setObjectName(QStringLiteral("collectionAssetGrid"));
    m_grid->setAccessibleName(QStringLiteral("Assets in ") + m_collection->name());
    m_model = new AssetGridModel(false, this);
    m_grid->setModel(m_model);
    ScreenHeader::routeContextMenus(m_grid, [this](const QPoint& at) { return contextMenuAt(at); });
    KeyboardContextMenu::install(m_grid, [this](const QModelIndex& tile) { return m_grid->tileImageRect(tile).center(); });
    m_stack->addWidget(m_noAssets);
    m_stack->addWidget(m_grid);
    layout->addWidget(m_stack, 1);

    // The query covers every asset, not just this collection's, because availableAssets() needs
    // the ones outside it and a change to those can enable or disable the button.
    m_allAssets = m_context.query<Asset>({}, {}, this);
    connect(m_allAssets, &LiveQueryBase::changed, this, &CollectionDetailView::reload);
    connect(&m_context, &ModelContext::changed, this, &CollectionDetailView::onStoreChanged);
    // Fills the page now instead of waiting for the first change signal.
    reload();
}

CollectionDetailView::~CollectionDetailView() = default;

void CollectionDetailView::onStoreChanged(const ChangeEvent& event)
{
    // Only a rename of this very record passes. Changes to the assets arrive through the query and
    // reload() instead.
    if (event.record.get() != m_collection.get() || event.kind != ChangeEvent::Kind::Updated
        || event.property != Property::name)
        return;
    LabelElision::setElidedText(m_title, m_collection->name());
    setAccessibleName(m_collection->name());
    emit sheetContentChanged(); // the sheet's title
}

void CollectionDetailView::reload()
{
    // A deleted collection is shown as empty, without asking it for its assets.
    m_model->setRows(m_collection->isDeleted() ? std::vector<std::shared_ptr<Asset>>() : m_collection->assets());
    m_stack->setCurrentWidget(m_model->rows().empty() ? static_cast<QWidget*>(m_noAssets) : m_grid);
    // With five assets in the store and all five in this collection there is nothing to add, so
    // the button is disabled; moving one out enables it at the next reload.
    m_addButton->setEnabled(!availableAssets().empty());
    emit sheetContentChanged();
}

bool CollectionDetailView::showsNoAssets() const
{
    return m_stack->currentWidget() == m_noAssets;
}

std::vector<std::shared_ptr<Asset>> CollectionDetailView::availableAssets()
{
    std::vector<std::shared_ptr<Asset>> available;
    for (const auto& asset : m_allAssets->results()) {
        const auto& owner = asset->collection();
        // Assets without a collection count as available too. With x in this collection, y in
        // another and z in none, the result is y and z.
        if (!owner || owner->id() != m_collection->id())
            available.push_back(asset);
    }
    return available;
}

// The asset may be null: the context menu keeps only a weak pointer and passes on whatever lock()
// yields when its action runs.
void CollectionDetailView::removeFromCollection(const std::shared_ptr<Asset>& asset)
{
    // A menu opened before another window moved the asset elsewhere must not
    // take it out of its new collection.
    if (asset && !asset->isDeleted() && asset->collection() == m_collection)
        asset->setCollection(nullptr);
}

void CollectionDetailView::toggleSelection(const std::shared_ptr<Asset>& asset)
{
    if (!asset)
        return;
    // remove() returns true if the id was ticked, so one call both tests and unticks; the insert
    // runs only for an id that was not there.
    if (!m_selectedAssetIDs.remove(asset->id()))
        m_selectedAssetIDs.insert(asset->id());
    emit sheetContentChanged();
}

bool CollectionDetailView::isSelected(const Asset& asset) const
{
    return m_selectedAssetIDs.contains(asset.id());
}

// The ticks are taken out before any asset moves, so code that reacts to a move already sees an
// empty selection. If a and b were ticked and b has joined this collection since, only a is moved.
void CollectionDetailView::addSelectedAssets()
{
    // Ticks of assets that are no longer available are passed over.
    const QSet<QUuid> ticked = std::exchange(m_selectedAssetIDs, {});
    // The loop walks a separate vector of shared pointers, so a reload set off by setCollection()
    // cannot disturb it. The collection is tested on each pass, in case it is deleted midway.
    for (const auto& asset : availableAssets())
        if (ticked.contains(asset->id()) && !m_collection->isDeleted())
            asset->setCollection(m_collection);
    emit sheetContentChanged();
}

AddAssetsSheet* CollectionDetailView::addAssetsSheet() const
{
    return m_sheet.data();
}

bool CollectionDetailView::isAddingAssets() const
{
    // The pointer alone is not enough: a closed sheet is deleted a little later, and until then it
    // still exists but is hidden.
    return m_sheet && m_sheet->isVisible();
}

void CollectionDetailView::presentAddAssets()
{
    if (isAddingAssets())
        return;
    auto* sheet = new AddAssetsSheet(*this);
    // The sheet frees itself on closing, and the QPointer then turns null, so nothing here has to
    // delete it or reset m_sheet.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

void CollectionDetailView::cancelAddingAssets()
{
    m_selectedAssetIDs.clear();
    emit sheetContentChanged();
    if (m_sheet)
        m_sheet->close();
}

void CollectionDetailView::confirmAddingAssets()
{
    addSelectedAssets();
    // The assets have been moved and the ticks used up by now, so closing the sheet loses nothing.
    if (m_sheet)
        m_sheet->close();
}

QMenu* CollectionDetailView::contextMenuAt(const QPoint& viewportPoint)
{
    const QModelIndex index = m_grid->tileAt(viewportPoint);
    const std::shared_ptr<Asset> asset = index.isValid() ? m_model->record(index.row()) : nullptr;
    if (!asset)
        return nullptr;
    // Held weakly so that an open menu does not keep the record alive.
    const std::weak_ptr<Asset> target = asset;
    return ScreenHeader::singleActionMenu(
        QStringLiteral("collectionAssetContextMenu"), QStringLiteral("Asset"), QStringLiteral("Remove from Collection"),
        QStringLiteral("removeFromCollectionAction"), [this, target] { removeFromCollection(target.lock()); }, this);
}

} // namespace fw
