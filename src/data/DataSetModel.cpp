/*
 * Presents a dataset to Qt views by reading through to it on each request, keeping no cell values
 * of its own. SetDataSet connects the dataset's signals to Reset, RowChanged and CurrentMoved,
 * which turn them into model signals. m_markedRow remembers the row last marked as current, so
 * that a move can refresh both the row left and the row entered.
 */
#include "DataSetModel.h"

#include "DataSet.h"
#include "Field.h"

using namespace Qt::StringLiterals;

DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

DataSetModel::~DataSetModel()
{
    // The dataset may be destroyed first; the QPointer is null then and there is nothing to detach
    // from.
    if (m_dataSet)
        m_dataSet->DetachControl();
}

void DataSetModel::SetDataSet(TDataSet *dataSet)
{
    if (m_dataSet) {
        // Drops all connections from the old dataset to this model, so its signals no longer reset
        // or repaint rows of the new one.
        disconnect(m_dataSet, nullptr, this, nullptr);
        m_dataSet->DetachControl();
    }
    beginResetModel();
    // Swapped inside the reset, because the row and column counts are read from this pointer.
    m_dataSet = dataSet;
    endResetModel();
    if (m_dataSet) {
        m_dataSet->AttachControl();
        connect(m_dataSet, &TDataSet::rowsReset, this, &DataSetModel::Reset);
        connect(m_dataSet, &TDataSet::recordChanged, this, &DataSetModel::RowChanged);
        connect(m_dataSet, &TDataSet::stateChanged, this, &DataSetModel::RowChanged);
        connect(m_dataSet, &TDataSet::currentChanged, this, &DataSetModel::CurrentMoved);
    }
    CurrentMoved();
}

void DataSetModel::SetColumns(const QVector<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

QVector<DataSetModel::Column> DataSetModel::ShownColumns() const
{
    if (!m_columns.isEmpty() || !m_dataSet)
        return m_columns;
    // Without columns of its own the grid shows every field.
    QVector<Column> all;
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        all.append({m_dataSet->Fields(i)->FieldName(), QString()});
    return all;
}

TField *DataSetModel::FieldOf(int column) const
{
    const QVector<Column> columns = ShownColumns();
    if (!m_dataSet || !m_dataSet->Active() || column < 0 || column >= columns.size())
        return nullptr;
    // Looked up by name each time, as opening and closing may replace the field objects.
    return m_dataSet->FindField(columns[column].fieldName);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->Active())
        return 0;
    return m_dataSet->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ShownColumns().size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const TField *field = FieldOf(index.column());
    if (!field)
        return QVariant();
    // Model rows count from 0 and dataset rows from 1, so row 4 is record 5.
    const int recNo = index.row() + 1;
    // The current row in edit shows the change being made.
    const QVariant value =
        recNo == m_dataSet->RecNo() ? field->Value() : m_dataSet->ValueAt(recNo, field->Index());
    return DisplayText(value);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section == m_markedRow ? u"\u25B6"_s : QString();
    const QVector<Column> columns = ShownColumns();
    if (section < 0 || section >= columns.size())
        return QVariant();
    return columns[section].title.isEmpty() ? columns[section].fieldName : columns[section].title;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void DataSetModel::Reset()
{
    beginResetModel();
    endResetModel();
    CurrentMoved();
}

void DataSetModel::RowChanged()
{
    // Both counts are checked because the marked row may be gone or the grid may have no columns,
    // and then no valid index range exists.
    if (m_markedRow >= 0 && columnCount() > 0 && m_markedRow < rowCount())
        emit dataChanged(index(m_markedRow, 0), index(m_markedRow, columnCount() - 1));
}

void DataSetModel::CurrentMoved()
{
    const int previous = m_markedRow;
    // No current row gives RecNo() 0 and thus -1, the same mark as for a closed or absent dataset.
    m_markedRow = m_dataSet && m_dataSet->Active() ? m_dataSet->RecNo() - 1 : -1;
    if (previous != m_markedRow) {
        const int count = rowCount();
        // After a reset to fewer rows the old mark can lie past the end: with 3 rows left, a
        // previous mark of 7 is not signalled.
        if (previous >= 0 && previous < count)
            emit headerDataChanged(Qt::Vertical, previous, previous);
        if (m_markedRow >= 0 && m_markedRow < count)
            emit headerDataChanged(Qt::Vertical, m_markedRow, m_markedRow);
    }
    emit currentRowChanged(m_markedRow);
}
