#pragma once

#include "core/model/ChangeEvent.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class ModelContext;

enum class SortDirection { Ascending, Descending };

// Signal half of a live query (templates cannot declare signals).
class LiveQueryBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    // Emitted after any insert, delete or property write that touches one of
    // the query's watched types; results() already reflects it.
    void changed();
};

// All stored records of T that pass the filter, sorted (stable; ties in store
// order). Follows every insert, delete and write without further action.
// Create with ModelContext::query(); main thread only.
template <typename T>
class LiveQuery final : public LiveQueryBase {
public:
    using Filter = std::function<bool(const T&)>;
    using Less = std::function<bool(const T&, const T&)>;

    const std::vector<std::shared_ptr<T>>& results()
    {
        if (m_dirty)
            refresh();
        return m_results;
    }
    // Also re-evaluate (and signal) on changes to records of this type, for
    // filters or views that read across relationships.
    void watch(RecordType type) { m_watched.push_back(type); }

private:
    friend class ModelContext;
    LiveQuery(ModelContext& context, Filter filter, Less less, QObject* parent);
    void refresh();
    void onChange(const ChangeEvent& event);

    ModelContext& m_context;
    Filter m_filter;
    Less m_less;
    std::vector<RecordType> m_watched{T::staticType};
    std::vector<std::shared_ptr<T>> m_results;
    bool m_dirty = true;
};

// A sort order by one field, e.g. sortBy(&Collection::createdAt, SortDirection::Descending).
template <typename T, typename K>
std::function<bool(const T&, const T&)> sortBy(K (T::*getter)() const, SortDirection direction)
{
    if (direction == SortDirection::Ascending)
        return [getter](const T& a, const T& b) { return (a.*getter)() < (b.*getter)(); };
    return [getter](const T& a, const T& b) { return (b.*getter)() < (a.*getter)(); };
}

} // namespace fw
