#pragma once

#include <QString>

// The program's message boxes, all modal and captioned with the application title.

// The application title: the program file's name without folder and extension, its first
// character as stored and the rest in lower case.
QString ApplicationTitle();

// A message with an OK button only.
void ShowMessage(const QString &text);
// A question with OK and Cancel; true after OK.
bool ConfirmMessage(const QString &text);
// The error box of a handler: error icon, OK; a full stop is appended when the text's last
// character's code is above '.'.
void ShowErrorBox(const QString &text);
// The box of a failed start-up, captioned "Application Error".
void ShowApplicationError(const QString &text);
