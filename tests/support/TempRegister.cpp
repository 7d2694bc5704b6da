/*
 * Gives a test a register in a temporary working directory and plain SQL access to it, apart from
 * the program's own connection. The constructor settles the kind of register: a database name in
 * m_serverDatabase sends Select, Exec and AddRow to the test server, an empty one to the SQLite
 * file. On the file, each call opens a connection of its own and closes it on return, so none of
 * them holds a lock between calls. Errors there surface as std::runtime_error through Connect and
 * Check.
 */
#include "support/TempRegister.h"

#include "Database.h"
#include "LetterRegister.h"
#include "PgStore.h"
#include "support/PgServer.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Closer {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

// SQLite usually hands out a handle even when opening fails, and the message belongs to that
// handle. It is therefore copied before the handle is closed. Without the create flag, a missing
// file is an error and not a new empty database.
std::unique_ptr<sqlite3, Closer> Connect(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        throw std::runtime_error(message);
    }
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    return std::unique_ptr<sqlite3, Closer>(db);
}

// Row and done are also successes, so the result of a step can be passed here as well as that of a
// prepare or exec.
void Check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

TempRegister::TempRegister(bool create)
    : m_previous(QDir::currentPath())
{
    // The register is named relative to the working directory, so the program's connection is
    // closed before that directory changes.
    TDatabase::Default().Close();
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        throw std::runtime_error("no temporary folder");
    if (create && PgServer::Chosen()) {
        PgServer &server = PgServer::Shared();
        m_serverDatabase = server.NewDatabase();
        const QString connection = server.ConnectionString(m_serverDatabase);
        PgStore::CreateRegister(connection, u"Dolvek.pg"_s);
        QFile file(u"Dolvek.pg"_s);
        if (!file.open(QIODevice::WriteOnly) || file.write(connection.toUtf8() + '\n') < 0)
            throw std::runtime_error("Dolvek.pg cannot be written");
    } else if (create) {
        Register::Create(u"Dolvek.DB"_s);
    }
}

TempRegister::~TempRegister()
{
    // The members are destroyed after this body, so the folder is removed only once the connection
    // is closed and the process has left it.
    TDatabase::Default().Close();
    QDir::setCurrent(m_previous);
}

QString TempRegister::FilePath() const
{
    return m_dir.filePath(u"Dolvek.DB"_s);
}

QList<QStringList> TempRegister::Select(const QString &sql) const
{
    if (!m_serverDatabase.isEmpty())
        return PgServer::Shared().Select(m_serverDatabase, sql);
    auto db = Connect(FilePath());
    sqlite3_stmt *raw = nullptr;
    Check(db.get(), sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &raw, nullptr));
    // Declared after the connection, so the statement is finalized before the connection closes,
    // also when a check throws.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    QList<QStringList> rows;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(raw); ++i) {
            if (sqlite3_column_type(raw, i) == SQLITE_NULL)
                row << QString();
            else
                row << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(raw, i)),
                    sqlite3_column_bytes(raw, i));
        }
        rows << row;
    }
    // The loop ends on any result but a row; this check tells the normal end from an error midway.
    Check(db.get(), rc);
    return rows;
}

void TempRegister::Exec(const QString &sql) const
{
    if (!m_serverDatabase.isEmpty())
        return PgServer::Shared().Exec(m_serverDatabase, sql);
    auto db = Connect(FilePath());
    Check(db.get(), sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr));
}

qint64 TempRegister::AddRow(const QList<QPair<QString, QVariant>> &values) const
{
    if (!m_serverDatabase.isEmpty()) {
        QStringList names, marks;
        QVariantList given;
        for (const auto &value : values) {
            names << value.first;
            // The name is already appended, so its count is the parameter's number: the first
            // column gets $1, the second $2.
            marks << u"$"_s + QString::number(names.size());
            given << value.second;
        }
        const QString sql = names.isEmpty()
                                ? u"INSERT INTO dolvek DEFAULT VALUES RETURNING id"_s
                                : u"INSERT INTO dolvek (%1) VALUES (%2) RETURNING id"_s.arg(
                                      names.join(u", "_s), marks.join(u", "_s));
        // If no row comes back, the defaults of value() lead to an ID of 0.
        return PgServer::Shared()
            .Select(m_serverDatabase, sql, given)
            .value(0)
            .value(0)
            .toLongLong();
    }
    auto db = Connect(FilePath());
    QStringList names, marks;
    for (const auto &value : values) {
        names << value.first;
        marks << u"?"_s;
    }
    const QString sql = names.isEmpty() ? u"INSERT INTO dolvek DEFAULT VALUES"_s
                                        : u"INSERT INTO dolvek (%1) VALUES (%2)"_s.arg(
                                              names.join(u", "_s), marks.join(u", "_s));
    sqlite3_stmt *raw = nullptr;
    Check(db.get(), sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &raw, nullptr));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i].second;
        // SQLite numbers parameters from 1, so values[0] goes to parameter 1. Int and long long
        // are bound as integers; other types go in as their text, so a bool true arrives as
        // "true".
        if (value.isNull()) {
            sqlite3_bind_null(raw, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(raw, i + 1, value.toLongLong());
        } else {
            const QByteArray text = value.toString().toUtf8();
            // The byte array dies at the end of this branch, before the step runs, so SQLite must
            // take its own copy.
            sqlite3_bind_text(raw, i + 1, text.constData(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
    }
    Check(db.get(), sqlite3_step(raw));
    // The row ID is kept per connection, so inserts by other connections cannot change the answer.
    return sqlite3_last_insert_rowid(db.get());
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray TempRegister::FileBytes() const
{
    QFile file(FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
