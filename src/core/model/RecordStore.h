#pragma once

#include "core/model/Record.h"
#include "core/model/SqliteDatabase.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

// The SQLite side of the store: schema, loading all records, and writing one
// batch of changes in one transaction. Knows nothing of notification.
class RecordStore {
public:
    // ":memory:" keeps nothing on disk. A file that is not a store of ours (or
    // is locked by another running instance) is refused and left untouched.
    static std::unique_ptr<RecordStore> open(const QString& path, QString* error);
    ~RecordStore();

    struct Loaded {
        std::vector<std::shared_ptr<Record>> records[6]; // by RecordType, in store order
        qint64 maxPersistentId = 0;
    };
    bool load(Loaded& out, QString* error);

    // Writes every given record's current state and removes the deleted rows,
    // all in one transaction; nothing is written when it fails.
    bool write(const std::vector<Record*>& upserts, const std::vector<std::pair<RecordType, qint64>>& deletes,
               QString* error);

private:
    explicit RecordStore(std::unique_ptr<SqliteDatabase> db);
    bool prepareStatements(QString* error);
    bool writeRecord(Record& record);

    std::unique_ptr<SqliteDatabase> m_db;
    SqliteStatement m_upsert[6];
    SqliteStatement m_delete[6];
};

} // namespace fw
