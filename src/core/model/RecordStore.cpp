#include "core/model/RecordStore.h"

#include "core/model/Asset.h"
#include "core/model/Collection.h"
#include "core/model/ContentTemplate.h"
#include "core/model/Slide.h"
#include "core/model/SlidePreset.h"
#include "core/model/Slideshow.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace fw {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x46524D57; // "FRMW"

constexpr const char* kTableNames[6] = {"Asset", "Collection", "Slideshow", "Slide", "SlidePreset", "ContentTemplate"};

// Columns follow the records' declaration order.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS "Asset" (
  "pk" INTEGER PRIMARY KEY, "id" TEXT NOT NULL, "filename" TEXT NOT NULL, "name" TEXT NOT NULL,
  "collection" INTEGER);
CREATE TABLE IF NOT EXISTS "ContentTemplate" (
  "pk" INTEGER PRIMARY KEY, "id" TEXT NOT NULL, "name" TEXT NOT NULL, "content" TEXT NOT NULL,
  "createdAt" INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS "SlidePreset" (
  "pk" INTEGER PRIMARY KEY, "id" TEXT NOT NULL, "name" TEXT NOT NULL, "createdAt" INTEGER NOT NULL,
  "textX" REAL NOT NULL, "textY" REAL NOT NULL, "subtitleX" REAL NOT NULL, "subtitleY" REAL NOT NULL,
  "textScale" REAL NOT NULL, "subtitleScale" REAL NOT NULL, "textStyle" TEXT NOT NULL,
  "boxColorHex" TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS "Slide" (
  "pk" INTEGER PRIMARY KEY, "id" TEXT NOT NULL, "text" TEXT NOT NULL, "subtitle" TEXT NOT NULL DEFAULT '',
  "textStyle" TEXT NOT NULL DEFAULT 'classic', "textX" REAL NOT NULL DEFAULT 0.5,
  "textY" REAL NOT NULL DEFAULT 0.5, "textScale" REAL NOT NULL DEFAULT 1.0,
  "subtitleX" REAL NOT NULL DEFAULT 0.5, "subtitleY" REAL NOT NULL DEFAULT 0.8,
  "subtitleScale" REAL NOT NULL DEFAULT 1.0, "order" INTEGER NOT NULL DEFAULT 0,
  "boxColorHex" TEXT NOT NULL DEFAULT 'FFFFFF', "imageFilename" TEXT, "asset" INTEGER,
  "slideshow" INTEGER, "position" INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS "Slideshow" (
  "pk" INTEGER PRIMARY KEY, "id" TEXT NOT NULL, "createdAt" INTEGER NOT NULL,
  "aspectRatio" TEXT DEFAULT '9:16', "collection" INTEGER, "batchId" TEXT, "batchName" TEXT);
CREATE TABLE IF NOT EXISTS "Collection" (
  "pk" INTEGER PRIMARY KEY, "id" TEXT NOT NULL, "name" TEXT NOT NULL, "createdAt" INTEGER NOT NULL);
)sql";

constexpr const char* kUpsertSql[6] = {
    R"(INSERT OR REPLACE INTO "Asset" ("pk","id","filename","name","collection") VALUES (?,?,?,?,?))",
    R"(INSERT OR REPLACE INTO "Collection" ("pk","id","name","createdAt") VALUES (?,?,?,?))",
    R"(INSERT OR REPLACE INTO "Slideshow" ("pk","id","createdAt","aspectRatio","collection","batchId","batchName")
       VALUES (?,?,?,?,?,?,?))",
    R"(INSERT OR REPLACE INTO "Slide" ("pk","id","text","subtitle","textStyle","textX","textY","textScale",
       "subtitleX","subtitleY","subtitleScale","order","boxColorHex","imageFilename","asset","slideshow","position")
       VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))",
    R"(INSERT OR REPLACE INTO "SlidePreset" ("pk","id","name","createdAt","textX","textY","subtitleX","subtitleY",
       "textScale","subtitleScale","textStyle","boxColorHex") VALUES (?,?,?,?,?,?,?,?,?,?,?,?))",
    R"(INSERT OR REPLACE INTO "ContentTemplate" ("pk","id","name","content","createdAt") VALUES (?,?,?,?,?))",
};

std::int64_t toStored(const QDateTime& t) { return t.isValid() ? t.toMSecsSinceEpoch() : 0; }
QDateTime fromStored(std::int64_t ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

std::optional<std::int64_t> pidOf(const std::shared_ptr<Record>& r)
{
    if (!r || r->persistentId() == 0 || r->isDeleted())
        return std::nullopt;
    return r->persistentId();
}

} // namespace

