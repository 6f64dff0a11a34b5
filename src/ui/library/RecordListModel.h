#pragma once

#include <QAbstractListModel>
#include <memory>
#include <unordered_set>
#include <vector>

namespace fw {

// A list model over records, one row each, in the order given. setRows()
// brings the rows to a new list by removing the rows that went and inserting
// the new ones, so views keep their scroll position, selection and index
// widgets; only a change in the order of rows that stay resets the model.
// Rows that stay are reported changed (their properties may have been
// written). Rows past the records (extraRows) stay at the end.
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
        // The common cases first: nothing moved (a property was written), or
        // rows were added at the end (an import).
        std::size_t head = 0;
        while (head < m_rows.size() && head < next.size() && m_rows[head] == next[head])
            ++head;
        if (head == m_rows.size()) {
            if (head < next.size()) {
                beginInsertRows({}, int(head), int(next.size()) - 1);
                m_rows.insert(m_rows.end(), next.begin() + std::ptrdiff_t(head), next.end());
                endInsertRows();
            }
            if (!m_rows.empty())
                emit dataChanged(index(0), index(int(m_rows.size()) - 1));
            return;
        }

        // Rows that went, in runs from the end so earlier positions hold.
        std::unordered_set<const T*> wanted;
        for (const auto& record : next)
            wanted.insert(record.get());
        for (int end = int(m_rows.size()) - 1; end >= 0;) {
            if (wanted.count(m_rows[std::size_t(end)].get())) {
                --end;
                continue;
            }
            int first = end;
            while (first > 0 && !wanted.count(m_rows[std::size_t(first - 1)].get()))
                --first;
            beginRemoveRows({}, first, end);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + end + 1);
            endRemoveRows();
            end = first - 1;
        }

        // The rows left must come in the new order; anything else starts over.
        std::size_t matched = 0;
        for (std::size_t i = 0; i < next.size() && matched < m_rows.size(); ++i)
            if (next[i] == m_rows[matched])
                ++matched;
        if (matched != m_rows.size()) {
            beginResetModel();
            m_rows = next;
            endResetModel();
            return;
        }

        // New rows, in runs before the next row that stays.
        for (std::size_t i = 0; i < next.size();) {
            if (i < m_rows.size() && m_rows[i] == next[i]) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < next.size() && (i >= m_rows.size() || next[end] != m_rows[i]))
                ++end;
            beginInsertRows({}, int(i), int(end) - 1);
            m_rows.insert(m_rows.begin() + std::ptrdiff_t(i), next.begin() + std::ptrdiff_t(i),
                          next.begin() + std::ptrdiff_t(end));
            endInsertRows();
            i = end;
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
