#pragma once

#include <QValidator>

class QLineEdit;
class QMenu;

// What a single-line field holds, however text arrives: typed, pasted (keys, middle button,
// menu), dropped, committed by an input method or brought back by undo. Control characters
// become spaces; a digits-only field keeps only the digits 0 to 9 of what arrives; an upper-case
// field turns letters into capitals. Text the program sets itself passes unchanged.
class TTextFilter : public QValidator {
    Q_OBJECT
public:
    explicit TTextFilter(QObject *parent = nullptr);

    bool DigitsOnly = false;
    bool UpperCase = false;
    bool Passing = false; // set while the program sets the text

    State validate(QString &input, int &pos) const override;
    QString Filtered(const QString &text) const;
};

// The edit commands' menu of a field, in the operators' language.
QMenu *EditMenu(QLineEdit *edit);
