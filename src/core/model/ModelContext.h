#pragma once

#include "core/model/Asset.h"
#include "core/model/ChangeEvent.h"
#include "core/model/Collection.h"
#include "core/model/ContentTemplate.h"
#include "core/model/LiveQuery.h"
#include "core/model/Slide.h"
#include "core/model/SlidePreset.h"
#include "core/model/Slideshow.h"

#include <QObject>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace fw {

class RecordStore;

// The one object store of a run, shared by every window. Owns every record,
// applies the delete rules, reports every change, and saves by itself: all
// changes of one event-loop turn go to disk in one SQLite transaction (and at
// destruction). Undo is off. Main thread only.
class ModelContext final : public QObject {
    Q_OBJECT
public:
    // Opens (or creates) the store file. A file that cannot be opened is left
    // untouched; nullptr is returned with the reason in *error.
    static std::unique_ptr<ModelContext> open(const QString& path, QString* error);
    // A store that keeps nothing on disk (tests, previews).
    static std::unique_ptr<ModelContext> inMemory();
    // Default store file: <AppDataLocation>/Framewright.store
    static QString defaultStorePath();

    ~ModelContext() override;

    QString path() const { return m_path; }

    // Inserts the record and every record it refers to that is not yet stored.
    void insert(const std::shared_ptr<Record>& record);
    // Deletes it with the delete rules (cascade slides, nullify the rest).
    void remove(const std::shared_ptr<Record>& record);

    // All stored records of T in store order, optionally those passing a filter.
    template <typename T>
    std::vector<std::shared_ptr<T>> fetch(const std::function<bool(const T&)>& filter = {}) const;

    // A live query; owned by parent (or by the caller when parent is null).
    template <typename T>
    LiveQuery<T>* query(typename LiveQuery<T>::Less sort = {}, typename LiveQuery<T>::Filter filter = {},
                        QObject* parent = nullptr);

    // Writes pending changes now; false (with the reason printed) on failure.
    bool save();
    bool hasPendingChanges() const;

    // Reported by records; not for general use.
    void recordDidChange(Record& record, Property property);

signals:
    void changed(const fw::ChangeEvent& event);

private:
    explicit ModelContext(std::unique_ptr<RecordStore> store);
    friend class Asset;
    friend class Slide;
    friend class Slideshow;
    friend class Collection;

    const std::vector<std::shared_ptr<Record>>& all(RecordType type) const;
    void adopt(const std::shared_ptr<Record>& record);
    void emitChange(ChangeEvent::Kind kind, Record& record, Property property = Property::none);
    void markDirty(Record& record);
    void scheduleSave();
    // A member moved between collections: stores the new one and reports the
    // member's write and both collections' inverse side.
    void collectionMembershipChanged(Record& member, const std::shared_ptr<Collection>& old,
                                     const std::shared_ptr<Collection>& now, Property inverse);

    std::unique_ptr<RecordStore> m_store;
    QString m_path;
    std::vector<std::shared_ptr<Record>> m_records[recordTypeCount];
    qint64 m_nextPersistentId = 1;
    std::unordered_set<Record*> m_dirty;
    std::vector<std::pair<RecordType, qint64>> m_deleted;
    bool m_saveScheduled = false;
};

template <typename T>
std::vector<std::shared_ptr<T>> ModelContext::fetch(const std::function<bool(const T&)>& filter) const
{
    std::vector<std::shared_ptr<T>> out;
    for (const auto& r : all(T::staticType)) {
        auto t = std::static_pointer_cast<T>(r);
        if (!filter || filter(*t))
            out.push_back(std::move(t));
    }
    return out;
}

template <typename T>
LiveQuery<T>* ModelContext::query(typename LiveQuery<T>::Less sort, typename LiveQuery<T>::Filter filter,
                                  QObject* parent)
{
    return new LiveQuery<T>(*this, std::move(filter), std::move(sort), parent);
}

template <typename T>
LiveQuery<T>::LiveQuery(ModelContext& context, Filter filter, Less less, QObject* parent)
    : LiveQueryBase(parent), m_context(context), m_filter(std::move(filter)), m_less(std::move(less))
{
    QObject::connect(&context, &ModelContext::changed, this, &LiveQuery<T>::onChange);
}

template <typename T>
void LiveQuery<T>::refresh()
{
    m_results = m_context.template fetch<T>(m_filter);
    if (m_less)
        std::stable_sort(m_results.begin(), m_results.end(),
                         [this](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) { return m_less(*a, *b); });
    m_dirty = false;
}

template <typename T>
void LiveQuery<T>::onChange(const ChangeEvent& event)
{
    if (std::find(m_watched.begin(), m_watched.end(), event.type) == m_watched.end())
        return;
    m_dirty = true;
    emit changed();
}

} // namespace fw
