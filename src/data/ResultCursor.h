#pragma once

#include "DataSet.h"
#include "LocalSql.h"
#include "Statement.h"

#include <QStringList>

#include <memory>

class PgStore;
class TDatabase;

// Reads a translated statement's result one row at a time. Constructing prepares and binds (a
// wrong statement fails here) and checks that the file can be read (a locked file fails here),
// but runs nothing: the first step waits for the first row asked for. Until then the prepared
// statement goes back to the connection's keeping, so a cursor never read holds none, and it is
// taken again for the first row.
// The statement ends as soon as its last row is read, which releases the read lock.
class ResultCursor {
public:
    ResultCursor(TDatabase &database, const TranslatedSql &sql);
    ~ResultCursor();
    ResultCursor(const ResultCursor &) = delete;
    ResultCursor &operator=(const ResultCursor &) = delete;

    const QStringList &ColumnNames() const { return m_names; }
    // From the declared types, without running the statement; an expression column is String,
    // a "COUNT OF" column Integer.
    const QVector<TFieldType> &DeclaredTypes() const { return m_declared; }
    // As DeclaredTypes, but an expression column takes the type of its first value (which reads
    // the first row).
    QVector<TFieldType> ColumnTypes();
    // Values are converted for these types (a date column's ISO text becomes a QDate).
    void SetColumnTypes(const QVector<TFieldType> &types) { m_types = types; }

    // The next row; false at the end.
    bool Fetch(TRecord &row);

private:
    void Start();
    void Bind();
    void Finish();

    TDatabase &m_database;
    TranslatedSql m_sql;
    std::unique_ptr<Statement> m_statement; // held only while the result is read
    QStringList m_names;
    QVector<TFieldType> m_declared;
    QVector<bool> m_fromValue; // the column's type is told by its first value
    QVector<TFieldType> m_types;
    // On a register server: the whole result, read at the first row asked for.
    PgStore *m_server = nullptr;
    std::vector<TRecord> m_rows;
    size_t m_next = 0;
    bool m_started = false;
    bool m_hasRow = false; // the statement stands on a row not yet fetched
};
