/*
 * Answers the asset grid's questions about each row, from the asset record or, for the extra last
 * row, from fixed values. Ticks are a set of asset ids apart from the rows, so they stay with
 * their assets when the rows change order.
 */
#include "ui/library/AssetGridModel.h"

namespace fw {

AssetGridModel::AssetGridModel(bool showsAddTile, QObject* parent)
    : RecordListModel<Asset>(parent), m_showsAddTile(showsAddTile)
{
}

QVariant AssetGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // With three assets the add tile is row 3. Without the tile addTileRow() is -1, which no valid
    // index matches.
    if (index.row() == addTileRow()) {
        switch (role) {
        case AddTileRole:
            return true;
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QStringLiteral("Add Assets");
        default:
            return {};
        }
    }
    const std::shared_ptr<Asset> asset = record(index.row());
    if (!asset)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return asset->name();
    case FilePathRole:
        return asset->fileURL();
    case TickedRole:
        return m_tickedIds.contains(asset->id());
    case Qt::CheckStateRole: // the tick, as assistive technology reads it
        return m_tickedIds.contains(asset->id()) ? Qt::Checked : Qt::Unchecked;
    case AddTileRole:
        return false;
    default:
        return {};
    }
}

Qt::ItemFlags AssetGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Neither selectable nor checkable by the user: the check state is only reported, and ticks
    // change through setTickedIds().
    return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void AssetGridModel::setTickedIds(const QSet<QUuid>& ids)
{
    if (ids == m_tickedIds)
        return;
    m_tickedIds = ids;
    // Skipped without assets, as the last row would be -1. The add tile lies outside the range,
    // having no tick.
    if (!rows().empty())
        emit dataChanged(index(0), index(int(rows().size()) - 1), {TickedRole, Qt::CheckStateRole});
}

} // namespace fw
