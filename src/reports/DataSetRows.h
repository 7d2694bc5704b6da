#pragma once

#include "RowSource.h"

#include <QObject>

class TDataSet;

// The rows of a dataset for the report, each value shown as its field's AsString shows it.
class TDataSetRows : public QObject, public TRowSource {
    Q_OBJECT
public:
    explicit TDataSetRows(TDataSet *dataSet);

    bool Active() const override;
    int RowCount() const override;
    int CurrentRow() const override;
    int ColumnIndex(const QString &name) const override;
    QString Text(int row, int column) const override;

private:
    TDataSet *m_dataSet;
};

// The one adapter of a dataset, made on first use and owned by the dataset; nullptr for nullptr.
TRowSource *RowsOf(TDataSet *dataSet);
