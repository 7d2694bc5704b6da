#pragma once

#include "Control.h"

#include <QLineEdit>

#include <functional>

class TTextFilter;

// An edit field. OnKeyPress sees every typed character before the field: it may change it to
// QChar(0) or raise EAbort to discard it. Keys that type no character (Delete, arrows, Home, End)
// edit as usual. Text that arrives otherwise (pasted, dropped, from an input method) goes through
// the field's filter (TextFilter.h). Focus given by keyboard or program selects the whole text;
// focus coming back with its window does not.
class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    std::function<void(QChar &key)> OnKeyPress;
    std::function<void()> OnChange;

    // Shows and keeps letters in upper case.
    void SetUpperCase(bool upper);
    bool UpperCase() const;
    // Holds only the digits 0 to 9, whatever way text arrives.
    void SetDigitsOnly(bool digits);

    // Program focus: the whole text is selected.
    void SetFocus();

    QString Text() const { return text(); }
    void SetText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TTextFilter *m_filter;
};
