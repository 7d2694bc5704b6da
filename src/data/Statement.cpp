/*
 * Wraps SQLite's prepared statements and transactions, turning failed calls into errors through
 * RaiseStoreError. A Statement owns its handle: Bind fills the parameters, Step moves to a row,
 * Value reads from it, and the destructor finalizes the handle unless Release gave it away. A
 * Transaction rolls back when destroyed unless Commit succeeded. Neither owns the connection,
 * which must outlive them.
 */
#include "Statement.h"

#include "DatabaseError.h"
#include "StoreError.h"

#include <QDate>

#include <utility>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

Statement::Statement(sqlite3 *db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        RaiseStoreError(db, rc);
    // For blank or comment-only text SQLite reports success but gives no handle.
    if (!m_stmt)
        throw EDatabaseError(u"The SQL statement is empty"_s);
    // A second statement after a ';' would run unseen; refuse it. What SQLite reads as no
    // statement (spaces, comments, more ';') may follow.
    const char *end = utf8.constData() + utf8.size();
    // Compiles what follows without running it. After "SELECT 1; -- x" the rest gives no handle
    // and passes; a second SELECT gives one and is refused. The test for after == tail ends the
    // loop if nothing was consumed.
    while (tail && tail < end) {
        sqlite3_stmt *next = nullptr;
        const char *after = nullptr;
        const int nextRc =
            sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, &after);
        sqlite3_finalize(next);
        if (nextRc != SQLITE_OK || next || after == tail) {
            // A throwing constructor gets no destructor call, so the first handle is finalized
            // here.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw EDatabaseError(u"Only one SQL statement can run at a time"_s);
        }
        tail = after;
    }
}

Statement::Statement(sqlite3 *db, const QString &sql, sqlite3_stmt *prepared)
    : m_db(db)
    , m_sql(sql)
    , m_stmt(prepared)
{
}

sqlite3_stmt *Statement::Release()
{
    // A reset keeps the bound values, so they are cleared separately before the handle is used
    // again. The exchange leaves null behind, which the destructor's finalize ignores.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return std::exchange(m_stmt, nullptr);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::Bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray iso = value.toDate().toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as iso is gone before the statement is
            // stepped.
            rc = sqlite3_bind_text(m_stmt, index, iso.constData(), static_cast<int>(iso.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        RaiseStoreError(m_db, rc);
}

bool Statement::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    RaiseStoreError(m_db, rc);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::DeclaredType(int column) const
{
    // Null for an expression, which has no declared type; that becomes an empty string.
    const char *type = sqlite3_column_decltype(m_stmt, column);
    return type ? QString::fromUtf8(type).toUpper() : QString();
}

bool Statement::ColumnIsInteger(int column) const
{
    // Tells the type of the value in the current row, not of the column, so a Step must have
    // returned true.
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

QVariant Statement::Value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        return QVariant();
    default: {
        // Blobs come here too. The text is fetched before its length, so that the length is that
        // of the converted text.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    }
}

void ExecSql(sqlite3 *db, const QString &sql)
{
    // Unlike Statement, this runs several statements separated by semicolons and drops any rows.
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        RaiseStoreError(db, rc);
}

Transaction::Transaction(sqlite3 *db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the changes. Nothing is begun if the connection is already in a transaction.
    if (sqlite3_get_autocommit(db))
        ExecSql(db, u"BEGIN IMMEDIATE"_s);
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit()
{
    // If COMMIT fails this throws with m_open still true, so the destructor rolls back.
    ExecSql(m_db, u"COMMIT"_s);
    m_open = false;
}
