// Makes the benchmark registers that are missing: <folder>/<count>/Dolvek.DB for each count.

#include "Letters.h"

#include "LetterRegister.h"
#include "NumericLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Register::Install();
    KeepCNumbers(); // printf's %.1f below
    const QStringList args = app.arguments();
    // The program's own name is args[0] and the folder args[1], so fewer than three leaves no
    // count to work on.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: make-registers <folder> <count>...\n");
        return 2;
    }
    try {
        for (int i = 2; i < args.size(); ++i) {
            const QString folder = args[1] + u'/' + args[i];
            const QString file = folder + u'/' + QString::fromUtf16(Register::FileName);
            // The final name is given only after a register is made, so a file found here counts
            // as finished, and a repeated run makes just the missing ones.
            if (QFileInfo::exists(file))
                continue;
            QDir().mkpath(folder);
            QElapsedTimer timer;
            timer.start();
            // Made under a temporary name, so an interrupted run leaves no half register.
            const QString partial = folder + u"/partial.DB"_s;
            // What an interrupted run left under this name must not be mixed into the new
            // register.
            QFile::remove(partial);
            Letters::MakeRegister(partial, args[i].toInt());
            QFile::rename(partial, file);
            // Dividing as double keeps the fraction: 1540 ms prints as 1.5 s, where whole numbers
            // would give 1.
            std::printf("register of %s letters made in %.1f s\n", qPrintable(args[i]),
                        static_cast<double>(timer.elapsed()) / 1000.0);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make-registers: %s\n", error.what());
        // The first error ends the run; registers renamed before it stay and are skipped next
        // time.
        return 1;
    }
    return 0;
}
