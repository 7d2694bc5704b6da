// dolvek-init: creates an empty register Dolvek.DB in the working directory. It never replaces
// one that is there.
#include "common/CommandLine.h"
#include "data/Register.h"
#include "ui/Exceptions.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ToolCommandLine commandLine(u"Creates an empty register Dolvek.DB in the working directory. "
                                u"An existing file is never replaced."_s,
                                QString());
    commandLine.Process(0);

    const QString fileName = u"Dolvek.DB"_s;
    const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(fileName));
    try {
        Register::Create(fileName);
    } catch (const Exception &error) {
        ToolError(path + u": "_s + error.Message());
        return 1;
    }
    ToolSays(u"Created the empty register %1"_s.arg(path));
    return 0;
}
