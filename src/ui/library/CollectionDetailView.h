#pragma once

#include "core/model/LiveQuery.h"

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace fw {

class AddAssetsSheet;
class Asset;
class AssetGridModel;
class AssetGridView;
class Collection;
class EmptyStateView;
class ModelContext;
struct ChangeEvent;

// One collection beside the list: its assets as tiles ("No Assets" while it
// has none), "Remove from Collection" on each tile, and "Add Assets", which
// opens a sheet to tick assets that are not in this collection and add them
// (moving any from another collection). Made afresh for each selection, so
// the sheet's ticks start empty.
class CollectionDetailView final : public QWidget {
    Q_OBJECT
public:
    CollectionDetailView(std::shared_ptr<Collection> collection, ModelContext& context, QWidget* parent = nullptr);
    ~CollectionDetailView() override;

    const std::shared_ptr<Collection>& collection() const { return m_collection; }

    // All assets, in store order, whose collection is not this one.
    std::vector<std::shared_ptr<Asset>> availableAssets();

    // Takes the asset out of this collection (nothing when it is no longer in it).
    void removeFromCollection(const std::shared_ptr<Asset>& asset);
    void toggleSelection(const std::shared_ptr<Asset>& asset);
    bool isSelected(const Asset& asset) const;
    const QSet<QUuid>& selectedAssetIDs() const { return m_selectedAssetIDs; }
    // Puts every ticked available asset into this collection; empties the ticks.
    void addSelectedAssets();

    bool isAddingAssets() const;
    void presentAddAssets();
    // The sheet's "Cancel": closes it and forgets the ticks.
    void cancelAddingAssets();
    // The sheet's "Add".
    void confirmAddingAssets();

    QLabel* titleLabel() const { return m_title; }
    QToolButton* addAssetsButton() const { return m_addButton; }
    AssetGridView* grid() const { return m_grid; }
    AssetGridModel* gridModel() const { return m_model; }
    EmptyStateView* noAssetsView() const { return m_noAssets; }
    bool showsNoAssets() const;
    AddAssetsSheet* addAssetsSheet() const;
    // The context menu of the tile under a grid viewport point; null
    // elsewhere. The caller shows it (it deletes itself when closed).
    QMenu* contextMenuAt(const QPoint& viewportPoint);

signals:
    // The available assets or the ticks changed: the sheet follows.
    void sheetContentChanged();

private:
    void reload();
    void onStoreChanged(const ChangeEvent& event);

    std::shared_ptr<Collection> m_collection;
    ModelContext& m_context;
    LiveQuery<Asset>* m_allAssets = nullptr;
    QSet<QUuid> m_selectedAssetIDs;

    QLabel* m_title = nullptr;
    QToolButton* m_addButton = nullptr;
    QStackedWidget* m_stack = nullptr;
    EmptyStateView* m_noAssets = nullptr;
    AssetGridView* m_grid = nullptr;
    AssetGridModel* m_model = nullptr;
    QPointer<AddAssetsSheet> m_sheet;
};

} // namespace fw
