/*
 * Maps the record types to SQLite tables and moves records between memory and the file. tables()
 * is the single description: each column joins a getter and a setter to an SQL type, and the
 * schema, the statements, loading and writing all walk it in the same order. open() checks the
 * file, creates or migrates the schema and loads the records in one transaction, then prepares the
 * statements that write() reuses. Loading takes two passes, because a slide's place is just a key
 * and a number until its slideshow has been read.
 */
#include "core/model/RecordStore.h"

#include "core/model/Asset.h"
#include "core/model/Collection.h"
#include "core/model/ContentTemplate.h"
#include "core/model/Slide.h"
#include "core/model/SlidePreset.h"
#include "core/model/Slideshow.h"

#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <sqlite3.h>

namespace fw {

namespace {

// Stamped into the file header; open() refuses a database that carries another nonzero id.
constexpr int kApplicationId = 0x46524D57; // "FRMW"
// The version while there are no migration steps; the first step must carry a higher one.
constexpr int kFirstSchemaVersion = 1;

using SqlValue = RecordStore::SqlValue;
using SqlType = RecordStore::SqlType;
using LoadState = RecordStore::LoadState;

// Says whether the column gets a DEFAULT clause; the value itself is taken from a newly made
// record.
constexpr bool kWithDefault = true;
constexpr bool kNoDefault = false;

// Gives the text, or nullopt for NULL and for numbers.
std::optional<QString> optionalText(const SqlValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    return std::nullopt;
}
// A real is cut toward zero, so 2.9 gives 2; NULL and text give 0.
std::int64_t integer(const SqlValue& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return std::int64_t(*d);
    const auto* i = std::get_if<std::int64_t>(&v);
    return i ? *i : 0;
}

// How a property's value is kept in its column: the column's type, whether it
// may be NULL, and the conversions. A to-one relationship keeps the key.
template <typename T>
struct StoredAs;
// NULL reads as an empty string instead of stopping the load.
template <>
struct StoredAs<QString> {
    static constexpr SqlType type = SqlType::text;
    static constexpr bool optional = false;
    static SqlValue to(const QString& v) { return v; }
    static QString from(const SqlValue& v, const LoadState&) { return optionalText(v).value_or(QString()); }
};
// Unset is written as NULL, and NULL reads back as unset.
template <>
struct StoredAs<std::optional<QString>> {
    static constexpr SqlType type = SqlType::text;
    static constexpr bool optional = true;
    static SqlValue to(const std::optional<QString>& v) { return v ? SqlValue(*v) : SqlValue(); }
    static std::optional<QString> from(const SqlValue& v, const LoadState&) { return optionalText(v); }
};
// An integer value is accepted too, so 1 reads as 1.0; NULL gives 0.0.
template <>
struct StoredAs<double> {
    static constexpr SqlType type = SqlType::real;
    static constexpr bool optional = false;
    static SqlValue to(double v) { return v; }
    static double from(const SqlValue& v, const LoadState&)
    {
        if (const auto* i = std::get_if<std::int64_t>(&v))
            return double(*i);
        const auto* d = std::get_if<double>(&v);
        return d ? *d : 0.0;
    }
};
template <>
struct StoredAs<qint64> {
    static constexpr SqlType type = SqlType::integer;
    static constexpr bool optional = false;
    static SqlValue to(qint64 v) { return std::int64_t(v); }
    static qint64 from(const SqlValue& v, const LoadState&) { return integer(v); }
};
// Keeps the instant but not the time zone, so reading gives local time. The column can't be NULL,
// so an invalid date is written as 0.
template <>
struct StoredAs<QDateTime> { // milliseconds since the epoch
    static constexpr SqlType type = SqlType::integer;
    static constexpr bool optional = false;
    static SqlValue to(const QDateTime& v) { return std::int64_t(v.isValid() ? v.toMSecsSinceEpoch() : 0); }
    static QDateTime from(const SqlValue& v, const LoadState&) { return QDateTime::fromMSecsSinceEpoch(integer(v)); }
};
// The column can't be NULL, so a text that fromRawValue doesn't match falls back to classic.
template <>
struct StoredAs<TextStyle> { // raw value
    static constexpr SqlType type = SqlType::text;
    static constexpr bool optional = false;
    static SqlValue to(TextStyle v) { return TextStyles::rawValue(v); }
    static TextStyle from(const SqlValue& v, const LoadState&)
    {
        return TextStyles::fromRawValue(optionalText(v).value_or(QString())).value_or(TextStyle::classic);
    }
};
// A text that fromRawValue doesn't match reads as unset, just like NULL.
template <>
struct StoredAs<std::optional<AspectRatio>> { // raw value
    static constexpr SqlType type = SqlType::text;
    static constexpr bool optional = true;
    static SqlValue to(std::optional<AspectRatio> v) { return v ? SqlValue(AspectRatios::rawValue(*v)) : SqlValue(); }
    static std::optional<AspectRatio> from(const SqlValue& v, const LoadState&)
    {
        const auto raw = optionalText(v);
        return raw ? AspectRatios::fromRawValue(*raw) : std::nullopt;
    }
};
// fromString gives a null QUuid for malformed text, so the optional is set in that case; only NULL
// reads as unset.
template <>
struct StoredAs<std::optional<QUuid>> { // upper-case text form
    static constexpr SqlType type = SqlType::text;
    static constexpr bool optional = true;
    static SqlValue to(const std::optional<QUuid>& v) { return v ? SqlValue(uuidText(*v)) : SqlValue(); }
    static std::optional<QUuid> from(const SqlValue& v, const LoadState&)
    {
        const auto raw = optionalText(v);
        return raw ? std::optional<QUuid>(QUuid::fromString(*raw)) : std::nullopt;
    }
};
template <typename X>
struct StoredAs<std::shared_ptr<X>> { // the "pk" of the record referred to
    static constexpr SqlType type = SqlType::integer;
    static constexpr bool optional = true;
    static SqlValue to(const std::shared_ptr<X>& r)
    {
        // A target that was never stored or is deleted is written as NULL, so the row doesn't name
        // a record without a row.
        if (!r || r->persistentId() == 0 || r->isDeleted())
            return {};
        return std::int64_t(r->persistentId());
    }
    // Looks up the object already loaded for the key, so all references to one record share one
    // object. The target's table must therefore have been read before this one.
    static std::shared_ptr<X> from(const SqlValue& v, const LoadState& state)
    {
        return std::static_pointer_cast<X>(state.find(X::staticType, v));
    }
};

// The column of the property read by `get` and written by `set`.
template <typename R, typename V, typename A>
RecordStore::Column column(Property property, bool hasDefault, V (R::*get)() const, void (R::*set)(A))
{
    using Stored = StoredAs<std::decay_t<V>>;
    // The getter and setter are captured by value, so the column outlives this call. The casts to
    // R are unchecked: a column may only be given records of its own table's type.
    return {QString::fromLatin1(propertyName(property)),
            property,
            Stored::type,
            Stored::optional,
            hasDefault,
            [get](const Record& r) { return Stored::to((static_cast<const R&>(r).*get)()); },
            [set](Record& r, const SqlValue& v, LoadState& state) {
                (static_cast<R&>(r).*set)(Stored::from(v, state));
            }};
}

// The stored function lets load() and schemaSql() make a record without knowing its class. It
// needs R to have a staticType and a public constructor taking only a QUuid.
template <typename R>
RecordStore::Table table(const char* name, std::vector<RecordStore::Column> columns)
{
    return {R::staticType, QString::fromLatin1(name), std::move(columns),
            [](QUuid id) -> std::shared_ptr<Record> { return std::make_shared<R>(id); }};
}

// Quoting is needed because a column is called "order", which is an SQL keyword. The names come
// from tables(), and none contains a double quote.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Writes a value as SQL source, for DEFAULT clauses, where parameters can't be bound. A single
// quote is doubled, so it's becomes 'it''s'.
QString sqlLiteral(const SqlValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return QLatin1Char('\'') + QString(*s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        // 32 bytes are enough for the shortest form of a double. to_chars ignores the locale, so
        // the separator is a point; 1.0 comes out as 1, which a REAL column turns back into a
        // real.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *d).ptr; // shortest exact form
        return QString::fromLatin1(buffer, int(end - buffer));
    }
    return QStringLiteral("NULL");
}

const char* sqlTypeName(SqlType type)
{
    switch (type) {
    case SqlType::integer:
        return "INTEGER";
    case SqlType::real:
        return "REAL";
    case SqlType::text:
        return "TEXT";
    }
    return "";
}

// NULL is tested first because SQLite's typed readers turn it into 0 or empty text, and an unset
// optional would be lost. After that the declared type picks the reader.
SqlValue columnValue(const SqliteStatement& st, int index, SqlType type)
{
    if (st.isNull(index))
        return {};
    switch (type) {
    case SqlType::integer:
        return st.int64(index);
    case SqlType::real:
        return st.real(index);
    case SqlType::text:
        return st.text(index);
    }
    return {};
}

// The type held by the variant picks the bind overload, with monostate standing for NULL.
// Parameters are numbered from 1, whereas result columns are numbered from 0.
void bindValue(SqliteStatement& st, int index, const SqlValue& v)
{
    std::visit(
        [&](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
                st.bindNull(index);
            else
                st.bind(index, x);
        },
        v);
}

// Puts "pk" and "id" ahead of the declared columns. load() and writeRecord() count on this:
// t.columns[0] is result column 2 when reading and parameter 3 when binding.
QByteArray columnList(const RecordStore::Table& t)
{
    QString list = QStringLiteral("\"pk\",\"id\"");
    for (const auto& c : t.columns)
        list += QLatin1Char(',') + quoted(c.name);
    return list.toUtf8();
}

// Returning nullptr lets open() set the reason and leave in one statement, since it converts to an
// empty unique_ptr.
std::nullptr_t refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return nullptr;
}

} // namespace

