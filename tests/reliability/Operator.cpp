/*
 * Plays the operator by sending key and mouse events to the program's widgets from within its own
 * process. Keys go to whatever has the focus at that moment, so the right window must be open
 * first, which the menu helpers see to. Pending events are processed after each action, so that
 * its consequences are done before the next one.
 */
#include "Operator.h"

#include "CheckBox.h"
#include "MainMenu.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QtTest>

QWidget *Focused()
{
    return QApplication::focusWidget();
}

void Type(const QString &text)
{
    // Code points, not QChars: a character stored as a surrogate pair must arrive as one key
    // press.
    const QList<uint> points = text.toUcs4();
    for (const uint point : points) {
        // Looked up for each character, since the previous key may have moved the focus.
        QWidget *widget = Focused();
        // A failure is recorded and leaves this function only; the caller carries on.
        QVERIFY2(widget, "nothing has the focus");
        if (point == '\r') {
            QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (point < 0x7f && point >= 0x20) {
            QTest::keyClick(widget, static_cast<char>(point));
        } else {
            const QString character =
                QString::fromUcs4(reinterpret_cast<const char32_t *>(&point), 1);
            // Key code 0 stands for no particular key, so the widget has only the text to go by.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
        QCoreApplication::processEvents();
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *widget = Focused();
    QVERIFY2(widget, "nothing has the focus");
    QTest::keyClick(widget, key, modifiers);
    QCoreApplication::processEvents();
}

void Click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void Paste(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    Press(Qt::Key_V, Qt::ControlModifier);
}

void OpenChargeDialog()
{
    frmNavigator->Unos1->trigger();
    QCoreApplication::processEvents();
}

void OpenDischargeForm()
{
    frmNavigator->Razduzenjedostavljaca1->trigger();
    QCoreApplication::processEvents();
}

void OpenSearch()
{
    frmNavigator->Pretraga1->trigger();
    QCoreApplication::processEvents();
}

void OpenPrintDialog()
{
    frmNavigator->Stampazaduzenja1->trigger();
    QCoreApplication::processEvents();
}

void StartCharging(const QString &district)
{
    OpenChargeDialog();
    Type(district + QLatin1Char('+'));
    TCheckBox *kind = frmUnos->CheckBox3;
    // A click on a ticked box would clear it.
    if (!kind->Checked() && kind->isEnabled()) {
        // On its tick mark: the box reacts to its mark and caption only.
        QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(6, kind->height() / 2));
        QCoreApplication::processEvents();
    }
}
