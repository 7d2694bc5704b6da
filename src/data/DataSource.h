/*
 * Holds a plain pointer to one dataset, which it does not own, and signals when another is set.
 */
#pragma once

#include <QObject>

class TDataSet;

// Binds data-bound controls to a dataset.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);

signals:
    void dataSetChanged();

private:
    TDataSet *m_dataSet = nullptr;
};
