/*
 * Checks how the grid model moves from one list of rows to another, using a table of list pairs.
 * Each case fills a model, takes persistent indexes to a row that stays and to the add tile, sets
 * the second list, and compares rows, indexes and reset count. The assets are shared from one
 * pool, so a row that stays is the same object in both lists.
 */
#include "ui/library/AssetGridModel.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace fw::test {
namespace {

// Rows are brought to a new list in place: what stays keeps its persistent
// index (scroll position, selection and the add tile's widget hang on it).
TEST(RecordListModelTest, SetRowsReachesTheNewListAndKeepsRowsThatStay)
{
    std::vector<std::shared_ptr<Asset>> pool;
    for (int i = 0; i < 6; ++i)
        pool.push_back(Asset::create(QStringLiteral("%1.png").arg(i), QStringLiteral("%1").arg(i)));
    const auto pick = [&](std::initializer_list<int> ids) {
        std::vector<std::shared_ptr<Asset>> rows;
        for (int id : ids)
            rows.push_back(pool[std::size_t(id)]);
        return rows;
    };
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Asset>> from, to;
        int kept;   // id of a row present in both, or -1
        bool reset; // only a new order of the rows that stay resets
    };
    const Case cases[] = {
        {"insert at the top", pick({1, 2, 3}), pick({0, 1, 2, 3}), 2, false},
        {"insert in the middle", pick({0, 1, 3}), pick({0, 1, 2, 3}), 3, false},
        {"append", pick({0, 1}), pick({0, 1, 2, 3, 4}), 1, false},
        {"remove one", pick({0, 1, 2, 3}), pick({0, 2, 3}), 3, false},
        {"remove at both ends", pick({0, 1, 2, 3}), pick({1, 2}), 2, false},
        {"replace the middle", pick({0, 1, 2, 5}), pick({0, 3, 4, 5}), 5, false},
        {"remove and insert apart", pick({0, 1, 2, 3, 4}), pick({5, 1, 3, 4}), 3, false},
        {"empty", pick({0, 1}), pick({}), -1, false},
        {"reorder", pick({0, 1, 2}), pick({2, 0, 1}), -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetGridModel model(true);
        model.setRows(c.from);
        ASSERT_EQ(model.rowCount(), int(c.from.size()) + 1);
        // Without a kept row this is -1, which gives an invalid index that is not looked at later.
        const int keptRow = c.kept >= 0 ? model.rowOf(pool[std::size_t(c.kept)].get()) : -1;
        QPersistentModelIndex kept(model.index(keptRow));
        QPersistentModelIndex addTile(model.index(model.addTileRow()));
        // Created after the first setRows, so only resets caused by the second call are counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.setRows(c.to);

        EXPECT_EQ(resets.count(), c.reset ? 1 : 0);
        EXPECT_EQ(model.rows(), c.to);
        EXPECT_EQ(model.rowCount(), int(c.to.size()) + 1);
        EXPECT_TRUE(model.index(int(c.to.size())).data(AssetGridModel::AddTileRole).toBool());
        // A reset invalidates persistent indexes, so the add tile's index is followed only in the
        // other cases.
        if (!c.reset) {
            EXPECT_EQ(addTile.row(), int(c.to.size()));
        }
        if (c.kept >= 0) {
            ASSERT_TRUE(kept.isValid());
            // The index must have moved with its asset: with an insert at the top, id 2 goes from
            // row 1 to row 2.
            EXPECT_EQ(model.record(kept.row()), pool[std::size_t(c.kept)]);
        }
    }
}

} // namespace
} // namespace fw::test
