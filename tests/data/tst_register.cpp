/*
 * Checks how a Dostava register file is made, recognised, opened and protected, working on real
 * SQLite files in temporary folders. TempRegister supplies the folder, with a ready register or,
 * when given false, without one, so that a test can put its own file there first. Opening goes
 * through the shared TDatabase::Default(), either directly or by way of a TTable. Refusal tests
 * follow one order: prepare the file, note its bytes, try to open it, then check the message, that
 * no connection is left open and that the bytes are the same. The last tests make storing fail and
 * check that the typed row is still pending.
 */
#include "Database.h"
#include "DatabaseError.h"
#include "DayText.h"
#include "LetterRegister.h"
#include "Table.h"
#include "support/ParadoxHeader.h"
#include "support/TempRegister.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Asking for the handle makes the shared database open and check the register in its folder. An
// empty result means it opened, so a caller that expects a refusal fails on it, since no expected
// message is empty.
QString OpenError()
{
    try {
        TDatabase::Default().Handle();
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
    return QString();
}

// QVERIFY returns only from this helper. After a failure here the calling test runs on, but Qt
// Test has already marked it as failed.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A register made with plain SQL, for files that are SQLite but no register.
void MakeSqlite(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data first fills the rows for the
// slot of the same name. Each test has its own TempRegister, but TDatabase::Default() is one for
// the whole process.
class TestRegister : public QObject {
    Q_OBJECT

private slots:
    void createMakesTheTable()
    {
        TempRegister reg;
        const QList<QStringList> columns =
            reg.Select(u"SELECT name, type FROM pragma_table_info('dolvek')"_s);
        QStringList names;
        for (const QStringList &column : columns)
            names << column[0];
        QCOMPARE(names, Register::ColumnNames());
        QCOMPARE(columns[0][1], u"INTEGER"_s);
        QCOMPARE(columns[2][1], u"DATE"_s);

        // The store's defaults and checks.
        const qint64 id = reg.AddRow({{u"Reon"_s, u"7"_s}});
        // Only Reon was given. Status and Datum therefore come from the table's defaults, while
        // RedBr has none and reads back as an empty string.
        QCOMPARE(reg.Select(u"SELECT Status, Datum, RedBr FROM dolvek WHERE ID = %1"_s.arg(id)),
                 (QList<QStringList>{
                     {u"Zaduzena"_s, QDate::currentDate().toString(Qt::ISODate), QString()}}));
        // The store itself enforces the width: 31 characters are one too many for Primalac, and
        // the 30 further down are accepted.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 reg.AddRow({{u"Primalac"_s, QString(31, u'x')}}));
        // Written as a proper ISO day, but February has no 31st, so the check has to look at the
        // calendar and not only at the pattern. The next line has a real day in the wrong
        // notation.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, reg.AddRow({{u"Datum"_s, u"2026-02-31"_s}}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, reg.AddRow({{u"Datum"_s, u"22.12.26."_s}}));
        // The accepted side of both limits: exactly 30 characters, and 29 February in 2028, which
        // is a leap year.
        reg.AddRow({{u"Primalac"_s, QString(30, u'x')}, {u"Datum"_s, u"2028-02-29"_s}});
        // Nothing but the register in the folder: the temporary file was renamed.
        QCOMPARE(QDir(reg.Folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Dolvek.DB"_s});
    }

    // The file need not be a register to be protected. Comparing the bytes shows that Create gave
    // up before writing anything over them.
    void createRefusesAnExistingFile()
    {
        TempRegister reg(false);
        WriteFile(reg.FilePath(), "keep me");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Register::Create(u"Dolvek.DB"_s));
        QCOMPARE(reg.FileBytes(), QByteArray("keep me"));
    }

    void initTool()
    {
        TempRegister reg(false);
        QProcess first;
        // The tool gets no arguments, so it has to find the place for the register from what it
        // inherits from this process.
        first.start(QStringLiteral(DOLVEK_INIT), {});
        QVERIFY(first.waitForFinished());
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(first.readAllStandardOutput().count('\n'), 1);
        QVERIFY(QFile::exists(reg.FilePath()));
        // Opening runs the same checks as in the program, so a file made by the tool must pass as
        // a full register.
        QCOMPARE(TDatabase::Default().Handle() != nullptr, true);
        // The connection is closed before the bytes are noted, so this process does not hold the
        // file while the tool runs again.
        TDatabase::Default().Close();

        const QByteArray before = reg.FileBytes();
        QProcess second;
        second.start(QStringLiteral(DOLVEK_INIT), {});
        QVERIFY(second.waitForFinished());
        // A second run must report failure through its exit code and standard error, and leave the
        // register byte for byte as it was.
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("already exists"));
        QCOMPARE(reg.FileBytes(), before);
    }

    // The number picks the file built in the test's switch. The words are only the start of the
    // expected message, because some messages go on with details such as the folder.
    void refusesWhatIsNoRegister_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("no file") << 0 << u"The register Dolvek.DB was not found in "_s;
        QTest::newRow("not SQLite")
            << 1 << u"Dolvek.DB is not a Dostava register: it is not an SQLite database"_s;
        QTest::newRow("no table dolvek")
            << 2 << u"Dolvek.DB is not a Dostava register: it has no table dolvek"_s;
        QTest::newRow("a column missing")
            << 3 << u"Dolvek.DB is not a Dostava register: the table dolvek lacks the column Ar"_s;
        QTest::newRow("Paradox table") << 4 << u"Dolvek.DB is a Paradox table"_s;
    }
    void refusesWhatIsNoRegister()
    {
        QFETCH(int, kind);
        QFETCH(QString, words);
        TempRegister reg(false);
        switch (kind) {
        case 1:
            WriteFile(reg.FilePath(), "ID;Reon;Broj\n1;7;123\n");
            break;
        case 2:
            MakeSqlite(reg.FilePath(), u"CREATE TABLE letters (ID INTEGER)"_s);
            break;
        case 3: {
            // removeAll compares whole names, so Ars stays and only Ar is missing. The upper-case
            // SQL also shows that table and column names are matched without regard to case. This
            // table has no key or types either, so the missing column must be reported before
            // those.
            QStringList columns = Register::ColumnNames();
            columns.removeAll(u"Ar"_s);
            MakeSqlite(reg.FilePath(),
                       u"CREATE TABLE DOLVEK (%1)"_s.arg(columns.join(u", "_s).toUpper()));
            break;
        }
        case 4:
            WriteFile(reg.FilePath(), ParadoxHeader());
            break;
        // Kind 0 ends here with no file written, which is the case of the missing register.
        default:
            break;
        }
        const QByteArray before = reg.FileBytes();
        const QString error = OpenError();
        QVERIFY2(error.startsWith(words), qPrintable(error));
        if (kind == 0)
            QVERIFY(error.contains(QDir::toNativeSeparators(reg.Folder())));
        if (kind == 4)
            QVERIFY(error.contains(u"dolvek-import"_s));
        // A refused file must not stay behind as an open connection, or later calls would work on
        // it.
        QVERIFY(!TDatabase::Default().IsOpen());
        QCOMPARE(reg.FileBytes(), before);
        // SQLite's plain open creates a file that is missing. For kind 0 this checks that the
        // attempt to open left no empty Dolvek.DB behind.
        QCOMPARE(QFile::exists(reg.FilePath()), kind != 0);
    }

    // A table that has the register's column names but not its key, types or defaults, or a view
    // of that name, is refused and named; the file is left as it was.
    void refusesAForeignTable_data()
    {
        QTest::addColumn<QString>("from"); // in the register's own CREATE TABLE
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("view"); // the table renamed and a view dolvek made of it
        QTest::addColumn<QString>("words");
        const QString refused = u"Dolvek.DB is not a Dostava register: "_s;
        // With both texts empty and no view, the test builds a table from bare column names. Types
        // and defaults are missing too, yet the key alone is reported.
        QTest::newRow("names only")
            << QString() << QString() << false
            << refused + u"the column ID of the table dolvek is not its integer "
                         u"key"_s;
        QTest::newRow("a view") << QString() << QString() << true
                                << refused + u"dolvek is a view, not a table"_s;
        QTest::newRow("no key")
            << u"ID INTEGER PRIMARY KEY"_s << u"ID INTEGER"_s << false
            << refused + u"the column ID of the table dolvek is not its integer key"_s;
        // The closing bracket on a line of its own is the place to add the clause, so this row
        // depends on how Register::Create lays out its SQL.
        QTest::newRow("without row numbers")
            << u"\n)"_s << u"\n) WITHOUT ROWID"_s << false
            << refused + u"the table dolvek has no row numbers (WITHOUT ROWID)"_s;
        QTest::newRow("a text column as a number")
            << u"Reon TEXT"_s << u"Reon INTEGER"_s << false
            << refused + u"in the table dolvek Reon is declared INTEGER, not TEXT"_s;
        // One replacement causes two differences, the type and the default. They are reported in
        // one message, joined by a semicolon.
        QTest::newRow("the day as text, no default")
            << u"Datum DATE DEFAULT (date('now','localtime'))"_s << u"Datum TEXT"_s << false
            << refused + u"in the table dolvek Datum is declared TEXT, not DATE; "
                         u"Datum defaults to nothing, not date('now','localtime')"_s;
        QTest::newRow("status without its default")
            << u"Status TEXT DEFAULT 'Zaduzena'"_s << u"Status TEXT"_s << false
            << refused + u"in the table dolvek Status defaults to nothing, not 'Zaduzena'"_s;
        QTest::newRow("a default of its own")
            << u"Broj TEXT"_s << u"Broj TEXT DEFAULT '0'"_s << false
            << refused + u"in the table dolvek Broj defaults to '0', not nothing"_s;
    }
    // Takes the SQL of a genuine register and changes one thing in it, so that the refusal can
    // only come from that change. The row with names only builds its table from scratch instead.
    void refusesAForeignTable()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, view);
        QFETCH(QString, words);
        TempRegister reg(false);
        QString sql;
        {
            // The genuine register is needed only for its SQL. The block ends after the connection
            // is closed, and the folder is then deleted with its file.
            QTemporaryDir dir;
            const QString made = dir.filePath(u"made.db"_s);
            Register::Create(made);
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(made).constData(), &db), SQLITE_OK);
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = 'dolvek'", -1, &stmt,
                               nullptr);
            QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into the QString first.
            sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            sqlite3_close(db);
        }
        if (from.isEmpty() && !view) {
            sql = u"CREATE TABLE dolvek (%1)"_s.arg(Register::ColumnNames().join(u", "_s));
        } else if (!from.isEmpty()) {
            // Without this check a text that is not found would leave the SQL unchanged, and the
            // test would then try a perfectly good register.
            QVERIFY2(sql.contains(from), qPrintable(sql));
            sql.replace(from, to);
        }
        if (view) {
            // The view selects everything from the renamed table, so it offers all the right
            // column names and differs only in being a view.
            sql.replace(u"CREATE TABLE dolvek"_s, u"CREATE TABLE letters"_s);
            sql += u"; CREATE VIEW dolvek AS SELECT * FROM letters"_s;
        }
        MakeSqlite(reg.FilePath(), sql);
        const QByteArray before = reg.FileBytes();
        // The whole message is compared here, not just its start, so an extra complaint about the
        // table would fail the test.
        QCOMPARE(OpenError(), words);
        QVERIFY(!TDatabase::Default().IsOpen());
        QCOMPARE(reg.FileBytes(), before);
    }

    void readOnlyRegisterOpensButRefusesToStore()
    {
        TempRegister reg;
        reg.AddRow({{u"Reon"_s, u"7"_s}});
        // Takes the write permission from everyone. Opening and reading must still work, as the
        // Reon check below shows.
        QFile::setPermissions(reg.FilePath(),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        QCOMPARE(table.FieldByName(u"reon"_s)->AsString(), u"7"_s);
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(u"123"_s);
        try {
            // Insert on a changed pending row stores that row first, so this is where the
            // read-only file is met.
            table.Insert();
            QFAIL("stored in a read-only register");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.Message().startsWith(u"The register Dolvek.DB is read-only"_s),
                     qPrintable(error.Message()));
        }
        QCOMPARE(table.State(), TDataSetState::Insert);
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"123"_s);
        QFile::setPermissions(reg.FilePath(), QFile::ReadOwner | QFile::WriteOwner);
        // The one row is that of AddRow, so nothing of the refused letter reached the file.
        QCOMPARE(reg.Select(u"SELECT count(*) FROM dolvek"_s), QList<QStringList>{{u"1"_s}});
    }

    void lockedRegisterWaitsThenRefuses()
    {
        TempRegister reg;
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(u"55"_s);

        sqlite3 *other = nullptr;
        // SQLite locks work between connections, so a second one plays the other program. The
        // table was opened before the lock is taken, which leaves only the storing to fail.
        QCOMPARE(sqlite3_open(QFile::encodeName(reg.FilePath()).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            table.Post();
            QFAIL("stored into a locked register");
        } catch (const EDatabaseError &error) {
            QVERIFY2(
                error.Message().startsWith(
                    u"The register Dolvek.DB is locked by another program. Try again in a moment"_s),
                qPrintable(error.Message()));
        }
        QCOMPARE(table.State(), TDataSetState::Insert);
        QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        // The same pending row is stored as soon as the lock is gone, with nothing typed again.
        table.Post();
        QCOMPARE(reg.Select(u"SELECT Broj FROM dolvek"_s), QList<QStringList>{{u"55"_s}});
    }

    void folderGoneIsReported()
    {
        TempRegister reg;
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(u"9"_s);
        // rmdir removes only an empty folder, so the file has to go first. On Unix a removed file
        // stays usable through an open handle, and a row could be written where nobody would find
        // it. Post must report an error instead.
        QVERIFY(QFile::remove(reg.FilePath()));
        QVERIFY(QDir().rmdir(reg.Folder()));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.Post());
        QCOMPARE(table.State(), TDataSetState::Insert);
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"9"_s);
    }
};

QTEST_MAIN(TestRegister)
#include "tst_register.moc"
