// dolvek-init: creates an empty register Dolvek.DB in the working directory. It never replaces
// one that is there. With --server: creates the register's table in the database that Dolvek.pg
// in the working directory names, and refuses when the table is there.
#include "Exceptions.h"
#include "LetterRegister.h"
#include "PgStore.h"
#include "common/CommandLine.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Register::Install();
    ToolCommandLine commandLine(u"Creates an empty register Dolvek.DB in the working directory. "
                                u"An existing file is never replaced."_s,
                                u"[--server]"_s);
    const QCommandLineOption serverOption(
        u"server"_s, u"Create the register's table in the database that Dolvek.pg in the working "
                     u"directory names instead; an existing table is never replaced."_s);
    commandLine.Parser().addOption(serverOption);
    commandLine.Process(0);

    const bool server = commandLine.Parser().isSet(serverOption);
    const QString fileName = server ? QString::fromUtf16(Register::ServerFileName)
                                    : QString::fromUtf16(Register::FileName);
    const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(fileName));
    try {
        if (server)
            PgStore::CreateRegister(PgStore::ReadConnectionString(fileName), fileName);
        else
            Register::Create(fileName);
    } catch (const Exception &error) {
        ToolError(path + u": "_s + error.Message());
        return 1;
    }
    ToolSays(server ? u"Created the register's table in the database named in %1"_s.arg(path)
                    : u"Created the empty register %1"_s.arg(path));
    return 0;
}
