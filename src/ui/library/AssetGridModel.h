#pragma once

#include "ui/library/RecordListModel.h"
#include "core/model/Asset.h"

#include <QSet>
#include <QUuid>

namespace fw {

// The rows of an asset grid: one per asset in the given order, then, when
// asked for, one row for the add tile. The ticks of the add-assets sheet are
// shown through TickedRole.
class AssetGridModel final : public RecordListModel<Asset> {
public:
    enum Role {
        FilePathRole = Qt::UserRole + 1, // Asset::fileURL(); empty for the add tile
        TickedRole,                      // bool
        AddTileRole,                     // bool: the row of the add tile
    };

    explicit AssetGridModel(bool showsAddTile, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool showsAddTile() const { return m_showsAddTile; }
    int addTileRow() const { return m_showsAddTile ? int(rows().size()) : -1; }

    void setTickedIds(const QSet<QUuid>& ids);

protected:
    int extraRows() const override { return m_showsAddTile ? 1 : 0; }

private:
    bool m_showsAddTile;
    QSet<QUuid> m_tickedIds;
};

} // namespace fw
