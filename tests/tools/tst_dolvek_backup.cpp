// dolvek-backup on real files: copies taken while another process stores letters and is killed
// at random are whole registers; refusals leave everything as it was.
#include "LetterRegister.h"
#include "support/StoreDriver.h"
#include "support/TempRegister.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the tool with the register's folder as its place of work; the arguments name only the
// target and options, never the source.
ToolRun Backup(const QString &folder, const QStringList &arguments)
{
    return RunTool(QStringLiteral(DOLVEK_BACKUP), folder, arguments);
}

// What a copy is, read with plain SQL: empty when it is a whole register of letters letters.
QString Whole(const QString &path, qint64 letters)
{
    sqlite3 *db = nullptr;
    // Read-only mode does not create a missing file, so an absent copy is reported instead of
    // being opened as an empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        return u"does not open"_s;
    }
    // Gives the first column of the first row as text. A failing statement gives a text starting
    // with "error: ", which equals none of the expected answers and so counts as a fault. The text
    // is copied before finalize, which frees SQLite's buffer.
    const auto value = [db](const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        QString text = u"error: "_s;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        else
            text += QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return text;
    };
    // The first fault found ends the chain. The last query proves the numbers 1..n without listing
    // them: 1, 2, 4 has n = 3 but hi = 4, and 1, 2, 2 has n = 3 but d = 2. RedBr is cast because
    // as text "10" sorts before "9". An empty register forms no groups and passes.
    QString fault;
    if (const QString check = value("PRAGMA integrity_check"); check != u"ok"_s)
        fault = u"integrity: "_s + check;
    else if (const QString count = value("select count(*) from dolvek");
             count != QString::number(letters))
        fault = u"%1 letters, the tool said %2"_s.arg(count).arg(letters);
    // Every letter whole, the running numbers of each district and day 1..n.
    else if (value("select count(*) from dolvek where Vrsta is null or Reon is null or RedBr is "
                   "null or Datum is null or Broj is null or Primalac is null") != u"0"_s)
        fault = u"a letter is not whole"_s;
    else if (value("select count(*) from (select count(*) as n, count(distinct RedBr) as d, "
                   "min(cast(RedBr as integer)) as lo, max(cast(RedBr as integer)) as hi "
                   "from dolvek group by Reon, Datum) where n <> d or lo <> 1 or hi <> n") !=
             u"0"_s)
        fault = u"running numbers with a gap"_s;
    // The program's own check runs last, on the same handle. Its exception is turned into a fault
    // text here, so the handle is still closed below.
    if (fault.isEmpty()) {
        try {
            Register::Verify(db);
        } catch (const std::exception &error) {
            fault = QString::fromUtf8(error.what());
        }
    }
    sqlite3_close(db);
    return fault;
}

