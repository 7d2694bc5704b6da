#pragma once

#include "ui/Edit.h"

class TDataSource;
class TField;

// An edit field bound to a field of its data source's current row. It shows the field's text and
// writes the typed text into the field when the focus leaves it for another control, and whenever
// the dataset asks for it (before a row is stored).
class TDBEdit : public TEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);

    void SetDataSource(TDataSource *dataSource);
    void SetDataField(const QString &fieldName);
    TField *Field() const;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ShowField();
    void WriteField();

    TDataSource *m_dataSource = nullptr;
    QString m_dataField;
    bool m_modified = false;
};
