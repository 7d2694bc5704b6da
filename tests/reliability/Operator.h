#pragma once

#include <QString>
#include <Qt>

class QWidget;

// The operator at the keyboard and mouse of the running program.

QWidget *Focused();
// Types on whatever has the focus, one character at a time, each as the key event a keyboard
// layout sends for it (the event carries the character, so any script can be typed; '\r' is the
// keypad's Enter); the moves
// the key handlers post are carried out after each key.
void Type(const QString &text);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Click(QWidget *widget);
// Puts the text on the clipboard and pastes it with Ctrl+V into the focused field.
void Paste(const QString &text);

// From the main window's menu, as the operator opens them.
void OpenChargeDialog();
void OpenDischargeForm();
void OpenSearch();
void OpenPrintDialog();

// The road to the letter entry form with a district of today: the charge selection dialog, the
// district and "+", then the kind ticked.
void StartCharging(const QString &district);