qint64 Letters(const QString &line)
{
    static const QRegularExpression copied(u"^Copied (\\d+) letters of .+ to .+\n$"_s);
    const QRegularExpressionMatch match = copied.match(line);
    // -1 stands for output of another form, which keeps it apart from a true count of 0 letters.
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QStringList Listing(const QString &folder)
{
    // Hidden files are listed too, so that a leftover temporary file cannot go unnoticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// QtTest runs the private slots as tests, and refusalsChangeNothing_data() supplies the rows for
// the test of that name. Each test makes its own register and target folder, so none depends on
// what another left behind.
class tst_DolvekBackup : public QObject {
    Q_OBJECT

private slots:
    void copiesWhileLettersAreStored();
    void replacesOnlyWhenTold();
    void folderTargetGetsTheDay();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
};

// The storing process is killed at a random moment of each round; copies are taken while it
// runs and right after the kill, when the file may hold a store cut off half done.
void tst_DolvekBackup::copiesWhileLettersAreStored()
{
    // One register serves all rounds, so letters pile up and each new driver starts on a file
    // whose last writer was killed.
    TempRegister work;
    QTemporaryDir copies;
    constexpr int Rounds = 12;
    int copy = 0;
    qint64 most = 0;
    // Takes one copy under a new name and checks it twice: the tool must succeed without a word on
    // stderr, and the count it reports must match what plain SQL finds in the copy.
    const auto takeCopy = [&] {
        const QString target = copies.filePath(u"copy-%1.DB"_s.arg(++copy));
        const ToolRun run = Backup(work.Folder(), {target});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        const qint64 letters = Letters(run.out);
        QVERIFY2(letters >= 0, qPrintable(run.out));
        const QString fault = Whole(target, letters);
        QVERIFY2(fault.isEmpty(), qPrintable(u"%1: %2"_s.arg(target, fault)));
        most = qMax(most, letters);
    };

    for (int round = 1; round <= Rounds; ++round) {
        QProcess driver;
        QByteArray output;
        QCOMPARE(StartStoreDriver(driver, work.Folder(), {}, &output), QString());
        for (int i = 0; i < 2; ++i) {
            // Between 1 and 59 ms, since the upper bound is excluded; the copy thus falls at a
            // different point of the driver's work each time.
            QTest::qWait(QRandomGenerator::global()->bounded(1, 60));
            takeCopy();
            // A failed check inside the lambda returns from the lambda only, so the test has to
            // ask and stop by itself.
            if (QTest::currentTestFailed())
                return;
        }
        QTest::qWait(QRandomGenerator::global()->bounded(1, 60));
        // The driver waited for the copies' locks and went on storing.
        QVERIFY2(driver.state() == QProcess::Running, driver.readAllStandardError().constData());
        driver.kill();
        // The process must be gone before the next copy, which is meant to see the file just as
        // the kill left it.
        QVERIFY(driver.waitForFinished());
        takeCopy();
        if (QTest::currentTestFailed())
            return;
    }
    // Guards against an empty success: copies of a register without letters would pass the checks
    // above.
    QVERIFY2(most > Rounds, "the driver stored too few letters to tell");
    QStringList expected;
    for (int i = 1; i <= copy; ++i)
        expected << u"copy-%1.DB"_s.arg(i);
    // The listing is in name order, where copy-10.DB comes before copy-2.DB, while the loop
    // counted upwards. Twelve rounds of three copies make 36 names.
    expected.sort();
    QCOMPARE(Listing(copies.path()), expected); // no temporary file left behind
}

void tst_DolvekBackup::replacesOnlyWhenTold()
{
    TempRegister work;
    // A single letter needs the running number 1, or Whole() would report a gap.
    work.AddRow({{u"Broj"_s, u"RR1"_s},
                 {u"RedBr"_s, 1},
                 {u"Reon"_s, u"1"_s},
                 {u"Vrsta"_s, u"R"_s},
                 {u"Primalac"_s, u"PETAR"_s}});
    QTemporaryDir copies;
    const QString target = copies.filePath(u"kopija.DB"_s);
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Plain text, not a database, so that the comparison below shows whether the refused run
    // touched a byte of it.
    old.write("yesterday's copy");
    old.close();

    ToolRun run = Backup(work.Folder(), {target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(target) + u" exists"_s),
             qPrintable(run.err));
    QVERIFY(run.err.contains(u"--force"_s));
    // A refusal is one line, message and hint together.
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("yesterday's copy"));
    old.close();

    run = Backup(work.Folder(), {u"--force"_s, target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(Letters(run.out), 1);
    QCOMPARE(Whole(target, 1), QString());
    // The copy holds names and addresses: the owner's alone.
    QCOMPARE(QFile::permissions(target) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    // Replacing the old copy leaves nothing beside it, neither a temporary file nor a saved
    // original.
    QCOMPARE(Listing(copies.path()), QStringList{u"kopija.DB"_s});
}

void tst_DolvekBackup::folderTargetGetsTheDay()
{
    TempRegister work;
    QTemporaryDir copies;
    const QString dated = u"Dolvek-%1.DB"_s.arg(QDate::currentDate().toString(Qt::ISODate));
    // The target is a folder, so the tool has to form the file name from the day.
    ToolRun run = Backup(work.Folder(), {copies.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QDir::toNativeSeparators(copies.filePath(dated))),
             qPrintable(run.out));
    // The register has no letters yet, and an empty copy still counts as whole.
    QCOMPARE(Whole(copies.filePath(dated), 0), QString());
    // A second copy on the same day is refused like any existing file.
    run = Backup(work.Folder(), {copies.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(Listing(copies.path()), QStringList{dated});
}

void tst_DolvekBackup::refusalsChangeNothing_data()
{
    // The fixture name selects the branch that prepares the files in refusalsChangeNothing(), and
    // message is a part of the expected error. A name without a branch there, such as "none",
    // prepares nothing.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("message");
    QTest::newRow("no register here") << u"none"_s << u"Dolvek.DB does not exist"_s;
    QTest::newRow("a text file") << u"text"_s << u"Dolvek.DB is not a Dostava register"_s;
    QTest::newRow("another program's database")
        << u"foreign"_s << u"Dolvek.DB is not a Dostava register: it has no table dolvek"_s;
    QTest::newRow("a column missing")
        << u"column"_s << u"Dolvek.DB is not a Dostava register: the table dolvek lacks"_s;
    QTest::newRow("target folder missing") << u"no folder"_s << u"does not exist"_s;
    QTest::newRow("target is the register") << u"itself"_s << u"is the register itself"_s;
}

void tst_DolvekBackup::refusalsChangeNothing()
{
    QFETCH(QString, fixture);
    QFETCH(QString, message);
    // These two cases start with a good register, so that the target is the one thing to refuse;
    // the others begin without one and put their own file in its place, or none.
    TempRegister work(fixture == u"itself"_s || fixture == u"no folder"_s);
    QTemporaryDir copies;
    QString target = copies.filePath(u"kopija.DB"_s);
    if (fixture == u"text"_s) {
        QFile file(work.FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID;RedBr;Datum\n");
    } else if (fixture == u"foreign"_s || fixture == u"column"_s) {
        sqlite3 *db = nullptr;
        // sqlite3_open() creates the file, which makes it a real SQLite database with the wrong
        // content.
        QCOMPARE(sqlite3_open(QFile::encodeName(work.FilePath()).constData(), &db), SQLITE_OK);
        const char *sql = fixture == u"foreign"_s
                              ? "create table posiljke (id integer)"
                              : "create table dolvek (ID integer primary key, RedBr integer)";
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    } else if (fixture == u"no folder"_s) {
        // The folder nema is never made.
        target = copies.filePath(u"nema/kopija.DB"_s);
    } else if (fixture == u"itself"_s) {
        target = work.FilePath();
    }
    // Taken after the fixture is in place and before the tool runs, so any difference later is the
    // tool's doing.
    const QStringList here = Listing(work.Folder());
    const QByteArray bytes = work.FileBytes();

    // With --force an existing target is no reason to refuse, so the register as its own target
    // has to be recognised for what it is.
    const ToolRun run = Backup(work.Folder(), {u"--force"_s, target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(u"dolvek-backup: "_s) && run.err.contains(message),
             qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
    QCOMPARE(run.out, QString());
    // Also catches journal or temporary files left beside the register.
    QCOMPARE(Listing(work.Folder()), here);
    QCOMPARE(work.FileBytes(), bytes);
    QCOMPARE(Listing(copies.path()), QStringList());
}

// Supplies main() with a QCoreApplication and no GUI. The .moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_DolvekBackup)
#include "tst_dolvek_backup.moc"
