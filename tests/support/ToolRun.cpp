/*
 * Runs a tool to its end and collects its exit code and both output streams.
 */
#include "support/ToolRun.h"

#include <QProcess>

ToolRun RunTool(const QString &program, const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // The wait also fails when the program could not start; the default result then carries -1 and
    // empty texts.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
