#pragma once

#include <QString>
#include <Qt>

class QWidget;
class TCheckBox;

// The operator at the keyboard and mouse: keys go to whatever has the focus, as they would on the
// real screen, and the moves the key handlers post are carried out after each key or click.
//
// Once the current test has failed, these do nothing and give false: a test that goes on after a
// failed check inside a helper types nothing into a control it did not mean. Where nothing has
// the focus for a key, the test fails (outside a test, a warning) and they give false.

QWidget *Focused();

// One key a character, each as the key event a keyboard layout sends for it (the event carries
// the character, so any script can be typed). Controls: '\r' the keypad's Enter, '\n' Return,
// '\b' Backspace, '\x7f' Delete, '\x02' Home, '\t' Tab, '\x19' Shift+Tab.
bool Type(const QString &text);
// As Type, with the digits and "+" from the numeric keypad.
bool TypeOnKeypad(const QString &text);
bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Puts the text on the clipboard and pastes it with Ctrl+V into the focused field.
bool Paste(const QString &text);

bool Click(QWidget *widget);
// A click on the box's square: the box reacts to its mark and caption only.
bool Tick(TCheckBox *box);
