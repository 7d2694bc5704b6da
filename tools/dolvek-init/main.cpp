// dolvek-init: creates an empty register Dolvek.DB in the working directory. It never replaces
// one that is there. With --server: creates the register's table in the database that Dolvek.pg
// in the working directory names, and refuses when the table is there.
#include "data/PgStore.h"
#include "data/Register.h"
#include "ui/Exceptions.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool server = app.arguments().contains(u"--server"_s);
    const QString fileName = server ? u"Dolvek.pg"_s : u"Dolvek.DB"_s;
    try {
        if (server) {
            PgStore::CreateRegister(PgStore::ReadConnectionString(fileName), fileName);
            std::printf("%s\n",
                        u"Created the register's table in the database named in %1"_s.arg(fileName)
                            .toLocal8Bit()
                            .constData());
            return 0;
        }
        Register::Create(fileName);
    } catch (const Exception &error) {
        std::fprintf(stderr, "dolvek-init: %s\n", error.Message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", u"Created the empty register %1 in %2"_s
                            .arg(fileName, QDir::toNativeSeparators(QDir::currentPath()))
                            .toLocal8Bit()
                            .constData());
    return 0;
}
