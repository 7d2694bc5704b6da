#include "Edit.h"

#include "Dispatch.h"
#include "Exceptions.h"
#include "Form.h"
#include "TextFilter.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// The keys whose character a key handler sees; the rest edit or navigate as usual.
bool TypesCharacter(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // The first character, whole: one beyond the basic plane comes as two halves.
    const QList<uint> characters = event->text().toUcs4();
    return !characters.isEmpty() && QChar::isPrint(char32_t(characters.first()));
}

TForm *FormOf(QWidget *widget)
{
    return qobject_cast<TForm *>(widget->window());
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_filter(new TTextFilter(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setValidator(m_filter);
    connect(this, &QLineEdit::textEdited, this, [this] { Dispatch(OnChange); });
}

void TEdit::SetUpperCase(bool upper)
{
    m_filter->UpperCase = upper;
    if (upper)
        SetText(text());
}

bool TEdit::UpperCase() const
{
    return m_filter->UpperCase;
}

void TEdit::SetDigitsOnly(bool digits)
{
    m_filter->DigitsOnly = digits;
}

void TEdit::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TEdit::SetText(const QString &text)
{
    m_filter->Passing = true;
    setText(UpperCase() ? text.toUpper() : text);
    m_filter->Passing = false;
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        if (TForm *form = FormOf(this); form && form->DialogKey(key))
            return;
    }
    if (!TypesCharacter(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Escape) {
        QChar ch = key == Qt::Key_Backspace ? QChar(u'\b')
                   : key == Qt::Key_Escape  ? QChar(u'\x1b')
                                            : QChar(u'\r');
        const QChar original = ch;
        if (OnKeyPress && !Dispatch([&] { OnKeyPress(ch); }))
            return;
        if (ch == original)
            QLineEdit::keyPressEvent(event);
        return;
    }

    // The handler sees each character of the key in turn. A character beyond the basic plane is
    // shown to it by its first half, and typed whole when the handler keeps it.
    const QString typed = event->text();
    QString insert;
    for (const uint character : typed.toUcs4()) {
        const QString whole = QString::fromUcs4(reinterpret_cast<const char32_t *>(&character), 1);
        QChar ch = whole.at(0);
        const QChar original = ch;
        if (OnKeyPress && !Dispatch([&] { OnKeyPress(ch); }))
            continue;
        if (!ch.isNull())
            insert += ch == original ? whole : QString(ch);
    }
    // The field's filter turns what arrives into capitals, typed or not.
    if (insert == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (insert.isEmpty())
        return;
    this->insert(insert);
    emit textEdited(text());
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The window coming back (after a message box, from another window) returns the focus with
    // the text as it was: the next key must not replace it.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    EditMenu(this)->popup(event->globalPos());
}