// NULL, or a key for which no record was loaded, gives a null pointer, so a reference to a missing
// row reads as no reference.
std::shared_ptr<Record> RecordStore::LoadState::find(RecordType type, const SqlValue& key) const
{
    const auto* k = std::get_if<std::int64_t>(&key);
    if (!k)
        return nullptr;
    const auto& loaded = byKey[int(type)];
    const auto it = loaded.find(*k);
    return it == loaded.end() ? nullptr : it->second;
}

// Built once, on the first call. The order of the tables matters to load(), which resolves
// references as it reads: Collection must come before Asset and Slideshow, and Asset before Slide.
const std::vector<RecordStore::Table>& RecordStore::tables()
{
    using P = Property;
    // Columns in declaration order; only Slide and Slideshow declare defaults.
    static const std::vector<Table> list{
        table<Collection>("Collection",
                          {
                              column(P::name, kNoDefault, &Collection::name, &Collection::setName),
                              column(P::createdAt, kNoDefault, &Collection::createdAt, &Collection::setCreatedAt),
                          }),
        table<Asset>("Asset",
                     {
                         column(P::filename, kNoDefault, &Asset::filename, &Asset::setFilename),
                         column(P::name, kNoDefault, &Asset::name, &Asset::setName),
                         column(P::collection, kNoDefault, &Asset::collection, &Asset::setCollection),
                     }),
        table<Slide>(
            "Slide",
            {
                column(P::text, kNoDefault, &Slide::text, &Slide::setText),
                column(P::subtitle, kWithDefault, &Slide::subtitle, &Slide::setSubtitle),
                column(P::textStyle, kWithDefault, &Slide::textStyle, &Slide::setTextStyle),
                column(P::textX, kWithDefault, &Slide::textX, &Slide::setTextX),
                column(P::textY, kWithDefault, &Slide::textY, &Slide::setTextY),
                column(P::textScale, kWithDefault, &Slide::textScale, &Slide::setTextScale),
                column(P::subtitleX, kWithDefault, &Slide::subtitleX, &Slide::setSubtitleX),
                column(P::subtitleY, kWithDefault, &Slide::subtitleY, &Slide::setSubtitleY),
                column(P::subtitleScale, kWithDefault, &Slide::subtitleScale, &Slide::setSubtitleScale),
                column(P::order, kWithDefault, &Slide::order, &Slide::setOrder),
                column(P::boxColorHex, kWithDefault, &Slide::boxColorHex, &Slide::setBoxColorHex),
                column(P::imageFilename, kNoDefault, &Slide::imageFilename, &Slide::setImageFilename),
                column(P::asset, kNoDefault, &Slide::asset, &Slide::setAsset),
                // The slide's place in Slideshow.slides, which keeps its own sequence.
                Column{QStringLiteral("slideshow"), P::none, SqlType::integer, true, kNoDefault,
                       [](const Record& r) {
                           // A slide without an owner gets NULL here, and the next load leaves
                           // such a slide out.
                           const Slideshow* owner = static_cast<const Slide&>(r).m_owner;
                           return owner ? SqlValue(std::int64_t(owner->persistentId())) : SqlValue();
                       },
                       [](Record& r, const SqlValue& v, LoadState& state) {
                           // Only the key is noted, because the Slideshow table is read after this
                           // one; load() joins the two at the end.
                           if (const auto* key = std::get_if<std::int64_t>(&v))
                               state.places[static_cast<Slide*>(&r)].slideshow = *key;
                       }},
                Column{QStringLiteral("position"), P::none, SqlType::integer, false, kWithDefault,
                       [](const Record& r) {
                           const auto& s = static_cast<const Slide&>(r);
                           if (!s.m_owner)
                               return SqlValue(std::int64_t(0));
                           // The index is looked up when the row is written, so a stored position
                           // is only as fresh as the slide's last save. Code that reorders the
                           // list must mark the moved slides dirty, as ModelContext::remove does.
                           const auto& list = s.m_owner->m_slides;
                           const auto at =
                               std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &s; });
                           return SqlValue(std::int64_t(at - list.begin()));
                       },
                       [](Record& r, const SqlValue& v, LoadState& state) {
                           state.places[static_cast<Slide*>(&r)].position = integer(v);
                       }},
            }),
        table<Slideshow>("Slideshow",
                         {
                             column(P::createdAt, kNoDefault, &Slideshow::createdAt, &Slideshow::setCreatedAt),
                             column(P::aspectRatio, kWithDefault, &Slideshow::aspectRatio, &Slideshow::setAspectRatio),
                             column(P::collection, kNoDefault, &Slideshow::collection, &Slideshow::setCollection),
                             column(P::batchId, kNoDefault, &Slideshow::batchId, &Slideshow::setBatchId),
                             column(P::batchName, kNoDefault, &Slideshow::batchName, &Slideshow::setBatchName),
                         }),
        table<SlidePreset>(
            "SlidePreset",
            {
                column(P::name, kNoDefault, &SlidePreset::name, &SlidePreset::setName),
                column(P::createdAt, kNoDefault, &SlidePreset::createdAt, &SlidePreset::setCreatedAt),
                column(P::textX, kNoDefault, &SlidePreset::textX, &SlidePreset::setTextX),
                column(P::textY, kNoDefault, &SlidePreset::textY, &SlidePreset::setTextY),
                column(P::subtitleX, kNoDefault, &SlidePreset::subtitleX, &SlidePreset::setSubtitleX),
                column(P::subtitleY, kNoDefault, &SlidePreset::subtitleY, &SlidePreset::setSubtitleY),
                column(P::textScale, kNoDefault, &SlidePreset::textScale, &SlidePreset::setTextScale),
                column(P::subtitleScale, kNoDefault, &SlidePreset::subtitleScale, &SlidePreset::setSubtitleScale),
                column(P::textStyle, kNoDefault, &SlidePreset::textStyle, &SlidePreset::setTextStyle),
                column(P::boxColorHex, kNoDefault, &SlidePreset::boxColorHex, &SlidePreset::setBoxColorHex),
            }),
        table<ContentTemplate>(
            "ContentTemplate",
            {
                column(P::name, kNoDefault, &ContentTemplate::name, &ContentTemplate::setName),
                column(P::content, kNoDefault, &ContentTemplate::content, &ContentTemplate::setContent),
                column(P::createdAt, kNoDefault, &ContentTemplate::createdAt, &ContentTemplate::setCreatedAt),
            }),
    };
    return list;
}

