#pragma once

#include "Control.h"

#include <QComboBox>

// An editable drop-down list: a text field with a list of suggestions; any text may be typed.
class TComboBox : public QComboBox, public TControl {
    Q_OBJECT
public:
    explicit TComboBox(QWidget *parent = nullptr);
    QString Text() const { return currentText(); }
    void SetText(const QString &text) { setEditText(text); }
    void SetFocus();
};
