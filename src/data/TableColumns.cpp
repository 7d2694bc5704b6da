#include "TableColumns.h"

#include "Statement.h"

using namespace Qt::StringLiterals;

QList<TTableColumn> ReadTableColumns(sqlite3 *db, const QString &table)
{
    QString quoted = table;
    quoted.replace(u'"', u"\"\""_s);
    Statement info(db, u"PRAGMA table_info(\""_s + quoted + u"\")"_s);
    QList<TTableColumn> columns;
    while (info.Step())
        columns.append({info.Value(1).toString(), info.Value(2).toString()});
    return columns;
}
