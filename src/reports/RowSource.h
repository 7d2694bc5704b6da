#pragma once

#include <QString>

// Rows as the report reads them: the driving rows of the detail bands and the rows that data-bound
// texts print from. Rows are numbered from 1; reading never moves a cursor.
class TRowSource {
public:
    virtual ~TRowSource() = default;

    virtual bool Active() const = 0;
    virtual int RowCount() const = 0;
    // The row a data-bound text on another source than the driving one prints; 0 when none.
    virtual int CurrentRow() const = 0;
    // The column of that name, without regard to case; -1 when there is none.
    virtual int ColumnIndex(const QString &name) const = 0;
    // The display text of a column in a row.
    virtual QString Text(int row, int column) const = 0;
};
