/*
 * Keeps a dataset's state, its fields and one pending row, while derived classes supply the rows
 * through the Do and Internal hooks. Open binds the fields and enters browse. Edit or Insert then
 * fills m_buffer, SetFieldValue writes into it, and Post hands it to InternalPost or Cancel drops
 * it. The navigation methods settle a pending row through CheckBrowseMode before the cursor moves.
 */
#include "DataSet.h"

#include "Database.h"
#include "DatabaseError.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

TDataSet::TDataSet(QObject *parent)
    : QObject(parent)
{
}

TDataSet::~TDataSet() = default;

void TDataSet::SetState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void TDataSet::Open()
{
    if (Active())
        return;
    try {
        DoOpen();
    } catch (...) {
        // Fields made by a failed DoOpen go again; persistent ones stay declared, but BindFields
        // may have bound some before it raised, so each is unbound.
        if (!m_persistentFields)
            m_fields.clear();
        for (const auto &field : m_fields)
            field->SetIndex(-1);
        throw;
    }
    m_buffer.clear();
    m_modified = false;
    m_bof = true;
    m_eofUnknown = true;
    // The state changes before rowsReset goes out, because listeners such as DataSetModel report
    // no rows while the dataset is inactive.
    SetState(TDataSetState::Browse);
    emit rowsReset();
    emit currentChanged();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    DoClose();
    m_buffer.clear();
    m_assigned.clear();
    m_modified = false;
    // A closed dataset is at both ends at once, so a loop that runs until Eof() stops without
    // asking for a row.
    m_eof = m_bof = true;
    m_eofUnknown = false;
    if (!m_persistentFields)
        m_fields.clear();
    for (const auto &field : m_fields)
        field->SetIndex(-1);
    SetState(TDataSetState::Inactive);
    emit rowsReset();
    emit currentChanged();
}

TField *TDataSet::AddField(const QString &fieldName, TFieldType type, int size)
{
    if (Active())
        throw EDatabaseError(u"Cannot add the field '%1' to an open dataset"_s.arg(fieldName));
    if (FindField(fieldName))
        throw EDatabaseError(u"The field '%1' is already there"_s.arg(fieldName));
    // From now on Open matches the declared fields by name instead of making its own, and Close
    // keeps them.
    m_persistentFields = true;
    m_fields.push_back(std::make_unique<TField>(this, fieldName, type, size));
    return m_fields.back().get();
}

TField *TDataSet::FieldByName(const QString &fieldName) const
{
    if (TField *field = FindField(fieldName))
        return field;
    throw EDatabaseError(u"Field '%1' not found"_s.arg(fieldName));
}

