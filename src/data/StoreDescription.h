#pragma once

#include "TableColumns.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// What the dataset services know of the store they hold: given once by its owner, at the
// program's start-up and by each tool (TDatabase::Describe), never asked of it by name.
struct StoreDescription {
    // The store file, relative to the working directory, and the file that names the store on a
    // database server instead.
    QString fileName;
    QString serverFileName;
    // The table the store is, and its columns in stored order as the program spells them.
    QString table;
    QStringList columns;
    // Lower-case names of the columns whose text literals in a statement are days.
    QSet<QString> dateColumns;
    // Width of a text column's field.
    int textWidth = 0;

    // The refusal of a file that is a Paradox table (%1 its name): what to do with it instead.
    QString paradoxRefusal;
    // Checks an opened store file (name: its file name) and returns the table's columns as the
    // file declares them; raises EDatabaseError saying what is wrong.
    std::function<QList<TTableColumn>(sqlite3 *db, const QString &name)> checkFile;

    // The server's schema, made in one transaction; its check of the table's columns as the
    // server declares them (none: no such table), raising EDatabaseError naming the file given.
    QString serverSchema;
    std::function<void(const QList<TTableColumn> &columns, const QString &name)> checkServer;

    // A new row's running number on the server: the text column counted as the rows with the
    // same values of the group columns plus one, under a lock of those values, so that two
    // workstations never give one number twice. Lower case; none when empty.
    QString runningColumn;
    QStringList runningGroup;
};
