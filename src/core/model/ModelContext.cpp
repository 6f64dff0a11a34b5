/*
 * Keeps the stored records in memory, in one list per type, and writes changes back to SQLite in
 * batches. A changed field arrives in recordDidChange, a new record in adopt and a deletion in
 * remove; each notes the record in m_dirty or its key in m_deleted and emits changed(). The first
 * such note of a turn starts a zero timer, and save() then hands both sets to RecordStore::write,
 * emptying them only on success.
 */
#include "core/model/ModelContext.h"

#include "core/model/PrintLine.h"
#include "core/model/RecordStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace fw {

namespace {
// The enum value doubles as the index into m_records, so RecordType must stay contiguous from 0
// and agree with recordTypeCount.
int slot(RecordType t) { return int(t); }
} // namespace

std::unique_ptr<ModelContext> ModelContext::open(const QString& path, QString* error)
{
    // ":memory:" names no file; to Qt a leading ':' is a resource path.
    if (path != QLatin1String(":memory:")) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("the folder “%1” could not be created").arg(folder);
            return nullptr;
        }
    }
    // Loads at once, so that a damaged file is reported at open, not later.
    RecordStore::Loaded loaded;
    auto store = RecordStore::open(path, &loaded, error);
    if (!store)
        return nullptr;
    std::unique_ptr<ModelContext> ctx(new ModelContext(std::move(store)));
    ctx->m_path = path;
    // Loading filled the records through their setters while they had no context, so nothing was
    // reported and nothing starts out dirty; from here on their writes are tracked.
    for (int t = 0; t < recordTypeCount; ++t) {
        for (auto& r : loaded.records[t])
            r->m_context = ctx.get();
        ctx->m_records[t] = std::move(loaded.records[t]);
    }
    // New keys continue after the highest one in the file, so an insert can't replace an existing
    // row: with 7 as the highest key, the next record gets 8.
    ctx->m_nextPersistentId = loaded.maxPersistentId + 1;
    return ctx;
}

std::unique_ptr<ModelContext> ModelContext::inMemory()
{
    QString error;
    auto ctx = open(QStringLiteral(":memory:"), &error);
    Q_ASSERT(ctx);
    return ctx;
}

QString ModelContext::defaultStorePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Framewright.store"));
}

ModelContext::ModelContext(std::unique_ptr<RecordStore> store) : m_store(std::move(store))
{
    // Quitting must not lose the last turn's changes.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ModelContext::save);
}

ModelContext::~ModelContext()
{
    save();
    // Records may outlive the context in other hands. Without the pointer their later writes are
    // plain field changes instead of calls into a destroyed object.
    for (auto& list : m_records)
        for (auto& r : list)
            r->m_context = nullptr;
}

const std::vector<std::shared_ptr<Record>>& ModelContext::all(RecordType type) const { return m_records[slot(type)]; }

void ModelContext::insert(const std::shared_ptr<Record>& record)
{
    // A deleted record stays deleted: inserting it again has no effect.
    if (!record || record->m_deleted || record->m_context)
        return;
    adopt(record);
}

// Stores the record, then recurses along its references; a null or already stored one returns at
// once. The context is set before recursing, so a record met twice is stored once. For a new slide
// with a new asset in a new collection, the keys rise from slide to asset to collection, while the
// Inserted events come in reverse: collection, asset, slide.
void ModelContext::adopt(const std::shared_ptr<Record>& record)
{
    if (!record || record->m_context == this || record->m_deleted)
        return;
    Q_ASSERT(!record->m_context); // records belong to one context
    record->m_context = this;
    record->m_persistentId = m_nextPersistentId++;
    m_records[slot(record->recordType())].push_back(record);
    markDirty(*record);

    // Everything it refers to becomes stored with it.
    switch (record->recordType()) {
    case RecordType::Asset:
        adopt(static_cast<Asset&>(*record).m_collection);
        break;
    case RecordType::Slide:
        adopt(static_cast<Slide&>(*record).m_asset);
        break;
    case RecordType::Slideshow: {
        auto& show = static_cast<Slideshow&>(*record);
        adopt(show.m_collection);
        for (auto& s : show.m_slides) {
            // The slide's "slideshow" and "position" columns are computed from the owner at save
            // time.
            s->m_owner = &show;
            adopt(s);
        }
        break;
    }
    default:
        break;
    }
    emitChange(ChangeEvent::Kind::Inserted, *record);
    if (record->recordType() == RecordType::Asset) {
        // Only the inverse side of the collection changed, which has no column, so the collection
        // is reported but not marked dirty.
        if (auto& c = static_cast<Asset&>(*record).m_collection)
            emitChange(ChangeEvent::Kind::Updated, *c, Property::assets);
    } else if (record->recordType() == RecordType::Slideshow) {
        if (auto& c = static_cast<Slideshow&>(*record).m_collection)
            emitChange(ChangeEvent::Kind::Updated, *c, Property::slideshows);
    }
}

