#include "DataSetRows.h"

#include "DataSet.h"
#include "Field.h"

TDataSetRows::TDataSetRows(TDataSet *dataSet)
    : QObject(dataSet)
    , m_dataSet(dataSet)
{
}

bool TDataSetRows::Active() const
{
    return m_dataSet->Active();
}

int TDataSetRows::RowCount() const
{
    return m_dataSet->Active() ? m_dataSet->RecordCount() : 0;
}

int TDataSetRows::CurrentRow() const
{
    return m_dataSet->Active() ? m_dataSet->RecNo() : 0;
}

int TDataSetRows::ColumnIndex(const QString &name) const
{
    if (!m_dataSet->Active())
        return -1;
    const TField *field = m_dataSet->FindField(name);
    return field ? field->Index() : -1;
}

QString TDataSetRows::Text(int row, int column) const
{
    // The text AsString gives, read from any row without moving the cursor (and so without
    // telling the grids bound to the dataset).
    return DisplayText(m_dataSet->ValueAt(row, column));
}

TRowSource *RowsOf(TDataSet *dataSet)
{
    if (!dataSet)
        return nullptr;
    if (auto *rows = dataSet->findChild<TDataSetRows *>(QString(), Qt::FindDirectChildrenOnly))
        return rows;
    return new TDataSetRows(dataSet);
}