// Builds one CREATE TABLE statement per entry of tables(). For the textX column of Slide the line
// is "textX" REAL NOT NULL DEFAULT, followed by the value that a new Slide starts with.
QString RecordStore::schemaSql()
{
    QString sql;
    for (const Table& t : tables()) {
        // A new record's values are the schema defaults.
        const std::shared_ptr<Record> fresh = t.make(QUuid());
        // An INTEGER PRIMARY KEY is SQLite's own rowid, so finding a row by "pk" needs no extra
        // index.
        sql += QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n  \"pk\" INTEGER PRIMARY KEY, \"id\" TEXT NOT NULL")
                   .arg(quoted(t.name));
        for (const Column& c : t.columns) {
            sql += QStringLiteral(",\n  ") + quoted(c.name) + QLatin1Char(' ') + QLatin1String(sqlTypeName(c.type));
            if (!c.optional)
                sql += QStringLiteral(" NOT NULL");
            // The default comes from the ordinary getter, so changing a field's initial value
            // changes the schema of newly made stores, but not of existing ones.
            if (c.hasDefault)
                sql += QStringLiteral(" DEFAULT ") + sqlLiteral(c.value(*fresh));
        }
        sql += QStringLiteral(");\n");
    }
    return sql;
}

const std::vector<RecordStore::MigrationStep>& RecordStore::migrations()
{
    // A step per schema change after the first release, e.g. {2, R"(ALTER TABLE "Slide" ADD COLUMN ...)"},
    // with the same change made to tables() for stores made new.
    static const std::vector<MigrationStep> steps;
    return steps;
}

