/*
 * Plays the operator's keys and clicks for tests. Type and TypeOnKeypad split a text into code
 * points and send each to the widget that has the focus at that moment; Press does the same for
 * one key, and Paste fills the clipboard and goes through Press. Click and Tick go to the widget
 * they are given. Each action first checks that the test has not failed, then runs the pending
 * events, and returns whether the test still stands.
 */
#include "support/Operator.h"

#include "CheckBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QtTest>

namespace {

// The focused widget, or null with the failure recorded.
QWidget *KeyTarget()
{
    QWidget *widget = Focused();
    if (widget)
        return widget;
    // qFail needs a running test function; in set-up code outside one, only a warning can be
    // given.
    if (QTest::currentTestFunction())
        QTest::qFail("nothing has the focus", __FILE__, __LINE__);
    else
        qWarning("nothing has the focus");
    return nullptr;
}

// Control characters are matched first and become their keys. Printable ASCII, 0x20 to 0x7e, goes
// through keyClick.
void TypeOne(QWidget *widget, uint point, bool keypad)
{
    switch (point) {
    case '\r':
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        return;
    case '\n':
        QTest::keyClick(widget, Qt::Key_Return);
        return;
    case '\b':
        QTest::keyClick(widget, Qt::Key_Backspace);
        return;
    case 0x7f:
        QTest::keyClick(widget, Qt::Key_Delete);
        return;
    case 0x02:
        QTest::keyClick(widget, Qt::Key_Home);
        return;
    case '\t':
        QTest::keyClick(widget, Qt::Key_Tab);
        return;
    case 0x19:
        QTest::keyClick(widget, Qt::Key_Backtab, Qt::ShiftModifier);
        return;
    default:
        break;
    }
    if (keypad && point == '+') {
        QTest::keyClick(widget, Qt::Key_Plus, Qt::KeypadModifier);
    } else if (keypad && point >= '0' && point <= '9') {
        // The digit's distance from '0' is added to Key_0, so '7' gives Key_7.
        QTest::keyClick(widget, Qt::Key(Qt::Key_0 + int(point - '0')), Qt::KeypadModifier);
    } else if (point < 0x7f && point >= 0x20) {
        QTest::keyClick(widget, static_cast<char>(point));
    } else {
        // Other characters do not fit keyClick's char, so the events are built by hand with key
        // code 0 and the character as text. U+0161 is sent this way.
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&point), 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

bool TypeKeys(const QString &text, bool keypad)
{
    const QList<uint> points = text.toUcs4();
    for (const uint point : points) {
        if (QTest::currentTestFailed())
            return false;
        // Looked up again for every character, since the last one may have moved the focus: in
        // "12\t34" the 34 goes to the next control.
        QWidget *widget = KeyTarget();
        if (!widget)
            return false;
        TypeOne(widget, point, keypad);
        QCoreApplication::processEvents();
    }
    return !QTest::currentTestFailed();
}

} // namespace

QWidget *Focused()
{
    return QApplication::focusWidget();
}

bool Type(const QString &text)
{
    return TypeKeys(text, false);
}

bool TypeOnKeypad(const QString &text)
{
    return TypeKeys(text, true);
}

bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QTest::currentTestFailed())
        return false;
    QWidget *widget = KeyTarget();
    if (!widget)
        return false;
    QTest::keyClick(widget, key, modifiers);
    QCoreApplication::processEvents();
    return !QTest::currentTestFailed();
}

bool Paste(const QString &text)
{
    if (QTest::currentTestFailed())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return Press(Qt::Key_V, Qt::ControlModifier);
}

bool Click(QWidget *widget)
{
    if (QTest::currentTestFailed())
        return false;
    QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
    return !QTest::currentTestFailed();
}

bool Tick(TCheckBox *box)
{
    if (QTest::currentTestFailed())
        return false;
    // Six pixels from the left edge at half height, which lies on the square; keyboard focus plays
    // no part.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QCoreApplication::processEvents();
    return !QTest::currentTestFailed();
}