TField *TDataSet::FindField(const QString &fieldName) const
{
    for (const auto &field : m_fields) {
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

void TDataSet::BindFields(const QStringList &columnNames, const QVector<TFieldType> &types)
{
    const auto columnOf = [&](const QString &name) {
        for (int i = 0; i < columnNames.size(); ++i) {
            if (columnNames[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    // A column may stay without a field here, but a field without a column raises; Open then
    // unbinds the fields already bound.
    if (m_persistentFields) {
        for (const auto &field : m_fields) {
            const int column = columnOf(field->FieldName());
            if (column < 0)
                throw EDatabaseError(u"Field '%1' not found"_s.arg(field->FieldName()));
            field->SetIndex(column);
        }
        return;
    }
    m_fields.clear();
    for (int i = 0; i < columnNames.size(); ++i) {
        // Only text fields get a width, the one in the store's description; types must hold an
        // entry for each column name.
        const int size =
            types[i] == TFieldType::String ? TDatabase::Default().Description().textWidth : 0;
        m_fields.push_back(std::make_unique<TField>(this, columnNames[i], types[i], size));
        m_fields.back()->SetIndex(i);
    }
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(u"Cannot perform this operation on a closed dataset"_s);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    // Controls write their texts first, since that can set m_modified and so decide between
    // posting and dropping.
    UpdateRecord();
    if (m_modified)
        Post();
    else
        Cancel();
}

bool TDataSet::Eof() const
{
    if (m_eofUnknown) {
        // RecNo() is 0 only without a current row, so a freshly opened dataset is at its end just
        // when it is empty. The answer is kept until a move or a close sets it anew.
        m_eof = RecNo() == 0;
        m_eofUnknown = false;
    }
    return m_eof;
}

void TDataSet::MoveTo(int recNo)
{
    CheckBrowseMode();
    const int count = RecordCount();
    if (count == 0)
        return;
    // With 5 rows, 9 becomes 5 and 0 becomes 1; the empty case has returned above, as clamp needs
    // a lower bound no greater than the upper.
    recNo = std::clamp(recNo, 1, count);
    if (recNo != RecNo())
        InternalMove(recNo);
    // Any move clears both end marks, so First and Last set theirs after MoveTo returns.
    m_bof = m_eof = false;
    m_eofUnknown = false;
    emit currentChanged();
}

void TDataSet::First()
{
    MoveTo(1);
    m_bof = true;
    m_eof = RecNo() == 0;
    m_eofUnknown = false;
}

void TDataSet::Next()
{
    CheckBrowseMode();
    // Asked only once the pending row is settled. On the last row the cursor stays and just the
    // end mark changes, without currentChanged.
    if (HasRowAfterCurrent()) {
        MoveTo(RecNo() + 1);
    } else {
        m_eof = true;
        m_eofUnknown = false;
    }
}

void TDataSet::Prior()
{
    CheckBrowseMode();
    if (RecNo() > 1) {
        MoveTo(RecNo() - 1);
    } else {
        m_bof = true;
    }
}

void TDataSet::Last()
{
    MoveTo(RecordCount());
    m_eof = true;
    m_eofUnknown = false;
}

void TDataSet::Edit()
{
    CheckActive();
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return;
    if (RecNo() == 0)
        throw EDatabaseError(u"There is no row to edit"_s);
    // The whole row is copied, so columns nobody assigns keep their shown values; m_assigned runs
    // parallel to it and tells the two apart.
    m_buffer = InternalRecord();
    m_assigned = QVector<bool>(m_buffer.size(), false);
    m_modified = false;
    SetState(TDataSetState::Edit);
}

// A modified pending row or change is stored first. Once stored it counts as stored: the new row
// is opened before any control hears of the change, so nothing that a control reads or shows can
// leave the cursor on the stored row, and an error raised here leaves either the old pending row
// as it was or the new one open.
void TDataSet::Insert()
{
    CheckActive();
    UpdateRecord();
    // InternalPost rather than Post, which would pass through browse and signal the controls
    // before the new row is open.
    if ((m_state == TDataSetState::Edit || m_state == TDataSetState::Insert) && m_modified)
        InternalPost();
    m_buffer = TRecord(RecordSize());
    m_assigned = QVector<bool>(m_buffer.size(), false);
    m_modified = false;
    // Emits nothing when a pending row was already open, so recordChanged below is what tells the
    // controls that the values are new.
    SetState(TDataSetState::Insert);
    emit recordChanged();
}

void TDataSet::Post()
{
    CheckActive();
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        throw EDatabaseError(u"Dataset not in edit or insert mode"_s);
    UpdateRecord();
    // When this raises, the lines below are skipped: the buffer, its marks and the state survive,
    // and the row can be corrected and posted again.
    InternalPost();
    m_buffer.clear();
    m_assigned.clear();
    m_modified = false;
    SetState(TDataSetState::Browse);
    emit recordChanged();
}

void TDataSet::Cancel()
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    m_buffer.clear();
    m_assigned.clear();
    m_modified = false;
    SetState(TDataSetState::Browse);
    emit recordChanged();
}

void TDataSet::Delete()
{
    throw EDatabaseError(u"Cannot delete from this dataset"_s);
}

void TDataSet::UpdateRecord()
{
    m_updateRecordError = nullptr;
    emit updateRecordRequested();
    // The member is emptied before the rethrow, so an error is raised once and does not linger
    // into the next request.
    if (std::exception_ptr error = std::exchange(m_updateRecordError, nullptr))
        std::rethrow_exception(error);
}

void TDataSet::ReportUpdateRecordError(std::exception_ptr error)
{
    // The first error wins; later ones from the same request are dropped.
    if (!m_updateRecordError)
        m_updateRecordError = error;
}

QVariant TDataSet::CurrentValue(int index) const
{
    if (index < 0 || m_state == TDataSetState::Inactive)
        return QVariant();
    // An index beyond the buffer yields an empty QVariant here, whereas SetFieldValue raises for
    // it.
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return m_buffer.value(index);
    return BrowseValue(index);
}

QVariant TDataSet::BrowseValue(int index) const
{
    const int recNo = RecNo();
    return recNo > 0 ? ValueAt(recNo, index) : QVariant();
}

void TDataSet::SetFieldValue(TField *field, const QVariant &value)
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        throw EDatabaseError(u"Dataset not in edit or insert mode"_s);
    const int index = field->Index();
    // An unbound field has index -1 and is refused here, before the buffer is touched.
    if (index < 0 || index >= m_buffer.size())
        throw EDatabaseError(u"Field '%1' not found"_s.arg(field->FieldName()));
    m_buffer[index] = value;
    m_assigned[index] = true;
    m_modified = true;
    emit recordChanged();
}
