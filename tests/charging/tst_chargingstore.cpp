// A store is atomic: a process storing letters as the entry form does is killed at random
// moments, and after each kill the register holds only whole letters, numbered without a gap.
#include "LetterRegister.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The first value of the first row of a plain statement, as text.
QString Value(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return u"error: "_s + QString::fromUtf8(sqlite3_errmsg(db));
    QString value;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        value = text ? QString::fromUtf8(text) : u"<null>"_s;
    }
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

class tst_ChargingStore : public QObject {
    Q_OBJECT

private slots:
    // Two programs storing letters of one district and day at once never give one running
    // number twice, and lose none.
    void twoProgramsNumberOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"Dolvek.DB"_s);
        Register::Create(path);
        constexpr int Letters = 300;

        QProcess first;
        QProcess second;
        for (QProcess *driver : {&first, &second}) {
            driver->setWorkingDirectory(dir.path());
            driver->start(QStringLiteral(STORE_DRIVER), {QString::number(Letters), u"7"_s});
            QVERIFY2(driver->waitForStarted(), qPrintable(driver->errorString()));
        }
        for (QProcess *driver : {&first, &second}) {
            QVERIFY(driver->waitForFinished(120000));
            QVERIFY2(driver->exitStatus() == QProcess::NormalExit && driver->exitCode() == 0,
                     driver->readAllStandardError().constData());
        }

        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        const auto value = [db](const char *sql) { return Value(db, sql); };
        QCOMPARE(value("select count(*) from dolvek where Reon = '7'"),
                 QString::number(2 * Letters));
        QCOMPARE(value("select count(distinct RedBr) from dolvek where Reon = '7'"),
                 QString::number(2 * Letters));
        QCOMPARE(value("select max(cast(RedBr as integer)) from dolvek"),
                 QString::number(2 * Letters));
        sqlite3_close(db);
    }

    void killedWhileStoring()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"Dolvek.DB"_s);
        Register::Create(path);
        constexpr int Kills = 10;

        for (int round = 1; round <= Kills; ++round) {
            QProcess driver;
            driver.setWorkingDirectory(dir.path());
            driver.start(QStringLiteral(STORE_DRIVER), {});
            QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));
            QVERIFY2(driver.waitForReadyRead(30000), driver.readAllStandardError().constData());
            QTest::qWait(QRandomGenerator::global()->bounded(5, 150));
            QVERIFY2(driver.state() == QProcess::Running,
                     driver.readAllStandardError().constData());
            driver.kill();
            QVERIFY(driver.waitForFinished());
            QCOMPARE(driver.exitStatus(), QProcess::CrashExit);

            // Opening the file rolls back what the killed store left half done.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            const auto value = [db](const char *sql) { return Value(db, sql); };
            QCOMPARE(value("PRAGMA integrity_check"), u"ok"_s);
            // Every letter whole: kind with its own marker only, district, number, day, status.
            QCOMPARE(value("select count(*) from dolvek where Vrsta is null or Reon is null "
                           "or RedBr is null or Datum is null or Status is not 'Zaduzena' "
                           "or Broj is null or Pbroj is null or Primalac is null"),
                     u"0"_s);
            QCOMPARE(value("select count(*) from dolvek where not ("
                           "(Vrsta = 'ARS' and Ars = 'ARS' and Ar is null and R is null) or "
                           "(Vrsta = 'AR' and Ar = 'AR' and Ars is null and R is null) or "
                           "(Vrsta = 'R' and R = 'R' and Ars is null and Ar is null))"),
                     u"0"_s);
            // The running numbers of each district and day are 1..n.
            QCOMPARE(value("select count(*) from (select Reon, Datum, count(*) as n, "
                           "count(distinct RedBr) as d, min(cast(RedBr as integer)) as lo, "
                           "max(cast(RedBr as integer)) as hi from dolvek group by Reon, Datum) "
                           "where n <> d or lo <> 1 or hi <> n"),
                     u"0"_s);
            qInfo("kill %d: %s letters stored", round,
                  qPrintable(value("select count(*) from dolvek")));
            sqlite3_close(db);
        }
    }
};

QTEST_GUILESS_MAIN(tst_ChargingStore)
#include "tst_chargingstore.moc"
