// Programs storing through the dataset layer, as the windows do. Two storing letters of one
// district and day at once never give one running number twice, and lose none. Nothing stored is
// lost when the program dies: a process storing letters and outcomes is killed with SIGKILL at
// random moments. After each kill the register is sound, its letters whole and numbered without a
// gap, and every outcome the process was told was stored is in the file.
#include "support/StoreDriver.h"
#include "support/TempRegister.h"

#include "DayText.h"
#include "LetterRegister.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The first value of the first row of a plain statement, as text.
QString Value(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return u"error: "_s + QString::fromUtf8(sqlite3_errmsg(db));
    QString value;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        value = text ? QString::fromUtf8(text) : u"<null>"_s;
    }
    sqlite3_finalize(stmt);
    return value;
}

// ID -> status of every letter whose status is no longer the charged one.
QHash<int, QString> Outcomes(sqlite3 *db)
{
    QHash<int, QString> outcomes;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "select ID, Status from dolvek where Status is not 'Zaduzena'", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1));
        outcomes.insert(sqlite3_column_int(stmt, 0), text ? QString::fromUtf8(text) : u"<null>"_s);
    }
    sqlite3_finalize(stmt);
    return outcomes;
}

// The outcomes a driver reported, from the whole lines of its output.
void ReadReported(const QByteArray &output, QHash<int, QString> &reported)
{
    const QList<QByteArray> lines = output.split('\n');
    // The last piece has no line break: it was cut by the kill and means nothing.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (!line.startsWith(u"status "_s))
            continue;
        const qsizetype space = line.indexOf(u' ', 7);
        reported.insert(line.mid(7, space - 7).toInt(), line.mid(space + 1));
    }
}

} // namespace

class tst_Kills : public QObject {
    Q_OBJECT

private slots:
    void twoProgramsNumberOnce()
    {
        const TempRegister reg;
        constexpr int Letters = 300;

        QProcess first;
        QProcess second;
        for (QProcess *driver : {&first, &second})
            QCOMPARE(StartStoreDriver(*driver, reg.Folder(), {QString::number(Letters), u"7"_s}),
                     QString());
        for (QProcess *driver : {&first, &second}) {
            QVERIFY(driver->waitForFinished(120000));
            QVERIFY2(driver->exitStatus() == QProcess::NormalExit && driver->exitCode() == 0,
                     driver->readAllStandardError().constData());
        }

        const QString all = QString::number(2 * Letters);
        QCOMPARE(
            reg.Select(u"select count(*), count(distinct RedBr) from dolvek where Reon = '7'"_s),
            (QList<QStringList>{{all, all}}));
        QCOMPARE(reg.Select(u"select max(cast(RedBr as integer)) from dolvek"_s),
                 QList<QStringList>{{all}});
    }

    void killedWhileStoringLettersAndOutcomes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"Dolvek.DB"_s);
        Register::Create(path);
        constexpr int Kills = 60;
        QHash<int, QString> reported;
        const QString today = QDate::currentDate().toString(Qt::ISODate);

        for (int round = 1; round <= Kills; ++round) {
            QProcess driver;
            QByteArray output;
            QCOMPARE(StartStoreDriver(driver, dir.path(), {}, &output), QString());
            QTest::qWait(QRandomGenerator::global()->bounded(2, 250));
            QVERIFY2(driver.state() == QProcess::Running,
                     driver.readAllStandardError().constData());
            driver.kill(); // SIGKILL
            QVERIFY(driver.waitForFinished());
            QCOMPARE(driver.exitStatus(), QProcess::CrashExit);
            output += driver.readAllStandardOutput();
            ReadReported(output, reported);

            // Opening the file rolls back what the killed store left half done.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            const auto value = [db](const QString &sql) { return Value(db, sql); };
            QCOMPARE(value(u"PRAGMA integrity_check"_s), u"ok"_s);
            // Every letter whole: today, its district, number, running number and recipient.
            QCOMPARE(value(u"select count(*) from dolvek where Vrsta is null or Reon is null "
                           "or RedBr is null or Datum is not '%1' or Status is null "
                           "or Broj is null or Pbroj is null or Primalac is null"_s.arg(today)),
                     u"0"_s);
            // Its kind in its own marker column only.
            QCOMPARE(value(u"select count(*) from dolvek where not ("
                           "(Vrsta = 'ARS' and Ars = 'ARS' and Ar is null and R is null) or "
                           "(Vrsta = 'AR' and Ar = 'AR' and Ars is null and R is null) or "
                           "(Vrsta = 'R' and R = 'R' and Ars is null and Ar is null))"_s),
                     u"0"_s);
            // The running numbers of each district and day are 1..n.
            QCOMPARE(value(u"select count(*) from (select Reon, Datum, count(*) as n, "
                           "count(distinct RedBr) as d, min(cast(RedBr as integer)) as lo, "
                           "max(cast(RedBr as integer)) as hi from dolvek group by Reon, Datum) "
                           "where n <> d or lo <> 1 or hi <> n"_s),
                     u"0"_s);
            // Every reported outcome is there as reported; at most the one being stored when
            // the kill came is there unreported.
            const QHash<int, QString> stored = Outcomes(db);
            int unreported = 0;
            for (auto it = reported.cbegin(); it != reported.cend(); ++it)
                QCOMPARE(stored.value(it.key(), u"<missing>"_s), it.value());
            for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                if (!reported.contains(it.key()))
                    ++unreported;
            }
            QVERIFY2(unreported <= 1,
                     qPrintable(u"%1 outcomes stored unreported"_s.arg(unreported)));
            // The longest outcome is cut to the column, never longer.
            QCOMPARE(value(u"select count(*) from dolvek where length(Status) > 30"_s), u"0"_s);
            // An outcome stored but never reported (killed between storing and writing its
            // line) must stay as it is in every later round.
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                reported.insert(it.key(), it.value());
            qInfo("kill %d: %s letters, %lld outcomes", round,
                  qPrintable(value(u"select count(*) from dolvek"_s)),
                  static_cast<long long>(stored.size()));
            sqlite3_close(db);
        }
        QVERIFY2(reported.size() > Kills / 2, "the driver stored too few outcomes to tell");
    }
};

QTEST_GUILESS_MAIN(tst_Kills)
#include "tst_kills.moc"
