#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class TDataSet;
class TField;

// The rows of a dataset as a read-only table model: one row per dataset row, the given columns,
// cells showing the fields' texts. The vertical header marks the dataset's current row.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    struct Column {
        QString fieldName;
        QString title;
    };

    void SetDataSet(TDataSet *dataSet);
    TDataSet *DataSet() const { return m_dataSet; }
    void SetColumns(const QVector<Column> &columns);
    // The column's field in the open dataset; nullptr when there is none.
    TField *FieldOf(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The dataset's current row moved (0-based row; -1 when there is none).
    void currentRowChanged(int row);

private:
    void Reset();
    void RowChanged();
    void CurrentMoved();
    QVector<Column> ShownColumns() const;

    QPointer<TDataSet> m_dataSet;
    QVector<Column> m_columns;
    int m_markedRow = -1;
};
