#pragma once

#include <QString>
#include <QStringList>

// What a command-line tool did, run to its end in a folder: its exit code (-1 when it crashed or
// did not end within two minutes), its output and its error output.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunTool(const QString &program, const QString &folder, const QStringList &arguments);
