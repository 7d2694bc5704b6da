// The register on a PostgreSQL server: start-up refusals, rights, several workstations storing
// at once, and the server going away in the middle of the work. A private server of the test's
// own (tests/support/PgServer).
#include "support/MessageBoxes.h"
#include "support/PgServer.h"
#include "support/StoreDriver.h"

#include "Database.h"
#include "DatabaseError.h"
#include "DayText.h"
#include "Field.h"
#include "LetterRegister.h"
#include "LibPq.h"
#include "PgStore.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Startup.h"
#include "Table.h"
#include "UpdateSQL.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// A folder that is the working directory while it lives, with a Dolvek.pg of a new register.
class ServerFolder {
public:
    explicit ServerFolder(bool withRegister = true)
        : m_previous(QDir::currentPath())
    {
        TDatabase::Default().Close();
        QDir::setCurrent(m_dir.path());
        m_database = PgServer::Shared().NewDatabase();
        if (withRegister)
            PgStore::CreateRegister(Connection(), u"Dolvek.pg"_s);
        Write(u"Dolvek.pg"_s, Connection());
    }
    ~ServerFolder()
    {
        TDatabase::Default().Close();
        QDir::setCurrent(m_previous);
    }
    QString Connection(const QString &user = QString()) const
    {
        return PgServer::Shared().ConnectionString(m_database, user);
    }
    QString Path() const { return m_dir.path(); }
    const QString &Database() const { return m_database; }
    QList<QStringList> Select(const QString &sql) const
    {
        return PgServer::Shared().Select(m_database, sql);
    }
    static void Write(const QString &name, const QString &text)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8() + '\n');
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    QString m_database;
};

// The error a data-layer action raises; empty when none.
// The commit dropper started between the program and the server, its socket in `folder`, in the
// mode given (see commit_dropper.py). Empty once it is ready; otherwise what it said instead.
QString StartRelay(QProcess &relay, const QString &folder, const QString &mode)
{
    relay.start(u"python3"_s,
                {QStringLiteral(COMMIT_DROPPER), PgServer::Shared().SocketFolder(), folder, mode});
    if (!relay.waitForReadyRead(30000))
        return u"no answer: "_s + QString::fromUtf8(relay.readAllStandardError());
    const QByteArray line = relay.readLine().trimmed();
    return line == "ready" ? QString() : QString::fromUtf8(line);
}

template <typename Action> QString ErrorOf(Action action)
{
    try {
        action();
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
    return QString();
}

// Fills the pending row of the entry form's table as "Unesi" does, numbered from its count.
void FillLetter(TTable &table, const QString &number, int count)
{
    table.FieldByName(u"Broj"_s)->SetAsString(number);
    table.FieldByName(u"Pbroj"_s)->SetAsString(u"11000"_s);
    table.FieldByName(u"Primalac"_s)->SetAsString(u"PERA"_s);
    table.FieldByName(u"R"_s)->SetAsString(u"R"_s);
    table.FieldByName(u"Vrsta"_s)->SetAsString(u"R"_s);
    table.FieldByName(u"Reon"_s)->SetAsString(u"5"_s);
    table.FieldByName(u"RedBr"_s)->SetAsString(QString::number(count + 1));
    table.FieldByName(u"Datum"_s)->SetAsString(TodayDayText());
}

} // namespace