RecordStore::RecordStore(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db)) {}
RecordStore::~RecordStore() = default;

std::unique_ptr<RecordStore> RecordStore::open(const QString& path, QString* error)
{
    QString reason;
    auto db = SqliteDatabase::open(path, &reason);
    if (!db) {
        *error = reason;
        return nullptr;
    }
    // Read the header first: a file that is not a database fails here, before
    // anything could be written to it.
    auto check = db->prepare("SELECT count(*) FROM sqlite_master", &reason);
    if (!check.isValid() || (!check.step() && check.failed())) {
        *error = reason.isEmpty() ? db->lastError() : reason;
        return nullptr;
    }
    check = SqliteStatement();
    auto pragma = [&](const char* sql) -> std::int64_t {
        auto st = db->prepare(sql);
        return st.isValid() && st.step() ? st.int64(0) : -1;
    };
    const std::int64_t appId = pragma("PRAGMA application_id");
    const std::int64_t version = pragma("PRAGMA user_version");
    const std::int64_t tables = pragma("SELECT count(*) FROM sqlite_master");
    if (appId != 0 && appId != kApplicationId) {
        *error = QStringLiteral("the file is a database of another application");
        return nullptr;
    }
    if (appId == 0 && tables > 0) {
        *error = QStringLiteral("the file is a database that Framewright did not create");
        return nullptr;
    }
    if (version > kSchemaVersion) {
        *error = QStringLiteral("the store was written by a newer version of Framewright");
        return nullptr;
    }
    if (path != QLatin1String(":memory:")) {
        // One process at a time: the exclusive lock is held until the store closes,
        // so a second instance is refused instead of writing behind our back.
        if (!db->exec("PRAGMA locking_mode=EXCLUSIVE", &reason) || !db->exec("PRAGMA journal_mode=WAL", &reason) ||
            !db->exec("PRAGMA synchronous=NORMAL", &reason) || !db->exec("BEGIN EXCLUSIVE; COMMIT;", &reason)) {
            *error = reason;
            return nullptr;
        }
    }
    if (!db->exec("BEGIN", &reason) || !db->exec(kSchema, &reason) ||
        !db->exec(QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=%2;")
                      .arg(kApplicationId)
                      .arg(kSchemaVersion)
                      .toUtf8()
                      .constData(),
                  &reason) ||
        !db->exec("COMMIT", &reason)) {
        db->exec("ROLLBACK");
        *error = reason;
        return nullptr;
    }
    std::unique_ptr<RecordStore> store(new RecordStore(std::move(db)));
    if (!store->prepareStatements(error))
        return nullptr;
    return store;
}

bool RecordStore::prepareStatements(QString* error)
{
    for (int t = 0; t < 6; ++t) {
        m_upsert[t] = m_db->prepare(kUpsertSql[t], error);
        const QByteArray del = QByteArray("DELETE FROM \"") + kTableNames[t] + "\" WHERE \"pk\"=?";
        m_delete[t] = m_db->prepare(del.constData(), error);
        if (!m_upsert[t].isValid() || !m_delete[t].isValid())
            return false;
    }
    return true;
}

