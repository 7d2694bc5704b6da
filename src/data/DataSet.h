#pragma once

#include "Field.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <exception>
#include <memory>
#include <vector>

enum class TDataSetState { Inactive, Browse, Edit, Insert };

using TRecord = QVector<QVariant>;

// A dataset: fields, a current row, the states browse, edit and insert.
//
// Persistent fields are declared with AddField while the dataset is closed; Open binds them to the
// result's columns by name (without regard to case) and fails with EDatabaseError when a column is
// missing. Without persistent fields, Open makes one field per result column.
class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject *parent = nullptr);
    ~TDataSet() override;

    void Open();
    // Drops the result and any pending row or change without storing it.
    void Close();
    bool Active() const { return m_state != TDataSetState::Inactive; }
    TDataSetState State() const { return m_state; }

    // Controls that show the rows (a bound edit, a grid's model) attach themselves while they
    // show this dataset: a shown dataset reads its first rows in Open, so that a store that
    // cannot be read fails there rather than while a control draws.
    void AttachControl() { ++m_controls; }
    void DetachControl() { --m_controls; }
    bool HasControls() const { return m_controls > 0; }

    TField *AddField(const QString &fieldName, TFieldType type, int size = 0);
    TField *FieldByName(const QString &fieldName) const; // raises EDatabaseError when missing
    TField *FindField(const QString &fieldName) const;   // nullptr when missing
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TField *Fields(int i) const { return m_fields[static_cast<size_t>(i)].get(); }

    virtual int RecordCount() const = 0;
    // 1-based number of the current row; 0 when there is none.
    virtual int RecNo() const = 0;
    virtual void SetRecNo(int recNo) = 0;
    bool IsEmpty() const { return RecordCount() == 0 && m_state != TDataSetState::Insert; }
    bool Eof() const;
    bool Bof() const { return m_bof; }
    void First();
    // Moves one row on; on the last row it stays and Eof() becomes true.
    void Next();
    void Prior();
    void Last();

    virtual void Edit();
    virtual void Insert();
    virtual void Post();
    virtual void Cancel();
    virtual void Delete();
    // Whether Edit, Insert and Delete may change rows at all.
    virtual bool CanModify() const { return true; }
    // A field of the pending row or change was assigned.
    bool Modified() const { return m_modified; }
    // Asks the data-bound controls to write the text they hold into the current row; raises
    // the first error a control reported while writing.
    void UpdateRecord();
    // Called by a data-bound control whose write failed during updateRecordRequested (errors do
    // not unwind through signal emission).
    void ReportUpdateRecordError(std::exception_ptr error);

    // The value of column `index` in the current row (the pending values in edit or insert).
    QVariant CurrentValue(int index) const;
    // The value of column `index` in row `recNo` (1-based) as the dataset shows it.
    virtual QVariant ValueAt(int recNo, int index) const = 0;

signals:
    void stateChanged();
    // The rows were replaced or rows appeared or disappeared (open, close, removal).
    void rowsReset();
    // The current row moved.
    void currentChanged();
    // A value of the current row changed.
    void recordChanged();
    // Data-bound controls write their texts into the row now.
    void updateRecordRequested();

protected:
    // Hooks of the concrete datasets.
    virtual void DoOpen() = 0; // runs the statement or opens the table; makes the fields
    virtual void DoClose() = 0;
    virtual void InternalMove(int recNo) = 0;
    // Stores the pending row or change in m_buffer (m_assigned: the columns assigned); raises and
    // leaves everything as it was when that fails.
    virtual void InternalPost() = 0;
    // The values of the current row as shown; one per result column.
    virtual TRecord InternalRecord() const = 0;
    // Number of columns of a row.
    virtual int RecordSize() const = 0;
    virtual bool HasRowAfterCurrent() const { return RecNo() < RecordCount(); }
    // The value of column `index` in the current row in browse; a cursor that keeps its current
    // row answers without reading the store.
    virtual QVariant BrowseValue(int index) const;

    // Moves to row recNo (clamped), after posting or dropping a pending change.
    void MoveTo(int recNo);
    // Posts a modified pending row or change, drops an untouched one.
    void CheckBrowseMode();
    void CheckActive() const;
    // Binds persistent fields to the columns by name, or makes one field per column.
    void BindFields(const QStringList &columnNames, const QVector<TFieldType> &types);
    void SetState(TDataSetState state);

    friend class TField;
    void SetFieldValue(TField *field, const QVariant &value);

    std::vector<std::unique_ptr<TField>> m_fields;
    bool m_persistentFields = false;
    TDataSetState m_state = TDataSetState::Inactive;
    int m_controls = 0;       // attached controls
    TRecord m_buffer;         // the pending row or change
    QVector<bool> m_assigned; // columns of m_buffer assigned since the row or change began
    bool m_modified = false;
    std::exception_ptr m_updateRecordError;
    mutable bool m_eof = true;
    // Open leaves Eof to be told when first asked, so opening reads no row.
    mutable bool m_eofUnknown = false;
    bool m_bof = true;
};
