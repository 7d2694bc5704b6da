/*
 * Serves string rows from memory through the row source interface; clearing `open` makes it report
 * no rows, no current row and no columns, whatever it still holds.
 */
#pragma once

#include "RowSource.h"

#include <QStringList>
#include <QVector>

// Rows held in memory, for laying reports out without a register.
struct TableRows : TRowSource {
    QStringList columns;
    QVector<QStringList> rows;
    bool open = true;
    // Rows count from 1, with 0 for no current row, while columns count from 0.
    int current = 1;

    TableRows(QStringList columnNames, QVector<QStringList> values)
        : columns(std::move(columnNames))
        , rows(std::move(values))
    {
    }

    bool Active() const override { return open; }
    int RowCount() const override { return open ? static_cast<int>(rows.size()) : 0; }
    int CurrentRow() const override { return open && !rows.isEmpty() ? current : 0; }
    int ColumnIndex(const QString &name) const override
    {
        for (int i = 0; open && i < columns.size(); ++i) {
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // Row 1 is rows[0]. Neither index is checked, so the row must lie in 1..rows.size() and the
    // column must exist.
    QString Text(int row, int column) const override { return rows[row - 1][column]; }
};

// `count` rows of one column "No" holding 1, 2, ... as text.
inline TableRows NumberedRows(int count)
{
    QVector<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString::number(i)});
    return TableRows({QStringLiteral("No")}, rows);
}
