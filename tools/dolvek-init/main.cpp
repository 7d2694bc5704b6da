// dolvek-init: creates an empty register Dolvek.DB in the working directory. It never replaces
// one that is there.
#include "data/Register.h"
#include "ui/Exceptions.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString fileName = u"Dolvek.DB"_s;
    try {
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