class tst_PgRegister : public QObject {
    Q_OBJECT

private slots:
    // The client library is loaded on the first use of a server register; one that cannot be
    // loaded, or is not libpq, is named in the error the operator sees, with the loader's reason
    // (in the operator's language).
    void clientLibraryRefused_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << u"libpq-missing.so.5"_s
                                 << u"The register server's client library libpq-missing.so.5 "
                                    u"cannot be loaded: libpq-missing.so.5: "_s;
        QTest::newRow("not libpq") << u"libsqlite3.so.0"_s
                                   << u"The register server's client library libsqlite3.so.0 "
                                      u"has no PQclear"_s;
    }
    void clientLibraryRefused()
    {
        QFETCH(QString, library);
        QFETCH(QString, expected);
        const QString error = ErrorOf([&] { LibPq::Load(QFile::encodeName(library).constData()); });
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        QVERIFY2(error.size() > expected.size() + 1, qPrintable(error));
    }

    void startupRefusals_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("registerFile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both files") << QString() << true << u"both the register Dolvek.DB"_s;
        QTest::newRow("no server") << u"host=/nonexistent dbname=x"_s << false
                                   << u"Dolvek.pg cannot be reached: connection to server on "
                                      u"socket \"/nonexistent/.s.PGSQL.5432\" failed"_s;
        QTest::newRow("unknown database") << u"<server> user=postgres dbname=nosuchdb"_s << false
                                          << u"database \"nosuchdb\" does not exist"_s;
        QTest::newRow("password") << u"<server> password=secret"_s << false
                                  << u"Dolvek.pg holds a password"_s;
        QTest::newRow("no table") << u"<empty>"_s << false
                                  << u"without the register's table dolvek"_s;
        QTest::newRow("day as text") << u"<datum text>"_s << false
                                     << u"the column Datum of the table dolvek is not of the "
                                        u"type date"_s;
    }
    void startupRefusals()
    {
        QFETCH(QString, connection);
        QFETCH(bool, registerFile);
        QFETCH(QString, expected);
        ServerFolder folder(connection != u"<empty>"_s);
        const QString server = u"host="_s + PgServer::Shared().SocketFolder();
        if (connection == u"<datum text>"_s)
            PgServer::Shared().Exec(folder.Database(),
                                    u"alter table dolvek alter column datum type text"_s);
        if (connection == u"<empty>"_s || connection == u"<datum text>"_s)
            connection = folder.Connection();
        connection.replace(u"<server>"_s, server);
        if (!connection.isEmpty())
            ServerFolder::Write(u"Dolvek.pg"_s, connection);
        if (registerFile)
            ServerFolder::Write(u"Dolvek.DB"_s, QString());
        int code = -1;
        const QList<AnsweredBox> boxes = AnswerBoxes([&] { code = RunProgram(); });
        QCOMPARE(code, 1);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, u"Application Error"_s);
        QVERIFY2(boxes[0].text.contains(expected), qPrintable(boxes[0].text));
    }

    // A role that may connect but was granted nothing on the register reads and stores nothing,
    // with words that say so; granted SELECT, INSERT, UPDATE it does the work.
    void roleWithoutRights()
    {
        ServerFolder folder;
        PgServer::Shared().Exec(folder.Database(),
                                u"DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                                u"'salter1') THEN CREATE ROLE salter1 LOGIN; END IF; END$$"_s);
        ServerFolder::Write(u"Dolvek.pg"_s, folder.Connection(u"salter1"_s));
        TQuery query;
        query.SQL.Add(u"select * from dolvek"_s);
        // Read at its first row: opening only prepares it.
        QVERIFY(ErrorOf([&] {
                    query.Open();
                    query.RecordCount();
                }).contains(u"does not allow this work"_s));
        TDatabase::Default().Close();
        PgServer::Shared().Exec(folder.Database(),
                                u"GRANT SELECT, INSERT, UPDATE ON dolvek TO salter1; "
                                u"GRANT USAGE ON SEQUENCE dolvek_id_seq TO salter1"_s);
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        FillLetter(table, u"77"_s, 0);
        table.Post();
        QCOMPARE(folder.Select(u"select redbr, broj from dolvek"_s),
                 (QList<QStringList>{{u"1"_s, u"77"_s}}));
        // No right to change the table: no DELETE, no schema.
        QVERIFY(ErrorOf([&] { table.Delete(); }).contains(u"does not allow this work"_s));
    }

    // Several hosts in Dolvek.pg: libpq takes the first that accepts writes, so a workstation
    // goes on with a promoted standby when the first host is gone.
    void severalHosts()
    {
        ServerFolder folder;
        ServerFolder::Write(u"Dolvek.pg"_s,
                            u"host=/nonexistent,%1 dbname=%2 user=postgres "
                            u"target_session_attrs=read-write"_s.arg(
                                PgServer::Shared().SocketFolder(), folder.Database()));
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        FillLetter(table, u"801"_s, 0);
        table.Post();
        QCOMPARE(folder.Select(u"select broj from dolvek"_s), (QList<QStringList>{{u"801"_s}}));
    }

    // Several programs store letters of one district and day at once: every number 1..n once,
    // no letter lost.
    void severalWorkstations()
    {
        ServerFolder folder;
        constexpr int Programs = 4;
        constexpr int Letters = 40;
        std::vector<std::unique_ptr<QProcess>> drivers;
        for (int p = 0; p < Programs; ++p) {
            auto driver = std::make_unique<QProcess>();
            driver->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QCOMPARE(StartStoreDriver(*driver, folder.Path(),
                                      {QString::number(Letters), u"9"_s, u"P%1-"_s.arg(p)}),
                     QString());
            drivers.push_back(std::move(driver));
        }
        for (auto &driver : drivers) {
            QVERIFY(driver->waitForFinished(120000));
            QCOMPARE(driver->exitCode(), 0);
        }
        QCOMPARE(
            folder.Select(u"select count(*), count(distinct redbr), min(redbr::int), "
                          u"max(redbr::int), count(distinct broj) from dolvek "
                          u"where reon = '9' and datum = current_date"_s),
            (QList<QStringList>{
                {QString::number(Programs * Letters), QString::number(Programs * Letters), u"1"_s,
                 QString::number(Programs * Letters), QString::number(Programs * Letters)}}));
    }

    // The server stopped in the middle of the work: a store fails with clear words and the
    // letter stays pending; once the server is back, the next try stores it once. A read after
    // a restart just works: the connection is made again by itself.
    void serverRestartedWhileStoring()
    {
        ServerFolder folder;
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        FillLetter(table, u"501"_s, 0);
        PgServer::Shared().Stop();
        const QString error = ErrorOf([&] { table.Post(); });
        PgServer::Shared().Start();
        QVERIFY2(error.contains(u"Dolvek.pg"_s) && error.contains(u"Nothing was stored"_s),
                 qPrintable(error));
        QCOMPARE(table.State(), TDataSetState::Insert);
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"501"_s);
        table.Post();
        QCOMPARE(folder.Select(u"select redbr, broj from dolvek"_s),
                 (QList<QStringList>{{u"1"_s, u"501"_s}}));

        // Restarted between two actions: nothing for the operator to see.
        PgServer::Shared().Stop();
        PgServer::Shared().Start();
        TQuery count;
        count.SQL.Add(u"select count(redbr) from dolvek"_s);
        count.Open();
        QCOMPARE(count.Fields(0)->AsInteger(), 1);
        table.Insert();
        FillLetter(table, u"502"_s, 1);
        table.Post();
        QCOMPARE(folder.Select(u"select redbr, broj from dolvek order by id"_s),
                 (QList<QStringList>{{u"1"_s, u"501"_s}, {u"2"_s, u"502"_s}}));
    }

    // The discharge's status write with the server stopped: the change stays pending in the
    // query, and applies once the server is back.
    void serverRestartedWhileWritingStatus()
    {
        ServerFolder folder;
        PgServer::Shared().Exec(folder.Database(),
                                u"insert into dolvek (redbr, reon, broj) values ('1', '5', '9')"_s);
        TQuery query;
        TUpdateSQL update;
        update.ModifySQL.Add(u"update dolvek set Status = :Status where ID = :OLD_ID"_s);
        query.SQL.Add(u"select * from dolvek order by redbr"_s);
        query.CachedUpdates = true;
        query.UpdateObject = &update;
        query.Open();
        query.Edit();
        query.FieldByName(u"Status"_s)->SetAsString(u"Urucena"_s);
        query.Post();
        PgServer::Shared().Stop();
        const QString error = ErrorOf([&] { query.ApplyUpdates(); });
        PgServer::Shared().Start();
        QVERIFY2(error.contains(u"Dolvek.pg"_s) && error.contains(u"Nothing was stored"_s),
                 qPrintable(error));
        QVERIFY(query.UpdatesPending());
        QCOMPARE(query.FieldByName(u"Status"_s)->AsString(), u"Urucena"_s);
        QCOMPARE(folder.Select(u"select status from dolvek"_s),
                 (QList<QStringList>{{u"Zaduzena"_s}}));
        query.ApplyUpdates();
        QVERIFY(!query.UpdatesPending());
        QCOMPARE(folder.Select(u"select status from dolvek"_s),
                 (QList<QStringList>{{u"Urucena"_s}}));
    }

    // The answer to a store's COMMIT is lost on its way back, though the server committed: the
    // store learns the outcome on a new connection and the letter is stored once, not twice.
    void commitAnswerLost()
    {
        ServerFolder folder;
        QTemporaryDir relayFolder;
        QProcess relay;
        relay.start(u"python3"_s, {QStringLiteral(COMMIT_DROPPER),
                                   PgServer::Shared().SocketFolder(), relayFolder.path()});
        QVERIFY(relay.waitForReadyRead(30000));
        QCOMPARE(relay.readLine().trimmed(), QByteArray("ready"));
        ServerFolder::Write(u"Dolvek.pg"_s, u"host=%1 dbname=%2 user=postgres"_s.arg(
                                                relayFolder.path(), folder.Database()));
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        FillLetter(table, u"601"_s, 0);
        table.Post();
        QCOMPARE(table.State(), TDataSetState::Browse);
        QCOMPARE(table.FieldByName(u"RedBr"_s)->AsString(), u"1"_s);
        QCOMPARE(folder.Select(u"select redbr, broj from dolvek"_s),
                 (QList<QStringList>{{u"1"_s, u"601"_s}}));
        TDatabase::Default().Close();
        relay.kill();
        relay.waitForFinished();
    }

    // The answer to COMMIT is lost and the server cannot be asked at once: the store says so and
    // the letter stays pending; the next try asks first and finds it stored, so it is not stored
    // a second time.
    void commitAnswerLostAndServerGone()
    {
        ServerFolder folder;
        QTemporaryDir relayFolder;
        QProcess dropping;
        QCOMPARE(StartRelay(dropping, relayFolder.path(), u"drop-exit"_s), QString());
        ServerFolder::Write(u"Dolvek.pg"_s, u"host=%1 dbname=%2 user=postgres"_s.arg(
                                                relayFolder.path(), folder.Database()));
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        FillLetter(table, u"701"_s, 0);
        const QString error = ErrorOf([&] { table.Post(); });
        QVERIFY2(error.contains(u"did not confirm the store"_s), qPrintable(error));
        QCOMPARE(table.State(), TDataSetState::Insert);
        QVERIFY(dropping.waitForFinished(30000));

        QProcess passing;
        QCOMPARE(StartRelay(passing, relayFolder.path(), u"pass"_s), QString());
        table.Post();
        QCOMPARE(table.State(), TDataSetState::Browse);
        QCOMPARE(folder.Select(u"select redbr, broj from dolvek"_s),
                 (QList<QStringList>{{u"1"_s, u"701"_s}}));
        TDatabase::Default().Close();
        passing.kill();
        passing.waitForFinished();
    }

    // A register file moves into the empty server register with its IDs; new letters are
    // numbered after them; a register that holds letters is refused and left as it was.
    void importRegisterFile()
    {
        ServerFolder folder;
        QTemporaryDir old;
        const QString file = old.filePath(u"Dolvek.DB"_s);
        Register::Create(file);
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db,
                                  "insert into dolvek (ID, RedBr, Datum, Reon, Broj, Primalac) "
                                  "values (7, '1', '2024-03-01', '5', '11', 'TAB\tNOVI\\RED'), "
                                  "(40, '2', '2024-03-01', '5', '12', NULL)",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        QProcess import;
        import.setWorkingDirectory(folder.Path());
        import.start(QStringLiteral(DOLVEK_IMPORT), {u"--server"_s, file});
        QVERIFY(import.waitForFinished(60000));
        QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());
        QCOMPARE(
            folder.Select(u"select id, redbr, datum, primalac, status from dolvek order by id"_s),
            (QList<QStringList>{
                {u"7"_s, u"1"_s, u"2024-03-01"_s, u"TAB\tNOVI\\RED"_s, u"Zaduzena"_s},
                {u"40"_s, u"2"_s, u"2024-03-01"_s, {}, u"Zaduzena"_s}}));
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        FillLetter(table, u"13"_s, 0);
        table.Post();
        QCOMPARE(table.FieldByName(u"ID"_s)->AsInteger(), 41);

        import.start(QStringLiteral(DOLVEK_IMPORT), {u"--server"_s, file});
        QVERIFY(import.waitForFinished(60000));
        QCOMPARE(import.exitCode(), 1);
        QVERIFY(import.readAllStandardError().contains("already holds letters"));
        QCOMPARE(folder.Select(u"select count(*) from dolvek"_s), (QList<QStringList>{{u"3"_s}}));
    }

    // dolvek-init --server makes the table once and refuses a second time.
    void initServer()
    {
        ServerFolder folder(false);
        QProcess init;
        init.setWorkingDirectory(folder.Path());
        init.start(QStringLiteral(DOLVEK_INIT), {u"--server"_s});
        QVERIFY(init.waitForFinished(60000));
        QCOMPARE(init.exitCode(), 0);
        QCOMPARE(folder.Select(u"select column_name, data_type, column_default from "
                               u"information_schema.columns where table_name = 'dolvek' and "
                               u"column_name in ('id', 'datum', 'status') order by 1"_s),
                 (QList<QStringList>{{u"datum"_s, u"date"_s, u"CURRENT_DATE"_s},
                                     {u"id"_s, u"integer"_s, {}},
                                     {u"status"_s, u"text"_s, u"'Zaduzena'::text"_s}}));
        QCOMPARE(folder.Select(u"select count(*) from information_schema.columns where "
                               u"table_name = 'dolvek'"_s),
                 (QList<QStringList>{{u"14"_s}}));
        init.start(QStringLiteral(DOLVEK_INIT), {u"--server"_s});
        QVERIFY(init.waitForFinished(60000));
        QCOMPARE(init.exitCode(), 1);
        QVERIFY(init.readAllStandardError().contains("has a table dolvek already"));
    }
};

QTEST_MAIN(tst_PgRegister)
#include "tst_pgregister.moc"
