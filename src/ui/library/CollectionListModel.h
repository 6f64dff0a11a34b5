#pragma once

#include "ui/library/RecordListModel.h"
#include "core/model/Collection.h"

namespace fw {

// The rows of the collections list: one per collection, in the given order,
// showing its name unchanged and how many assets it holds.
class CollectionListModel final : public RecordListModel<Collection> {
public:
    enum Role {
        AssetCountRole = Qt::UserRole + 1, // int
    };

    using RecordListModel<Collection>::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

} // namespace fw
