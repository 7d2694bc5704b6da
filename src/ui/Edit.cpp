#include "ui/Edit.h"

#include "ui/Dispatch.h"
#include "ui/Exceptions.h"
#include "ui/Form.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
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
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

TForm *FormOf(QWidget *widget)
{
    return qobject_cast<TForm *>(widget->window());
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLineEdit::textEdited, this, [this] { Dispatch(OnChange); });
}

void TEdit::SetUpperCase(bool upper)
{
    m_upperCase = upper;
    if (upper)
        setText(text().toUpper());
}

void TEdit::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TEdit::SetText(const QString &text)
{
    setText(m_upperCase ? text.toUpper() : text);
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

    const QString typed = event->text();
    QChar ch = key == Qt::Key_Backspace ? QChar(u'\b')
               : (key == Qt::Key_Return || key == Qt::Key_Enter) ? QChar(u'\r')
               : key == Qt::Key_Escape ? QChar(u'\x1b')
               : typed.at(0);
    const QChar original = ch;
    bool keep = true;
    if (OnKeyPress)
        keep = Dispatch([&] { OnKeyPress(ch); });
    if (!keep || ch.isNull())
        return;
    if (ch == u'\b' || ch == u'\r' || ch == u'\x1b') {
        if (ch == original)
            QLineEdit::keyPressEvent(event);
        return;
    }
    const QString insert = m_upperCase ? QString(ch).toUpper() : QString(ch);
    if (ch == original && insert == typed.left(1) && typed.size() == 1) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    this->insert(insert);
    emit textEdited(text());
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_upperCase && !event->commitString().isEmpty()) {
        QInputMethodEvent upper(event->preeditString(), event->attributes());
        upper.setCommitString(event->commitString().toUpper(), event->replacementStart(),
                              event->replacementLength());
        QLineEdit::inputMethodEvent(&upper);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}
