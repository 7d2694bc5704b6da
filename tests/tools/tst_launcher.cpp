// The dostava launcher as built (the one the package installs), on real folders with the real
// program: the register folder, the first register, the files it refuses.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the built launcher as a child process in a temporary home folder, once for each data row,
// and judges it from outside: by /proc links, the register file, the exit code and the output.
// Environment() serves both tests, while Link() and Count() serve only the successful start. Qt
// Test pairs each test slot with the _data slot of the same name, whose columns the test fetches
// by name and type.
QProcessEnvironment Environment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    env.insert(u"DOSTAVA_PROGRAM"_s, QStringLiteral(DOSTAVA_PROGRAM));
    env.insert(u"DOLVEK_INIT"_s, QStringLiteral(DOLVEK_INIT));
    env.insert(u"DOLVEK_IMPORT"_s, u"dolvek-import"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // No desktop to show a refusal on: it goes to stderr only.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    return env;
}

QString Link(const QString &path)
{
    // An entry that is not a readable link gives an empty string, so a poll during the start just
    // sees a mismatch and tries again.
    return QFileInfo(path).symLinkTarget();
}

// The result is text so that failure has a value of its own: "does not open" stands unless open,
// prepare and step all succeed, and it cannot be mistaken for "0", an empty table.
QString Count(const QString &path)
{
    sqlite3 *db = nullptr;
    QString count = u"does not open"_s;
    // Without the create flag a missing file is an error here, not a new empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from dolvek", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = QString::number(sqlite3_column_int(stmt, 0));
        // Must come before sqlite3_close(), which refuses a connection that still has statements.
        // After a failed prepare the pointer is null and this does nothing.
        sqlite3_finalize(stmt);
    }
    // Outside the if because SQLite usually hands out a handle even when opening fails, and that
    // one needs closing too.
    sqlite3_close(db);
    return count;
}

} // namespace

class tst_Launcher : public QObject {
    Q_OBJECT

private slots:
    void startsTheProgramInTheFolder_data();
    void startsTheProgramInTheFolder();
    void refuses_data();
    void refuses();
};

void tst_Launcher::startsTheProgramInTheFolder_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("folder"); // under the home folder
    QTest::newRow("no argument: ~/Dostava") << QString() << u"Dostava"_s;
    // The space, the non-ASCII letter and the missing parent folder test quoting, encoding and
    // creation in one row.
    QTest::newRow("a folder with a space, made") << u"pošta 11000/reon"_s << u"pošta 11000/reon"_s;
}

void tst_Launcher::startsTheProgramInTheFolder()
{
    QFETCH(QString, argument);
    QFETCH(QString, folder);
    QTemporaryDir home;
    const QString expected = QDir(home.path()).filePath(folder);

    QProcess launcher;
    launcher.setProcessEnvironment(Environment(home.path()));
    launcher.setWorkingDirectory(home.path());
    launcher.start(QStringLiteral(LAUNCHER),
                   argument.isEmpty() ? QStringList() : QStringList{expected});
    QVERIFY(launcher.waitForStarted());
    // The launcher becomes the program, in the folder, once the register is there.
    const QString proc = u"/proc/%1/"_s.arg(launcher.processId());
    // Becoming another program keeps the process id, so the same /proc entry is polled until its
    // exe link changes. The expected path is canonical because the kernel reports the link with
    // symbolic links resolved.
    QTRY_COMPARE_WITH_TIMEOUT(Link(proc + u"exe"_s),
                              QFileInfo(QStringLiteral(DOSTAVA_PROGRAM)).canonicalFilePath(),
                              60000);
    QCOMPARE(Link(proc + u"cwd"_s), QFileInfo(expected).canonicalFilePath());
    QCOMPARE(Count(expected + u"/Dolvek.DB"_s), u"0"_s);
    // The process id now belongs to the running program, so this ends the program itself; the wait
    // makes sure it is gone before the home folder is deleted.
    launcher.kill();
    QVERIFY(launcher.waitForFinished());
}

void tst_Launcher::refuses_data()
{
    // Empty means that no register is written and the folder is not made.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Fragments that must each occur somewhere in stderr; the text between them is left open.
    QTest::addColumn<QStringList>("message");

    // Record size 32, header 2048 bytes, file type 0, largest table size 2.
    const QByteArray paradox = QByteArray::fromHex("2000"
                                                   "0008"
                                                   "00"
                                                   "02") +
                               QByteArray(64, 'x');
    QTest::newRow("a Paradox table")
        << paradox << QStringList() << 1
        << QStringList{u"Dolvek.DB is a register of the old program (a Paradox table)."_s,
                       u"&& dolvek-import \""_s, u"Dolvek.DB.paradox"_s};
    QTest::newRow("a text file") << QByteArray("ID;RedBr;Datum\n") << QStringList() << 1
                                 << QStringList{u"Dolvek.DB is not a Dostava register."_s};
    // The program's own rule: no Paradox table has a record size of 0.
    QByteArray noRecord = paradox;
    // Clears the low byte of the little-endian record size. The high byte is 0 already, so 32
    // becomes 0 and the rest of the header still matches the Paradox row.
    noRecord[0] = 0;
    QTest::newRow("record size 0: not Paradox")
        << noRecord << QStringList() << 1 << QStringList{u"Dolvek.DB is not a Dostava register."_s};
    QTest::newRow("two folders") << QByteArray() << QStringList{u"a"_s, u"b"_s} << 2
                                 << QStringList{u"dostava: one folder only"_s};
    QTest::newRow("an unknown option") << QByteArray() << QStringList{u"--bogus"_s} << 2
                                       << QStringList{u"dostava: unknown option --bogus"_s};
}

void tst_Launcher::refuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, message);
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath(u"Dostava"_s);
    if (!file.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        // The underscore is there because register is a reserved word. Leaving the block closes
        // the file, so its bytes are written out before the launcher starts.
        QFile register_(folder + u"/Dolvek.DB"_s);
        QVERIFY(register_.open(QIODevice::WriteOnly));
        register_.write(file);
    }

    QProcess launcher;
    launcher.setProcessEnvironment(Environment(home.path()));
    launcher.start(QStringLiteral(LAUNCHER), arguments);
    QVERIFY(launcher.waitForFinished(60000));
    const QString err = QString::fromUtf8(launcher.readAllStandardError());
    QCOMPARE(launcher.exitCode(), exitCode);
    for (const QString &part : message)
        QVERIFY2(err.contains(part), qPrintable(err));
    QCOMPARE(launcher.readAllStandardOutput(), QByteArray());
    // The file as it was, nothing added beside it.
    const QStringList left =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // A folder that does not exist lists as empty too, which is what the rows without a file
    // expect.
    QCOMPARE(left, file.isEmpty() ? QStringList() : QStringList{u"Dolvek.DB"_s});
    if (!file.isEmpty()) {
        QFile register_(folder + u"/Dolvek.DB"_s);
        QVERIFY(register_.open(QIODevice::ReadOnly));
        QCOMPARE(register_.readAll(), file);
    }
}

QTEST_GUILESS_MAIN(tst_Launcher)
#include "tst_launcher.moc"
