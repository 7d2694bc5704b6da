#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

// The bare SQLite C API doing what an operation of the program does: prepare, bind, step.
namespace Bare {

// A connection of its own on a register, opened as the program opens its own (double-quoted
// strings off, busy timeout, rollback journal, full synchronous writes).
sqlite3 *Open(const QString &file);
// The connection on the register in use by Setup::Use, opened on first need and kept; closed
// when another register comes into use.
sqlite3 *On(const QString &file);

void Exec(sqlite3 *db, const char *sql);

// One prepared statement; the text binds as UTF-8.
class Stmt {
public:
    Stmt(sqlite3 *db, const char *sql);
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    void Text(int index, const QByteArray &value);
    void Int(int index, sqlite3_int64 value);
    bool Step();
    // Reads every column of the row as the program shows it: its text.
    void ReadRow();
    sqlite3_stmt *Get() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace Bare
