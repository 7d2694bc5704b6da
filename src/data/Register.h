#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "data/TableColumns.h"

struct sqlite3;

// The register file: the table dolvek with its fourteen columns in their stored order, text
// columns checked to 30 characters, ID an integer key assigned by the store, Status defaulting to
// "Zaduzena", Datum a date stored as ISO text and defaulting to today's local date, and the
// indexes that the program's statements select through.
namespace Register {

inline constexpr int TextWidth = 30;
inline constexpr char16_t TableName[] = u"dolvek";

QStringList ColumnNames();   // in stored order
QSet<QString> DateColumns(); // lower case

// Creates an empty register at path; refuses (EDatabaseError) when the file exists.
void Create(const QString &path);
// Checks that db holds the register's table (a table, not a view) with all its columns, ID its
// integer key, the types and defaults declared as Create declares them, and returns the columns
// as the file declares them; raises EDatabaseError saying what is wrong otherwise.
QList<TTableColumn> Verify(sqlite3 *db);

} // namespace Register
