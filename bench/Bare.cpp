/*
 * Wraps the SQLite C API so that a failed open, prepare, bind, step or exec throws instead of
 * being timed. On keeps a single shared connection and replaces it when the file changes, while
 * Open hands out a separate one. A Stmt is bound first, then stepped, and its row is read only
 * after Step returned true.
 */
#include "Bare.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

sqlite3 *shared = nullptr;
QString sharedFile;

void Check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

namespace Bare {

sqlite3 *Open(const QString &file)
{
    sqlite3 *db = nullptr;
    Check(db, sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db, 2000);
    Exec(db, "PRAGMA journal_mode=DELETE");
    Exec(db, "PRAGMA synchronous=FULL");
    return db;
}

sqlite3 *On(const QString &file)
{
    if (shared && sharedFile != file) {
        sqlite3_close_v2(shared);
        // Cleared before Open runs: if that throws, the next call must not reuse the closed
        // handle.
        shared = nullptr;
    }
    if (!shared) {
        shared = Open(file);
        sharedFile = file;
    }
    return shared;
}

void Exec(sqlite3 *db, const char *sql)
{
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

Stmt::Stmt(sqlite3 *db, const char *sql)
    : m_db(db)
{
    Check(db, sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr));
}

Stmt::~Stmt()
{
    sqlite3_finalize(m_stmt);
}

void Stmt::Text(int index, const QByteArray &value)
{
    // SQLite copies the bytes, so callers may pass temporaries. Indexes start at 1.
    Check(m_db, sqlite3_bind_text(m_stmt, index, value.constData(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT));
}

void Stmt::Int(int index, sqlite3_int64 value)
{
    Check(m_db, sqlite3_bind_int64(m_stmt, index, value));
}

// True means a row is ready, false that the statement is done; other codes throw.
bool Stmt::Step()
{
    const int rc = sqlite3_step(m_stmt);
    Check(m_db, rc);
    return rc == SQLITE_ROW;
}

void Stmt::ReadRow()
{
    const int columns = sqlite3_column_count(m_stmt);
    for (int i = 0; i < columns; ++i) {
        benchmark::DoNotOptimize(sqlite3_column_text(m_stmt, i));
        benchmark::DoNotOptimize(sqlite3_column_bytes(m_stmt, i));
    }
}

} // namespace Bare
