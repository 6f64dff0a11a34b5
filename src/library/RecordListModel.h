#pragma once

#include <QAbstractListModel>
#include <memory>
#include <vector>

namespace fw {

// A list model over records, one row each, in the order given. setRows()
// brings the rows to a new list with one removal and one insertion around
// the common head and tail, so views keep their scroll position, selection
// and index widgets across single inserts and deletes; rows that stay are
// reported changed (their properties may have been written). Rows past the
// records (extraRows) stay at the end.
template <typename T>
class RecordListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size()) + extraRows();
    }

    const std::vector<std::shared_ptr<T>>& rows() const { return m_rows; }
    std::shared_ptr<T> record(int row) const
    {
        return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)] : nullptr;
    }
    int rowOf(const T* record) const
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].get() == record)
                return int(i);
        return -1;
    }

    void setRows(const std::vector<std::shared_ptr<T>>& next)
    {
        const std::size_t oldSize = m_rows.size();
        const std::size_t newSize = next.size();
        std::size_t head = 0;
        while (head < oldSize && head < newSize && m_rows[head] == next[head])
            ++head;
        std::size_t tail = 0;
        while (tail < oldSize - head && tail < newSize - head && m_rows[oldSize - 1 - tail] == next[newSize - 1 - tail])
            ++tail;

        const int first = int(head);
        if (const std::size_t removed = oldSize - head - tail; removed > 0) {
            beginRemoveRows({}, first, first + int(removed) - 1);
            m_rows.erase(m_rows.begin() + std::ptrdiff_t(head), m_rows.end() - std::ptrdiff_t(tail));
            endRemoveRows();
        }
        if (const std::size_t added = newSize - head - tail; added > 0) {
            beginInsertRows({}, first, first + int(added) - 1);
            m_rows.insert(m_rows.begin() + std::ptrdiff_t(head), next.begin() + std::ptrdiff_t(head),
                          next.end() - std::ptrdiff_t(tail));
            endInsertRows();
        }
        if (!m_rows.empty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    }

protected:
    virtual int extraRows() const { return 0; }

private:
    std::vector<std::shared_ptr<T>> m_rows;
};

} // namespace fw
