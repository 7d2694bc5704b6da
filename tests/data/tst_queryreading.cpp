// When a query reads its result: Open checks the statement and the file but reads no row; the
// first need reads the whole result, which then no longer changes and holds no lock.

#include "DataSetModel.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Field.h"
#include "Query.h"
#include "Table.h"
#include "support/RegisterLock.h"
#include "support/TempRegister.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString Letters(int count)
{
    QString values;
    for (int i = 1; i <= count; ++i)
        values +=
            u"%1('%2', '7', 'R', 'R', '%3')"_s.arg(i > 1 ? u", "_s : QString()).arg(i).arg(100 + i);
    return u"INSERT INTO dolvek (RedBr, Reon, Vrsta, R, Broj) VALUES "_s + values;
}

std::unique_ptr<TQuery> Opened(const QStringList &lines)
{
    auto query = std::make_unique<TQuery>();
    for (const QString &line : lines)
        query->SQL.Add(line);
    query->Open();
    return query;
}

} // namespace

class TestQueryReading : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_reg = std::make_unique<TempRegister>();
        m_reg->Exec(Letters(5));
    }
    void cleanup() { m_reg.reset(); }

    // Once read, the rows stay as read: a letter stored afterwards, through the table cursor or
    // by another program, shows in the next query only. Reading left no lock behind, so the other
    // program's write goes through while the first query is still open on its first row.
    void aReadResultStaysAndLocksNothing()
    {
        auto first = Opened({u"select * from dolvek"_s, u"order by redbr"_s});
        QCOMPARE(first->FieldByName(u"Broj"_s)->AsString(), u"101"_s);

        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        table.FieldByName(u"RedBr"_s)->SetAsString(u"6"_s);
        table.FieldByName(u"Broj"_s)->SetAsString(u"106"_s);
        table.Post();
        m_reg->Exec(u"UPDATE dolvek SET Broj = 'changed' WHERE RedBr = '2'"_s);

        QCOMPARE(first->RecordCount(), 5);
        first->Next();
        QCOMPARE(first->FieldByName(u"Broj"_s)->AsString(), u"102"_s);

        auto next = Opened({u"select * from dolvek"_s, u"order by redbr"_s});
        QCOMPARE(next->RecordCount(), 6);
        next->Next();
        QCOMPARE(next->FieldByName(u"Broj"_s)->AsString(), u"changed"_s);
    }

    // Opened and never read, a query holds no lock: the start-up statements stay open all day
    // while the letters are stored.
    void anUnreadQueryLocksNothing()
    {
        auto unread = Opened({u"select count(status) from dolvek"_s});
        auto all = Opened({u"select * from dolvek"_s, u"order by redbr"_s});
        QVERIFY(RegisterLock(m_reg->FilePath()).Held());
        QCOMPARE(all->FieldByName(u"RedBr"_s)->AsString(), u"1"_s);
        QCOMPARE(unread->FieldByName(u"COUNT OF status"_s)->AsInteger(), 5);
    }

    // What would fail when the statement runs fails in Open, before any row is needed.
    void failuresComeInOpen_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("before");
        QTest::newRow("no such column")
            << u"select count(nothing) from dolvek"_s << QString() << QString();
        QTest::newRow("locked by a writer")
            << u"select count(status) from dolvek"_s << u"BEGIN EXCLUSIVE"_s << QString();
        QTest::newRow("table dropped by another program")
            << u"select * from dolvek"_s << QString() << u"DROP TABLE dolvek"_s;
        // The statement the test ran first is kept prepared: it must fail all the same.
        QTest::newRow("table dropped after the same statement ran")
            << u"select count(*) from dolvek"_s << QString() << u"DROP TABLE dolvek"_s;
        QTest::newRow("locked after the same statement ran")
            << u"select count(*) from dolvek"_s << u"BEGIN EXCLUSIVE"_s << QString();
    }
    void failuresComeInOpen()
    {
        QFETCH(QString, sql);
        QFETCH(QString, lock);
        QFETCH(QString, before);
        Opened({u"select count(*) from dolvek"_s})->RecordCount(); // the schema is known
        if (!before.isEmpty())
            m_reg->Exec(before);
        std::unique_ptr<RegisterLock> holder;
        if (!lock.isEmpty())
            holder = std::make_unique<RegisterLock>(m_reg->FilePath(), lock.toUtf8().constData());
        TQuery query;
        query.SQL.Add(sql);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.Open());
        QVERIFY(!query.Active());
    }

    // Opens that belong together are checked once: the first finds the writer's lock; the ones
    // after a passed check do not look again, and read what is stored once the lock is gone. The
    // scope over, every Open checks again.
    void opensThatBelongTogetherAreCheckedOnce()
    {
        TDatabase::Default().Close();
        {
            const TDatabase::CheckOnce together;
            auto holder = std::make_unique<RegisterLock>(m_reg->FilePath());
            QVERIFY(holder->Held());
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, Opened({u"select count(*) from dolvek"_s}));
            holder.reset();
            auto first = Opened({u"select count(status) from dolvek"_s});
            holder = std::make_unique<RegisterLock>(m_reg->FilePath());
            QVERIFY(holder->Held());
            auto second = Opened({u"select count(ars) from dolvek"_s});
            holder.reset();
            QCOMPARE(first->FieldByName(u"COUNT OF status"_s)->AsInteger(), 5);
            QCOMPARE(second->FieldByName(u"COUNT OF ars"_s)->AsInteger(), 0);
        }
        RegisterLock holder(m_reg->FilePath());
        QVERIFY(holder.Held());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Opened({u"select count(*) from dolvek"_s}));
    }

    // A query shown by a control is read in Open, so what is stored afterwards shows only in its
    // next Open; one that only something else listens to waits for its first need like any.
    void controlsShowingAQueryHaveItReadInOpen_data()
    {
        QTest::addColumn<QString>("watcher");
        QTest::addColumn<int>("count");
        QTest::newRow("nothing") << u"nothing"_s << 6;
        QTest::newRow("a listener that is no control") << u"spy"_s << 6;
        QTest::newRow("a grid's model") << u"model"_s << 5;
        QTest::newRow("a model given another dataset") << u"model moved"_s << 6;
    }
    void controlsShowingAQueryHaveItReadInOpen()
    {
        QFETCH(QString, watcher);
        QFETCH(int, count);
        TQuery query;
        query.SQL.Add(u"select * from dolvek"_s);
        std::unique_ptr<QSignalSpy> spy;
        DataSetModel model;
        TQuery other;
        if (watcher == u"spy"_s)
            spy = std::make_unique<QSignalSpy>(&query, &TDataSet::currentChanged);
        if (watcher.startsWith(u"model"_s))
            model.SetDataSet(&query);
        if (watcher == u"model moved"_s)
            model.SetDataSet(&other);
        query.Open();
        m_reg->Exec(u"INSERT INTO dolvek (RedBr, Reon, Broj) VALUES ('6', '7', '106')"_s);
        QCOMPARE(query.RecordCount(), count);
    }

    // A result is read as a whole: a query of many rows walked row by row meets every row once,
    // in order, and its count is the whole result.
    void walkingReadsEveryRowOnce()
    {
        m_reg->Exec(u"DELETE FROM dolvek"_s);
        m_reg->Exec(Letters(250));
        auto query = Opened({u"select * from dolvek"_s, u"order by ID"_s});
        int seen = 0;
        for (query->First(); !query->Eof(); query->Next())
            QCOMPARE(query->FieldByName(u"Broj"_s)->AsString(), QString::number(100 + ++seen));
        QCOMPARE(seen, 250);
        QCOMPARE(query->RecordCount(), 250);

        auto empty = Opened({u"select * from dolvek"_s, u"where Reon = 'none'"_s});
        QVERIFY(empty->Eof());
        QVERIFY(empty->IsEmpty());
        QCOMPARE(empty->RecNo(), 0);
    }

private:
    std::unique_ptr<TempRegister> m_reg;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestQueryReading test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_queryreading.moc"
