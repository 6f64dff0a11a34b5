#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

// A prepared statement; resets itself for reuse. Binds are 1-based.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql, QString* error);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, const QString& value);
    void bind(int index, const std::optional<QString>& value);
    void bind(int index, const std::optional<std::int64_t>& value);
    void bindNull(int index);

    // Steps once: true while a row is available; false at the end or on error.
    bool step();
    // After step() returned false: whether it ended in an error.
    bool failed() const { return m_failed; }
    void reset();

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    std::optional<std::int64_t> optionalInt64(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

// One SQLite connection, closed on destruction.
class SqliteDatabase {
public:
    // Opens or creates the file; nullptr with the reason in *error.
    static std::unique_ptr<SqliteDatabase> open(const QString& path, QString* error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements without results; false with the reason in *error.
    bool exec(const char* sql, QString* error = nullptr);
    SqliteStatement prepare(const char* sql, QString* error = nullptr);
    QString lastError() const;
    sqlite3* handle() const { return m_db; }

private:
    explicit SqliteDatabase(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

} // namespace fw
