#pragma once

#include <QList>
#include <QString>

struct sqlite3;

// A column of a stored table as the file declares it.
struct TTableColumn {
    QString name;
    QString declaredType;
};

// The columns of table in their stored order; none when the table does not exist. Raises
// EDatabaseError when the file cannot be read.
QList<TTableColumn> ReadTableColumns(sqlite3 *db, const QString &table);
