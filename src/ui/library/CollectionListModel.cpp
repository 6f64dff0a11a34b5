/*
 * Answers the list view's queries by reading name and asset count straight from the collection
 * record on each call, so no copy here can go stale.
 */
#include "ui/library/CollectionListModel.h"

#include "core/model/Asset.h"

namespace fw {

QVariant CollectionListModel::data(const QModelIndex& index, int role) const
{
    const std::shared_ptr<Collection> collection = index.isValid() ? record(index.row()) : nullptr;
    if (!collection)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return collection->name();
    case Qt::AccessibleTextRole: {
        const auto count = collection->assets().size();
        // A collection "Trips" reads as "Trips, 1 asset" with one asset and "Trips, 0 assets" with
        // none.
        return QStringLiteral("%1, %2 %3").arg(collection->name()).arg(count).arg(count == 1 ? "asset" : "assets");
    }
    case AssetCountRole:
        return int(collection->assets().size());
    default:
        return {};
    }
}

Qt::ItemFlags CollectionListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace fw
