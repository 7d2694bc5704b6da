#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "StoreDescription.h"
#include "TableColumns.h"

struct sqlite3;

// The register file: the table dolvek with its fourteen columns in their stored order, text
// columns checked to 30 characters, ID an integer key assigned by the store, Status defaulting to
// "Zaduzena", Datum a date stored as ISO text and defaulting to today's local date, and the
// indexes that the program's statements select through.
namespace Register {

inline constexpr int TextWidth = 30;
inline constexpr char16_t TableName[] = u"dolvek";
// The register file and the file that names the register on a database server instead.
inline constexpr char16_t FileName[] = u"Dolvek.DB";
inline constexpr char16_t ServerFileName[] = u"Dolvek.pg";

// The register as the dataset services hold it.
StoreDescription Description();
// Gives the description to the program's connection (TDatabase::Default()) unless it has one:
// at start-up, by each tool, and by the tests' support at their start.
void Install();

QStringList ColumnNames();   // in stored order
QSet<QString> DateColumns(); // lower case

// Creates an empty register at path; refuses (EDatabaseError) when the file exists.
void Create(const QString &path);
// Checks that db holds the register's table (a table, not a view) with all its columns, ID its
// integer key, the types and defaults declared as Create declares them, and returns the columns
// as the file declares them; raises EDatabaseError saying what is wrong otherwise.
QList<TTableColumn> Verify(sqlite3 *db);

} // namespace Register
