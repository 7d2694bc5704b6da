#pragma once

#include "Edit.h"

class TDataSet;
class TDataSource;
class TField;

// An edit field bound to a field of its data source's current row. It shows the field's text and
// writes the typed text into the field when the focus leaves it for another control, and whenever
// the dataset asks for it (before a row is stored).
class TDBEdit : public TEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    ~TDBEdit() override;

    void SetDataSource(TDataSource *dataSource);
    void SetDataField(const QString &fieldName);
    TField *Field() const;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void BindDataSet();
    void ShowField();
    // Raises when the text does not fit the field (a number or date field).
    void WriteField();

    TDataSource *m_dataSource = nullptr;
    TDataSet *m_dataSet = nullptr; // the data source's dataset whose signals are followed
    QString m_dataField;
    bool m_modified = false;
    bool m_writing = false;
};