void ModelContext::remove(const std::shared_ptr<Record>& record)
{
    if (!record || record->m_context != this || record->m_deleted)
        return;
    // Keeps the record alive while the rules below run.
    const std::shared_ptr<Record> keep = record;

    switch (record->recordType()) {
    case RecordType::Slideshow: {
        auto& show = static_cast<Slideshow&>(*record);
        // Clearing m_owner first makes the nested remove skip its erase on m_slides, which would
        // otherwise change the list this loop is walking.
        for (const auto& s : show.m_slides) {
            s->m_owner = nullptr; // the deleted slideshow keeps its list
            remove(s);
        }
        if (show.m_collection)
            emitChange(ChangeEvent::Kind::Updated, *show.m_collection, Property::slideshows);
        break;
    }
    case RecordType::Asset: {
        auto& asset = static_cast<Asset&>(*record);
        // fetch returns a vector of its own, so writes made in the loop can't disturb the
        // iteration.
        for (const auto& s : fetch<Slide>([&](const Slide& s) { return s.asset().get() == &asset; }))
            s->setAsset(nullptr);
        if (asset.m_collection)
            emitChange(ChangeEvent::Kind::Updated, *asset.m_collection, Property::assets);
        break;
    }
    case RecordType::Collection: {
        auto* c = record.get();
        for (const auto& a : fetch<Asset>([&](const Asset& a) { return a.collection().get() == c; }))
            a->setCollection(nullptr);
        for (const auto& s : fetch<Slideshow>([&](const Slideshow& s) { return s.collection().get() == c; }))
            s->setCollection(nullptr);
        break;
    }
    case RecordType::Slide: {
        auto& slide = static_cast<Slide&>(*record);
        if (Slideshow* owner = slide.m_owner; owner && !owner->m_deleted) {
            auto& list = owner->m_slides;
            list.erase(std::remove(list.begin(), list.end(), record), list.end());
            // A slide's position is its index in this list, so the remaining ones are saved again.
            // Deleting the second of four slides moves indexes 2 and 3 to 1 and 2.
            for (auto& s : list)
                markDirty(*s);
            emitChange(ChangeEvent::Kind::Updated, *owner, Property::slides);
        }
        break;
    }
    default:
        break;
    }

    auto& list = m_records[slot(record->recordType())];
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
    // m_dirty holds raw pointers, so the record must leave it before it can be freed.
    m_dirty.erase(record.get());
    // A record inserted and removed before any save has no row yet; its DELETE simply matches
    // nothing.
    m_deleted.emplace_back(record->recordType(), record->m_persistentId);
    record->m_deleted = true;
    scheduleSave();
    emitChange(ChangeEvent::Kind::Deleted, *record);
    // Cleared after the signal, so a direct listener still sees the context of the deleted record.
    record->m_context = nullptr;
}

void ModelContext::recordDidChange(Record& record, Property property)
{
    if (record.m_context != this || record.m_deleted)
        return;
    markDirty(record);
    emitChange(ChangeEvent::Kind::Updated, record, property);
}

void ModelContext::collectionMembershipChanged(Record& member, const std::shared_ptr<Collection>& old,
                                               const std::shared_ptr<Collection>& now, Property inverse)
{
    // Adopted first, so that the new collection has a key by the time the member's row is written.
    if (now)
        adopt(now);
    recordDidChange(member, Property::collection);
    if (old && !old->isDeleted())
        emitChange(ChangeEvent::Kind::Updated, *old, inverse);
    if (now)
        emitChange(ChangeEvent::Kind::Updated, *now, inverse);
}

// The record must already be owned by a shared_ptr, or shared_from_this() throws.
void ModelContext::emitChange(ChangeEvent::Kind kind, Record& record, Property property)
{
    emit changed(ChangeEvent{kind, record.recordType(), record.shared_from_this(), property});
}

void ModelContext::markDirty(Record& record)
{
    if (record.m_context != this || record.m_deleted)
        return;
    m_dirty.insert(&record);
    scheduleSave();
}

void ModelContext::scheduleSave()
{
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    // Runs once the current turn of the event loop is over: one transaction per turn.
    QTimer::singleShot(0, this, &ModelContext::save);
}

bool ModelContext::hasPendingChanges() const { return !m_dirty.empty() || !m_deleted.empty(); }

bool ModelContext::save()
{
    // Cleared even if the write below fails, so that the next change can start a timer again.
    m_saveScheduled = false;
    if (!hasPendingChanges())
        return true;
    // Records in store order, so a slideshow and its slides go in together.
    std::vector<Record*> upserts(m_dirty.begin(), m_dirty.end());
    std::sort(upserts.begin(), upserts.end(),
              [](const Record* a, const Record* b) { return a->persistentId() < b->persistentId(); });
    QString error;
    if (!m_store->write(upserts, m_deleted, &error)) {
        printLine(QStringLiteral("Failed to save records: ") + error);
        return false; // kept pending; the next change retries
    }
    m_dirty.clear();
    m_deleted.clear();
    return true;
}

} // namespace fw
