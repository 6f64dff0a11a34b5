#pragma once

#include "core/model/Record.h"
#include "core/model/SqliteDatabase.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fw {

class Slide;

// The SQLite side of the store: schema, loading all records, and writing one
// batch of changes in one transaction. Knows nothing of notification.
class RecordStore {
public:
    // A value as one column holds it; monostate is NULL.
    using SqlValue = std::variant<std::monostate, std::int64_t, double, QString>;
    enum class SqlType { integer, real, text };

    // What the columns of one load pass hand to each other: loaded records by
    // type and key, and each slide's place in its slideshow.
    struct LoadState {
        std::map<std::int64_t, std::shared_ptr<Record>> byKey[recordTypeCount];
        struct Place {
            std::optional<std::int64_t> slideshow;
            std::int64_t position = 0;
        };
        std::map<Slide*, Place> places;
        std::shared_ptr<Record> find(RecordType type, const SqlValue& key) const;
    };

    // One stored column besides the key "pk" and the "id" every table has.
    struct Column {
        QString name;      // the property's name, or a bookkeeping name
        Property property; // none for bookkeeping (a slide's place in its slideshow)
        SqlType type;
        bool optional;     // NULL allowed
        bool hasDefault;   // the schema declares a new record's value as default
        std::function<SqlValue(const Record&)> value;
        std::function<void(Record&, const SqlValue&, LoadState&)> assign;
    };
    // One record type: its table, its columns in declaration order, and how a
    // record of it is made from its id.
    struct Table {
        RecordType type;
        QString name;
        std::vector<Column> columns;
        std::function<std::shared_ptr<Record>(QUuid)> make;
    };
    // Every record type, in load order (what a record refers to comes first).
    static const std::vector<Table>& tables();
    // The CREATE TABLE statements of the present schema.
    static QString schemaSql();

    // Brings a store of the version before `version` up to it. The first
    // version is the schema of the first release; a store made new gets the
    // present schema from tables() and the last step's version at once.
    struct MigrationStep {
        int version;
        std::string sql;
    };
    // The program's steps, ascending; empty while the schema is the first one.
    static const std::vector<MigrationStep>& migrations();
    static int schemaVersion(const std::vector<MigrationStep>& steps);

    struct Loaded {
        std::vector<std::shared_ptr<Record>> records[recordTypeCount]; // by RecordType, in store order
        qint64 maxPersistentId = 0;
    };

    // Opens the store and loads every record into *out. ":memory:" keeps nothing
    // on disk. A file that is not a store of ours, is damaged, is of a newer
    // schema or is locked by another running instance is refused with SQLite's
    // reason (or ours) in *error, and nothing is written to it: a file is only
    // written once it has loaded whole (the migration steps, if due, run in the
    // load's transaction).
    static std::unique_ptr<RecordStore> open(const QString& path, Loaded* out, QString* error,
                                             const std::vector<MigrationStep>& steps = migrations());
    ~RecordStore();

    // Writes every given record's current state and removes the deleted rows,
    // all in one transaction; nothing is written when it fails.
    bool write(const std::vector<Record*>& upserts, const std::vector<std::pair<RecordType, qint64>>& deletes,
               QString* error);

private:
    explicit RecordStore(std::unique_ptr<SqliteDatabase> db);
    bool prepareStatements(QString* error);
    bool load(Loaded& out, QString* error);
    bool writeRecord(Record& record);

    std::unique_ptr<SqliteDatabase> m_db;
    SqliteStatement m_upsert[recordTypeCount];
    SqliteStatement m_delete[recordTypeCount];
};

} // namespace fw
