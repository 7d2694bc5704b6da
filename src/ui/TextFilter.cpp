/*
 * Cleans the text of single-line fields and builds their edit menu. The validator repairs instead
 * of refusing: validate passes the whole text through Filtered, writes the result back with a
 * matching cursor, and answers Acceptable in every case. The menu connects its commands straight
 * to the field's own slots.
 */
#include "TextFilter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::StringLiterals;

TTextFilter::TTextFilter(QObject *parent)
    : QValidator(parent)
{
}

// Works on whole code points, so a surrogate pair is judged as one character. With DigitsOnly
// "a1b2" gives "12"; without it a tab in "a\tb" becomes a space.
QString TTextFilter::Filtered(const QString &text) const
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t character : text.toUcs4()) {
        if (DigitsOnly) {
            if (character >= U'0' && character <= U'9')
                kept += QChar(char16_t(character));
            continue;
        }
        if (!QChar::isPrint(character))
            kept += u' ';
        else
            kept += QString::fromUcs4(&character, 1);
    }
    return UpperCase ? kept.toUpper() : kept;
}

QValidator::State TTextFilter::validate(QString &input, int &pos) const
{
    if (Passing)
        return Acceptable;
    const QString filtered = Filtered(input);
    if (filtered != input) {
        // The cursor moves to the filtered length of the text before it, taken while input still
        // holds the old text: digits-only "1a2" with the cursor at 2 becomes "12" with it at 1.
        pos = static_cast<int>(Filtered(input.left(pos)).size());
        input = filtered;
    }
    return Acceptable;
}

QMenu *EditMenu(QLineEdit *edit)
{
    auto *menu = new QMenu(edit);
    // The menu deletes itself when closed, so the returned pointer must not be used after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The states are read once, here, so a menu describes the field only as it was when built.
    const bool writable = !edit->isReadOnly();
    const bool selected = edit->hasSelectedText();
    const auto add = [&](const QString &caption, const QKeySequence &keys, bool enabled,
                         auto command) {
        // The keys after the tab are only shown; no shortcut is set on the action.
        QAction *action =
            menu->addAction(caption + u'\t' + keys.toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, edit, command);
    };
    add(u"&Opozovi"_s, QKeySequence::Undo, writable && edit->isUndoAvailable(), &QLineEdit::undo);
    add(u"&Ponovi"_s, QKeySequence::Redo, writable && edit->isRedoAvailable(), &QLineEdit::redo);
    menu->addSeparator();
    add(u"&Iseci"_s, QKeySequence::Cut, writable && selected, &QLineEdit::cut);
    add(u"&Kopiraj"_s, QKeySequence::Copy, selected, &QLineEdit::copy);
    add(u"&Nalepi"_s, QKeySequence::Paste, writable && !QApplication::clipboard()->text().isEmpty(),
        &QLineEdit::paste);
    add(u"O&brisi"_s, QKeySequence::Delete, writable && selected, &QLineEdit::del);
    menu->addSeparator();
    add(u"Izaberi &sve"_s, QKeySequence::SelectAll, !edit->text().isEmpty(), &QLineEdit::selectAll);
    return menu;
}
