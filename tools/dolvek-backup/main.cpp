// dolvek-backup: copies the register Dolvek.DB in the working directory to TARGET while the
// program may be storing letters in it, and checks the copy before it takes TARGET's name.
#include "Backup.h"

#include "LetterRegister.h"
#include "common/CommandLine.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// Runs one backup and turns its outcome into an exit code: 0 for a checked copy, 1 for a failed
// backup, while Process ends the process itself with 2 on bad usage.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Register::Install();
    ToolCommandLine commandLine(
        u"Copies the register Dolvek.DB in the working directory to TARGET, also while Dostava "
        u"is running, and checks the copy. When TARGET is a folder, the copy is "
        u"TARGET/Dolvek-YYYY-MM-DD.DB with today's date. An existing file is never replaced "
        u"unless --force is given."_s,
        u"[--force] TARGET"_s);
    const QCommandLineOption force(u"force"_s, u"Replace TARGET if it exists."_s);
    // The option and the argument must be registered before Process, or --force would be refused
    // as unknown.
    commandLine.Parser().addOption(force);
    commandLine.Parser().addPositionalArgument(u"TARGET"_s,
                                               u"The file (or folder) the copy is written to."_s);
    const QStringList arguments = commandLine.Process(1);

    BackupRequest request;
    request.source = QString::fromUtf16(Register::FileName);
    // Process(1) returns only with exactly one argument, so the list is not empty here.
    request.target = arguments.constFirst();
    request.replace = commandLine.Parser().isSet(force);
    const BackupOutcome outcome = BackupRegister(request);
    if (!outcome.error.isEmpty()) {
        ToolError(outcome.error);
        return 1;
    }
    // The first arg fills %1 with the count; the second fills %2 and %3 in one pass, so a percent
    // sequence in the source path is not replaced by the target.
    ToolSays(u"Copied %1 letters of %2 to %3; the copy is checked."_s.arg(outcome.letters)
                 .arg(outcome.source, outcome.target));
    return 0;
}
