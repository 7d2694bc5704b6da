/*
 * The message functions all go through Box, which blocks in a nested event loop until the user
 * answers.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

int Box(QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Plain text keeps angle brackets in a message from being taken as markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

QString ApplicationTitle()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    // A program file MAILER.exe gives "Mailer"; the empty name has returned above.
    return name.left(1) + name.mid(1).toLower();
}

void ShowMessage(const QString &text)
{
    Box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok);
}

bool ConfirmMessage(const QString &text)
{
    return Box(QMessageBox::Question, ApplicationTitle(), text,
               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void ShowErrorBox(const QString &text)
{
    QString shown = text;
    // "Failed" ends in a letter, above '.', and gains a stop; "Failed!" and "Failed." stay as they
    // are.
    if (!shown.isEmpty() && shown.back().unicode() > u'.')
        shown += u'.';
    Box(QMessageBox::Critical, ApplicationTitle(), shown, QMessageBox::Ok);
}

void ShowApplicationError(const QString &text)
{
    Box(QMessageBox::Critical, QStringLiteral("Application Error"), text, QMessageBox::Ok);
}
