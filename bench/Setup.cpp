/*
 * Gives each benchmark a private working copy of the register of its size. TakeArguments must run
 * first, as it sets the source folder and the sizes; Use then copies a register on first need,
 * remembers it, and makes its folder the current directory.
 */
#include "Setup.h"

#include "Database.h"
#include "LetterRegister.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString registers;
QList<int> sizes = {10000, 100000, 1000000};
QSet<int> copied;
int current = -1;
void (*prepareCopy)(const QString &) = nullptr;

} // namespace

namespace Setup {

void TakeArguments(int &argc, char **argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--registers=", 12) == 0) {
            registers = QString::fromLocal8Bit(argv[i] + 12);
        } else if (std::strncmp(argv[i], "--sizes=", 8) == 0) {
            sizes.clear();
            for (const QString &size : QString::fromLatin1(argv[i] + 8).split(u','))
                sizes << size.toInt();
        } else {
            // Other arguments move down over the ones taken out, keeping their order.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (registers.isEmpty()) {
        std::fprintf(stderr, "%s: --registers=<folder> is needed\n", argv[0]);
        std::exit(2);
    }
    // Made absolute because Use changes the working directory, which would shift a relative path.
    registers = QDir(registers).absolutePath();
}

QList<int> Sizes()
{
    return sizes;
}

QString WorkFolder(int count)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return registers + u"/work-"_s + program + u'/' + QString::number(count);
}

void OnFirstUse(void (*prepare)(const QString &))
{
    prepareCopy = prepare;
}

QString Use(int count)
{
    const QString folder = WorkFolder(count);
    const QString file = folder + u'/' + QString::fromUtf16(Register::FileName);
    if (current != count)
        TDatabase::Default().Close();
    if (!copied.contains(count)) {
        const QString pristine = registers + u'/' + QString::number(count) + u'/' +
                                 QString::fromUtf16(Register::FileName);
        QDir().mkpath(folder);
        // QFile::copy does not overwrite, so the copy of an earlier run has to go.
        QFile::remove(file);
        // SQLite could take a leftover journal for this file's own and roll it back into the new
        // copy.
        QFile::remove(file + u"-journal"_s);
        if (!QFile::copy(pristine, file)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(pristine));
            std::exit(1);
        }
        // The copy inherits the permissions of its source, which may be read-only.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        if (prepareCopy)
            prepareCopy(file);
        copied.insert(count);
    }
    QDir::setCurrent(folder);
    current = count;
    return file;
}

} // namespace Setup