bool RecordStore::load(Loaded& out, QString* error)
{
    auto select = [&](const char* sql) {
        SqliteStatement st = m_db->prepare(sql, error);
        return st;
    };
    auto track = [&](std::int64_t pk) { out.maxPersistentId = std::max<qint64>(out.maxPersistentId, pk); };
    auto uuid = [](const QString& s) { return QUuid::fromString(s); };

    std::map<std::int64_t, std::shared_ptr<Collection>> collections;
    std::map<std::int64_t, std::shared_ptr<Asset>> assets;

    auto st = select(R"(SELECT "pk","id","name","createdAt" FROM "Collection" ORDER BY "pk")");
    if (!st.isValid())
        return false;
    while (st.step()) {
        auto c = std::make_shared<Collection>(uuid(st.text(1)));
        c->m_persistentId = st.int64(0);
        c->m_name = st.text(2);
        c->m_createdAt = fromStored(st.int64(3));
        collections[c->m_persistentId] = c;
        out.records[int(RecordType::Collection)].push_back(c);
        track(c->m_persistentId);
    }

    st = select(R"(SELECT "pk","id","filename","name","collection" FROM "Asset" ORDER BY "pk")");
    if (!st.isValid())
        return false;
    while (st.step()) {
        auto a = std::make_shared<Asset>(uuid(st.text(1)));
        a->m_persistentId = st.int64(0);
        a->m_filename = st.text(2);
        a->m_name = st.text(3);
        if (auto c = st.optionalInt64(4); c && collections.count(*c))
            a->m_collection = collections[*c];
        assets[a->m_persistentId] = a;
        out.records[int(RecordType::Asset)].push_back(a);
        track(a->m_persistentId);
    }

    // Slides join through their slideshow; ones whose slideshow is gone are unreachable.
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::shared_ptr<Slide>>>> slidesByShow;
    st = select(R"(SELECT "pk","id","text","subtitle","textStyle","textX","textY","textScale","subtitleX",
        "subtitleY","subtitleScale","order","boxColorHex","imageFilename","asset","slideshow","position"
        FROM "Slide" ORDER BY "pk")");
    if (!st.isValid())
        return false;
    while (st.step()) {
        auto s = std::make_shared<Slide>(uuid(st.text(1)));
        s->m_persistentId = st.int64(0);
        s->m_text = st.text(2);
        s->m_subtitle = st.text(3);
        s->m_textStyle = TextStyles::fromRawValue(st.text(4)).value_or(TextStyle::classic);
        s->m_textX = st.real(5);
        s->m_textY = st.real(6);
        s->m_textScale = st.real(7);
        s->m_subtitleX = st.real(8);
        s->m_subtitleY = st.real(9);
        s->m_subtitleScale = st.real(10);
        s->m_order = st.int64(11);
        s->m_boxColorHex = st.text(12);
        s->m_imageFilename = st.optionalText(13);
        if (auto a = st.optionalInt64(14); a && assets.count(*a))
            s->m_asset = assets[*a];
        track(s->m_persistentId);
        if (auto show = st.optionalInt64(15))
            slidesByShow[*show].emplace_back(st.int64(16), s);
    }

    st = select(R"(SELECT "pk","id","createdAt","aspectRatio","collection","batchId","batchName"
        FROM "Slideshow" ORDER BY "pk")");
    if (!st.isValid())
        return false;
    while (st.step()) {
        auto show = std::make_shared<Slideshow>(uuid(st.text(1)));
        show->m_persistentId = st.int64(0);
        show->m_createdAt = fromStored(st.int64(2));
        const auto ratio = st.optionalText(3);
        show->m_aspectRatio = ratio ? AspectRatios::fromRawValue(*ratio) : std::nullopt;
        if (auto c = st.optionalInt64(4); c && collections.count(*c))
            show->m_collection = collections[*c];
        if (auto b = st.optionalText(5))
            show->m_batchId = uuid(*b);
        show->m_batchName = st.optionalText(6);
        auto& members = slidesByShow[show->m_persistentId];
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [position, slide] : members) {
            slide->m_owner = show.get();
            show->m_slides.push_back(slide);
            out.records[int(RecordType::Slide)].push_back(slide);
        }
        out.records[int(RecordType::Slideshow)].push_back(show);
        track(show->m_persistentId);
    }
    auto& slides = out.records[int(RecordType::Slide)];
    std::sort(slides.begin(), slides.end(), [](const auto& a, const auto& b) {
        return a->persistentId() < b->persistentId();
    });

    st = select(R"(SELECT "pk","id","name","createdAt","textX","textY","subtitleX","subtitleY","textScale",
        "subtitleScale","textStyle","boxColorHex" FROM "SlidePreset" ORDER BY "pk")");
    if (!st.isValid())
        return false;
    while (st.step()) {
        auto p = std::make_shared<SlidePreset>(uuid(st.text(1)));
        p->m_persistentId = st.int64(0);
        p->m_name = st.text(2);
        p->m_createdAt = fromStored(st.int64(3));
        p->m_textX = st.real(4);
        p->m_textY = st.real(5);
        p->m_subtitleX = st.real(6);
        p->m_subtitleY = st.real(7);
        p->m_textScale = st.real(8);
        p->m_subtitleScale = st.real(9);
        p->m_textStyle = TextStyles::fromRawValue(st.text(10)).value_or(TextStyle::classic);
        p->m_boxColorHex = st.text(11);
        out.records[int(RecordType::SlidePreset)].push_back(p);
        track(p->m_persistentId);
    }

    st = select(R"(SELECT "pk","id","name","content","createdAt" FROM "ContentTemplate" ORDER BY "pk")");
    if (!st.isValid())
        return false;
    while (st.step()) {
        auto t = std::make_shared<ContentTemplate>(uuid(st.text(1)));
        t->m_persistentId = st.int64(0);
        t->m_name = st.text(2);
        t->m_content = st.text(3);
        t->m_createdAt = fromStored(st.int64(4));
        out.records[int(RecordType::ContentTemplate)].push_back(t);
        track(t->m_persistentId);
    }
    return true;
}

