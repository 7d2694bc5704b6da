/*
 * Walks through an existing SQLite register once, from the lowest ID up. The constructor verifies
 * the file, counts the letters and prepares the query; each Read() then steps that query by one
 * row. A transaction stays open from the count to the destructor, so the rows delivered match the
 * count taken at the start.
 */
#include "RegisterFileReader.h"

#include "ImportError.h"

#include "LetterRegister.h"
#include "StoreError.h"

#include <QFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

RegisterFileReader::RegisterFileReader(const QString &path)
{
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    // sqlite3_open_v2() can leave a handle even when it fails, so its result is judged inside the
    // try, where the handler closes it.
    try {
        if (rc != SQLITE_OK)
            RaiseStoreError(m_db, rc);
        Register::Verify(m_db);
        // One read transaction: the count and the rows are of the same moment.
        if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            RaiseStoreError(m_db, sqlite3_errcode(m_db));
        sqlite3_stmt *count = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT count(*) FROM dolvek", -1, &count, nullptr);
        if (sqlite3_step(count) != SQLITE_ROW) {
            // Finalized before raising, because the exception would otherwise leave the statement
            // behind.
            sqlite3_finalize(count);
            RaiseStoreError(m_db, sqlite3_errcode(m_db));
        }
        m_count = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        // Fixes the column numbers Read() relies on: ID is 0, Datum 1 and the texts follow from 2.
        const QByteArray sql = (u"SELECT ID, Datum, "_s + Letter::TextColumns().join(u", "_s) +
                                u" FROM dolvek ORDER BY ID"_s)
                                   .toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_rows, nullptr) != SQLITE_OK)
            RaiseStoreError(m_db, sqlite3_errcode(m_db));
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

RegisterFileReader::~RegisterFileReader()
{
    sqlite3_finalize(m_rows);
    sqlite3_close_v2(m_db);
}

// recno does not choose the row; it just gives the error its number, so recno 0 is reported as row
// 1. A call after the last row raises as well.
Letter RegisterFileReader::Read(int recno)
{
    if (sqlite3_step(m_rows) != SQLITE_ROW)
        throw ImportError(u"Row %1 of the register file cannot be read: %2"_s.arg(recno + 1).arg(
            QString::fromUtf8(sqlite3_errmsg(m_db))));
    const auto text = [this](int column) -> std::optional<QString> {
        // A NULL stays apart from an empty text: the first gives no value, the second an empty
        // string.
        if (sqlite3_column_type(m_rows, column) == SQLITE_NULL)
            return std::nullopt;
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_rows, column)),
            sqlite3_column_bytes(m_rows, column));
    };
    Letter letter;
    letter.id = static_cast<qint32>(sqlite3_column_int64(m_rows, 0));
    if (const std::optional<QString> day = text(1))
        letter.datum = QDate::fromString(*day, Qt::ISODate);
    for (int i = 0; i < Letter::TextCount; ++i)
        letter.texts[i] = text(i + 2);
    return letter;
}
