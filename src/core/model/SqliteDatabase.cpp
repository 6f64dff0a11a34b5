/*
 * Wraps SQLite's C handles in owning objects that cannot be copied. A database prepares
 * statements; a statement is then bound, stepped row by row, read by column and reset before its
 * next run. Failures to open, prepare or execute arrive as text through an optional pointer, while
 * failures during stepping show in failed(). Statements must be destroyed before their database,
 * because sqlite3_close refuses to close a connection that still has unfinalized statements.
 */
#include "core/model/SqliteDatabase.h"

#include <sqlite3.h>
#include <utility>

namespace fw {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, QString* error)
{
    // The -1 reads the SQL up to its terminating zero. With no tail pointer asked for, only the
    // first statement in the string is compiled and the rest goes unnoticed.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

// Finalizing null does nothing, so default-constructed and moved-from statements need no check
// here.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_failed(other.m_failed)
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Without this test a self-move would finalize the very statement it is meant to keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_failed = other.m_failed;
    }
    return *this;
}

void SqliteStatement::bind(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }
void SqliteStatement::bind(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }

void SqliteStatement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when this method returns,
    // well before step() reads the value.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, const std::optional<QString>& value)
{
    if (value)
        bind(index, *value);
    else
        bindNull(index);
}

void SqliteStatement::bind(int index, const std::optional<std::int64_t>& value)
{
    if (value)
        bind(index, *value);
    else
        bindNull(index);
}

void SqliteStatement::bindNull(int index) { sqlite3_bind_null(m_stmt, index); }

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    // SQLITE_DONE is a normal end, so a loop over step() needs failed() afterwards to tell it from
    // an error.
    m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the old bindings. Clearing them makes a parameter left unbound in the
    // next run NULL instead of a leftover value.
    sqlite3_clear_bindings(m_stmt);
    m_failed = false;
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

std::int64_t SqliteStatement::int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
double SqliteStatement::real(int column) const { return sqlite3_column_double(m_stmt, column); }

QString SqliteStatement::text(int column) const
{
    // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8 form.
    // The pointer lasts only until the statement moves on, hence the copy into a QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
}

std::optional<QString> SqliteStatement::optionalText(int column) const
{
    // Keeps NULL apart from empty text, which text() alone would blur.
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<std::int64_t> SqliteStatement::optionalInt64(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return int64(column);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, QString* error)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed. It is null when SQLite could not allocate one, and then only the result code is
        // left to describe.
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(m_db); }

bool SqliteDatabase::exec(const char* sql, QString* error)
{
    char* message = nullptr;
    // Stops at the first failing statement; earlier ones in the string keep their effect unless a
    // transaction encloses them.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        // SQLite allocated the message, so it must be released with SQLite's own function, which
        // accepts null.
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement SqliteDatabase::prepare(const char* sql, QString* error) { return SqliteStatement(m_db, sql, error); }

QString SqliteDatabase::lastError() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

} // namespace fw