bool RecordStore::writeRecord(Record& record)
{
    SqliteStatement& st = m_upsert[int(record.recordType())];
    st.reset();
    st.bind(1, std::int64_t(record.persistentId()));
    st.bind(2, uuidText(record.id()));
    switch (record.recordType()) {
    case RecordType::Asset: {
        auto& a = static_cast<Asset&>(record);
        st.bind(3, a.m_filename);
        st.bind(4, a.m_name);
        st.bind(5, pidOf(a.m_collection));
        break;
    }
    case RecordType::Collection: {
        auto& c = static_cast<Collection&>(record);
        st.bind(3, c.m_name);
        st.bind(4, toStored(c.m_createdAt));
        break;
    }
    case RecordType::Slideshow: {
        auto& s = static_cast<Slideshow&>(record);
        st.bind(3, toStored(s.m_createdAt));
        st.bind(4, s.m_aspectRatio ? std::optional<QString>(AspectRatios::rawValue(*s.m_aspectRatio)) : std::nullopt);
        st.bind(5, pidOf(s.m_collection));
        st.bind(6, s.m_batchId ? std::optional<QString>(uuidText(*s.m_batchId)) : std::nullopt);
        st.bind(7, s.m_batchName);
        break;
    }
    case RecordType::Slide: {
        auto& s = static_cast<Slide&>(record);
        st.bind(3, s.m_text);
        st.bind(4, s.m_subtitle);
        st.bind(5, TextStyles::rawValue(s.m_textStyle));
        st.bind(6, s.m_textX);
        st.bind(7, s.m_textY);
        st.bind(8, s.m_textScale);
        st.bind(9, s.m_subtitleX);
        st.bind(10, s.m_subtitleY);
        st.bind(11, s.m_subtitleScale);
        st.bind(12, std::int64_t(s.m_order));
        st.bind(13, s.m_boxColorHex);
        st.bind(14, s.m_imageFilename);
        st.bind(15, pidOf(s.m_asset));
        std::int64_t position = 0;
        if (s.m_owner) {
            const auto& list = s.m_owner->m_slides;
            position = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &s; }) -
                       list.begin();
            st.bind(16, std::int64_t(s.m_owner->persistentId()));
        } else {
            st.bindNull(16);
        }
        st.bind(17, position);
        break;
    }
    case RecordType::SlidePreset: {
        auto& p = static_cast<SlidePreset&>(record);
        st.bind(3, p.m_name);
        st.bind(4, toStored(p.m_createdAt));
        st.bind(5, p.m_textX);
        st.bind(6, p.m_textY);
        st.bind(7, p.m_subtitleX);
        st.bind(8, p.m_subtitleY);
        st.bind(9, p.m_textScale);
        st.bind(10, p.m_subtitleScale);
        st.bind(11, TextStyles::rawValue(p.m_textStyle));
        st.bind(12, p.m_boxColorHex);
        break;
    }
    case RecordType::ContentTemplate: {
        auto& t = static_cast<ContentTemplate&>(record);
        st.bind(3, t.m_name);
        st.bind(4, t.m_content);
        st.bind(5, toStored(t.m_createdAt));
        break;
    }
    }
    st.step();
    return !st.failed();
}

bool RecordStore::write(const std::vector<Record*>& upserts,
                        const std::vector<std::pair<RecordType, qint64>>& deletes, QString* error)
{
    if (!m_db->exec("BEGIN IMMEDIATE", error))
        return false;
    bool ok = true;
    for (const auto& [type, pid] : deletes) {
        SqliteStatement& st = m_delete[int(type)];
        st.reset();
        st.bind(1, std::int64_t(pid));
        st.step();
        if (st.failed()) {
            ok = false;
            break;
        }
    }
    for (size_t i = 0; ok && i < upserts.size(); ++i)
        ok = writeRecord(*upserts[i]);
    if (!ok) {
        if (error)
            *error = m_db->lastError();
        m_db->exec("ROLLBACK");
        return false;
    }
    return m_db->exec("COMMIT", error);
}

} // namespace fw