// The last step decides, so the steps must be listed in ascending order: with steps 2 and 3 the
// version is 3, with none it is 1.
int RecordStore::schemaVersion(const std::vector<MigrationStep>& steps)
{
    return steps.empty() ? kFirstSchemaVersion : steps.back().version;
}

RecordStore::RecordStore(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db)) {}
RecordStore::~RecordStore() = default;

// The checks come in order: the file reads as a database, bears this application's id, isn't newer
// than the code and passes quick_check. Only then is the schema touched. Both out and error may be
// null.
std::unique_ptr<RecordStore> RecordStore::open(const QString& path, Loaded* out, QString* error,
                                               const std::vector<MigrationStep>& steps)
{
    QString reason;
    auto db = SqliteDatabase::open(path, &reason);
    if (!db)
        return refuse(error, reason);
    // An in-memory database has no file to lock, checkpoint or journal, so those settings are
    // skipped for it.
    const bool onDisk = path != QLatin1String(":memory:");
    if (onDisk) {
        // Closing a refused file must not write it either (a checkpoint would).
        sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // One process at a time: the lock taken by the first read is held until
        // the store closes, so a second instance is refused instead of writing
        // behind our back.
        if (!db->exec("PRAGMA locking_mode=EXCLUSIVE", &reason) || !db->exec("PRAGMA synchronous=NORMAL", &reason))
            return refuse(error, reason);
    }
    // Read the header first: a file that is not a database fails here.
    auto read = [&](const char* sql) -> std::optional<std::int64_t> {
        auto st = db->prepare(sql, &reason);
        if (!st.isValid())
            return std::nullopt;
        // The statements passed in yield one row each, so a missing row means an error.
        if (!st.step()) {
            reason = db->lastError();
            return std::nullopt;
        }
        return st.int64(0);
    };
    const auto tableCount = read("SELECT count(*) FROM sqlite_master");
    if (!tableCount)
        return refuse(error, reason);
    const auto appId = read("PRAGMA application_id");
    const auto version = read("PRAGMA user_version");
    if (!appId || !version)
        return refuse(error, reason);
    // 0 is what SQLite reports for a file that was never stamped, so it passes here and is judged
    // by its tables next: acceptable when there are none, as in a new file.
    if (*appId != 0 && *appId != kApplicationId)
        return refuse(error, QStringLiteral("the file is a database of another application"));
    if (*appId == 0 && *tableCount > 0)
        return refuse(error, QStringLiteral("the file is a database that Framewright did not create"));
    const int present = schemaVersion(steps);
    // A lower version goes on to the migration below; with present at 1, a file stamped 2 stops
    // here.
    if (*version > present)
        return refuse(error, QStringLiteral("the store was written by a newer version of Framewright"));
    const bool fresh = *tableCount == 0;
    if (!fresh) {
        // A damaged page would otherwise only show up when a read reaches it.
        auto check = db->prepare("PRAGMA quick_check", &reason);
        if (!check.isValid())
            return refuse(error, reason);
        if (!check.step())
            return refuse(error, db->lastError());
        // A sound file gives the single row "ok"; otherwise the first message, stripped of
        // SQLite's heading, becomes the reason.
        const QString verdict = check.text(0);
        if (verdict != QLatin1String("ok"))
            return refuse(error, QString(verdict).remove(QStringLiteral("*** in database main ***")).simplified());
    }
    // SQLite can't switch to WAL inside a transaction, so this has to come before BEGIN.
    if (onDisk && fresh && !db->exec("PRAGMA journal_mode=WAL", &reason))
        return refuse(error, reason);

    // Schema set-up or migration and the load in one transaction: a store
    // that does not load whole is rolled back as it was.
    if (!db->exec(onDisk ? "BEGIN EXCLUSIVE" : "BEGIN", &reason))
        return refuse(error, reason);
    // Run in the same transaction as the schema change, so the tables and the stamp that
    // identifies them are committed together or not at all.
    const QByteArray stamp = QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=%2;")
                                 .arg(kApplicationId)
                                 .arg(present)
                                 .toUtf8();
    bool ok = true;
    if (fresh) {
        ok = db->exec(schemaSql().toUtf8().constData(), &reason) && db->exec(stamp.constData(), &reason);
    } else if (*version < present) {
        // Runs the steps above the file's version in list order: with steps 2 and 3, a file at
        // version 1 gets both and a file at version 2 only the last. After a failure ok skips the
        // rest, which keeps the first reason.
        for (const MigrationStep& step : steps)
            if (ok && step.version > *version)
                ok = db->exec(step.sql.c_str(), &reason);
        ok = ok && db->exec(stamp.constData(), &reason);
    }
    // The store takes over the connection and db is empty from here on, so later calls go through
    // store->m_db.
    std::unique_ptr<RecordStore> store(new RecordStore(std::move(db)));
    Loaded loaded;
    // The chain stops at the first failure, so COMMIT runs only when the schema and the load have
    // both succeeded.
    ok = ok && store->load(loaded, &reason) && store->m_db->exec("COMMIT", &reason);
    if (!ok) {
        // Called without an error argument, so the reason for the original failure survives.
        store->m_db->exec("ROLLBACK");
        return refuse(error, reason);
    }
    if (onDisk) {
        // A store of ours is in WAL already; one that is not is switched only now.
        if (!store->m_db->exec("PRAGMA journal_mode=WAL", &reason))
            return refuse(error, reason);
        // The file has been accepted, so closing it may again move the WAL's content into it.
        sqlite3_db_config(store->m_db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    // The statements name the current columns, so they can be prepared only after the schema is in
    // place.
    if (!store->prepareStatements(error))
        return nullptr;
    // Handed over only at full success; a failed open leaves the caller's object as it was.
    if (out)
        *out = std::move(loaded);
    return store;
}

// Prepares one upsert and one delete per type, kept for the life of the store. ContentTemplate has
// three columns, so its upsert gets five marks: two for "pk" and "id" and three more from the
// loop.
bool RecordStore::prepareStatements(QString* error)
{
    for (const Table& t : tables()) {
        const QByteArray columns = columnList(t);
        QByteArray marks = "?,?";
        for (size_t i = 0; i < t.columns.size(); ++i)
            marks += ",?";
        const QByteArray name = quoted(t.name).toUtf8();
        // One statement serves new and changed records. A row with the same "pk" is replaced
        // whole, so each column must be bound on every write.
        const QByteArray upsert = "INSERT OR REPLACE INTO " + name + " (" + columns + ") VALUES (" + marks + ")";
        const QByteArray remove = "DELETE FROM " + name + " WHERE \"pk\"=?";
        m_upsert[int(t.type)] = m_db->prepare(upsert.constData(), error);
        m_delete[int(t.type)] = m_db->prepare(remove.constData(), error);
        if (!m_upsert[int(t.type)].isValid() || !m_delete[int(t.type)].isValid())
            return false;
    }
    return true;
}

// The first pass makes the records table by table and fills them; the second ties the slides to
// their slideshows. Slides enter the result only in the second pass.
bool RecordStore::load(Loaded& out, QString* error)
{
    LoadState state;
    for (const Table& t : tables()) {
        // Keys are handed out in rising order, so sorting by "pk" gives the records in the order
        // they were inserted.
        const QByteArray sql = "SELECT " + columnList(t) + " FROM " + quoted(t.name).toUtf8() + " ORDER BY \"pk\"";
        SqliteStatement st = m_db->prepare(sql.constData(), error);
        if (!st.isValid())
            return false;
        while (st.step()) {
            std::shared_ptr<Record> r = t.make(QUuid::fromString(st.text(1)));
            r->m_persistentId = st.int64(0);
            // Result columns 0 and 1 are the key and the id, hence + 2. The record has no context
            // yet, so didChange() stays silent while the setters run.
            for (size_t i = 0; i < t.columns.size(); ++i)
                t.columns[i].assign(*r, columnValue(st, int(i) + 2, t.columns[i].type), state);
            state.byKey[int(t.type)][r->m_persistentId] = r;
            // Counts every row, including slides that the second pass leaves out, so a new record
            // can't take the key of a row still in the file.
            out.maxPersistentId = std::max(out.maxPersistentId, r->m_persistentId);
            if (t.type != RecordType::Slide) // slides are reached through their slideshow below
                out.records[int(t.type)].push_back(r);
        }
        // An error is not the end of the rows: a store that does not read whole is refused.
        if (st.failed()) {
            if (error)
                *error = m_db->lastError();
            return false;
        }
    }

    // Slideshow.slides in stored sequence; a slide whose slideshow is gone is unreachable.
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::shared_ptr<Slide>>>> slidesByShow;
    for (const auto& [key, record] : state.byKey[int(RecordType::Slide)]) {
        auto slide = std::static_pointer_cast<Slide>(record);
        const LoadState::Place& place = state.places[slide.get()];
        if (place.slideshow)
            slidesByShow[*place.slideshow].emplace_back(place.position, slide);
    }
    for (const auto& record : out.records[int(RecordType::Slideshow)]) {
        auto& show = static_cast<Slideshow&>(*record);
        // A slideshow without slides gets an empty list here, and the loop below does nothing.
        auto& members = slidesByShow[show.m_persistentId];
        // Only the order of the positions matters, not their values: slides stored at 0, 2 and 5
        // end up at indexes 0, 1 and 2.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [position, slide] : members) {
            // The owner and the list entry are set together, because the slide's "slideshow" and
            // "position" columns are computed from both when it is next saved.
            slide->m_owner = &show;
            show.m_slides.push_back(slide);
            out.records[int(RecordType::Slide)].push_back(slide);
        }
    }
    auto& slides = out.records[int(RecordType::Slide)];
    // The slides were gathered slideshow by slideshow; sorting by key puts them into store order
    // like the other types.
    std::sort(slides.begin(), slides.end(),
              [](const auto& a, const auto& b) { return a->persistentId() < b->persistentId(); });
    return true;
}

// Writes the record's whole row from its present field values. It opens no transaction itself and
// relies on the one begun by write().
bool RecordStore::writeRecord(Record& record)
{
    // The search can't miss, because tables() has an entry for each RecordType.
    const Table& t = *std::find_if(tables().begin(), tables().end(),
                                   [&](const Table& candidate) { return candidate.type == record.recordType(); });
    SqliteStatement& st = m_upsert[int(record.recordType())];
    // SQLite refuses to bind values to a statement that has been stepped and not reset.
    st.reset();
    st.bind(1, std::int64_t(record.persistentId()));
    st.bind(2, uuidText(record.id()));
    for (size_t i = 0; i < t.columns.size(); ++i)
        bindValue(st, int(i) + 3, t.columns[i].value(record));
    // An upsert returns no rows, so the result of step() says nothing here; failed() tells whether
    // it worked.
    st.step();
    return !st.failed();
}

// Puts all deletes and upserts into one transaction, so the file gets either the whole batch or
// nothing. The field values are read now, not when they changed, so ten writes to one record cost
// one row.
bool RecordStore::write(const std::vector<Record*>& upserts,
                        const std::vector<std::pair<RecordType, qint64>>& deletes, QString* error)
{
    // IMMEDIATE takes the write lock at once, so a lock conflict shows up here and not halfway
    // through the batch.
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
    // ok in the condition skips the upserts after a failed delete and stops at the first record
    // that fails.
    for (size_t i = 0; ok && i < upserts.size(); ++i)
        ok = writeRecord(*upserts[i]);
    if (!ok) {
        // The message is fetched before ROLLBACK, since a further call on the connection replaces
        // it.
        if (error)
            *error = m_db->lastError();
        m_db->exec("ROLLBACK");
        return false;
    }
    return m_db->exec("COMMIT", error);
}

} // namespace fw
