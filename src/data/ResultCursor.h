#pragma once

#include "data/DataSet.h"
#include "data/LocalSql.h"
#include "data/Statement.h"

#include <QStringList>

struct sqlite3;

// Reads a translated statement's result one row at a time, so a dataset may fetch on demand.
class ResultCursor {
public:
    ResultCursor(sqlite3 *db, const TranslatedSql &sql);

    const QStringList &ColumnNames() const { return m_names; }
    // From the declared types; an expression column takes the type of its first value, a
    // "COUNT OF" column is Integer.
    const QVector<TFieldType> &ColumnTypes() const { return m_types; }
    // Values are converted for these types (a date column's ISO text becomes a QDate).
    void SetColumnTypes(const QVector<TFieldType> &types) { m_types = types; }

    // The next row; false at the end.
    bool Fetch(TRecord &row);

private:
    Statement m_statement;
    QStringList m_names;
    QVector<TFieldType> m_types;
    bool m_hasRow = false;
};
