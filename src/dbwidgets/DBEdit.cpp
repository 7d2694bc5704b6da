/*
 * Shows one field of the current row as text and writes typed text back to it. The dataset's
 * signals lead to ShowField, and a loss of focus or the dataset's own request leads to WriteField.
 * Two flags keep these apart: m_modified marks text typed but not yet written, and m_writing keeps
 * signals raised by a write from replacing that text.
 */
#include "DBEdit.h"

#include "DataSet.h"
#include "DataSource.h"
#include "Dispatch.h"

#include <QFocusEvent>

TDBEdit::TDBEdit(QWidget *parent)
    : TEdit(parent)
{
    // Qt emits textEdited for the user's editing but not for setText, so showing a value does not
    // mark it as typed.
    connect(this, &QLineEdit::textEdited, this, [this] { m_modified = true; });
}

TDBEdit::~TDBEdit()
{
    if (m_dataSet)
        m_dataSet->DetachControl();
}

void TDBEdit::SetDataSource(TDataSource *dataSource)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = dataSource;
    if (m_dataSource)
        connect(m_dataSource, &TDataSource::dataSetChanged, this, [this] { BindDataSet(); });
    BindDataSet();
}

void TDBEdit::SetDataField(const QString &fieldName)
{
    m_dataField = fieldName;
    ShowField();
}

TField *TDBEdit::Field() const
{
    TDataSet *dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || m_dataField.isEmpty())
        return nullptr;
    return dataSet->FindField(m_dataField);
}

void TDBEdit::BindDataSet()
{
    if (m_dataSet) {
        // The old dataset is let go first, so attach and detach calls stay paired.
        disconnect(m_dataSet, nullptr, this, nullptr);
        m_dataSet->DetachControl();
    }
    m_dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (m_dataSet) {
        m_dataSet->AttachControl();
        // A new row, another row or another state shows the field anew; a change of some other
        // field of the row must not throw away what is being typed here.
        connect(m_dataSet, &TDataSet::currentChanged, this, [this] { ShowField(); });
        connect(m_dataSet, &TDataSet::rowsReset, this, [this] { ShowField(); });
        connect(m_dataSet, &TDataSet::stateChanged, this, [this] { ShowField(); });
        connect(m_dataSet, &TDataSet::recordChanged, this, [this] {
            if (!m_modified)
                ShowField();
        });
        connect(m_dataSet, &TDataSet::updateRecordRequested, this, [this] {
            try {
                // An exception must not pass through Qt's signal delivery, so it is handed to the
                // dataset instead.
                WriteField();
            } catch (...) {
                if (m_dataSet)
                    m_dataSet->ReportUpdateRecordError(std::current_exception());
            }
        });
        // Forgetting a destroyed dataset keeps the destructor and the next binding from detaching
        // from it.
        connect(m_dataSet, &QObject::destroyed, this, [this] { m_dataSet = nullptr; });
    }
    ShowField();
}

void TDBEdit::ShowField()
{
    if (m_writing)
        return;
    const TField *field = Field();
    SetText(field ? field->AsString() : QString());
    m_modified = false;
}

void TDBEdit::WriteField()
{
    if (!m_modified || m_writing)
        return;
    TField *field = Field();
    if (!field)
        return;
    const QString typed = Text();
    // Edit and SetAsString may signal a change, and ShowField would then put the old value over
    // the typed text.
    m_writing = true;
    try {
        TDataSet *dataSet = field->DataSet();
        if (dataSet->State() == TDataSetState::Browse)
            dataSet->Edit();
        field->SetAsString(typed);
    } catch (...) {
        // m_modified stays true, so the refused text remains in the control and is tried again at
        // the next write.
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_modified = false;
    // Shows the value as the field formats it, which may differ from what was typed.
    ShowField();
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Switching to another window or opening a popup, such as the context menu, does not end the
    // typing.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        Dispatch([this] { WriteField(); });
    TEdit::focusOutEvent(event);
}
