#pragma once

#include "Strings.h"

#include <QObject>

// The statements that store a query's cached changes: ModifySQL for a changed row, DeleteSQL for
// a removed one. ":Name" takes the row's new value of column Name, ":OLD_Name" the value column
// Name had when the row was read. InsertSQL is kept as the windows declare it, but never runs:
// a query takes no new rows.
class TUpdateSQL : public QObject {
    Q_OBJECT
public:
    explicit TUpdateSQL(QObject *parent = nullptr);

    TStrings ModifySQL;
    TStrings InsertSQL;
    TStrings DeleteSQL;
};
