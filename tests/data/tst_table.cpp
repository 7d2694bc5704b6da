/*
 * Checks TTable as a cursor over the register: its fields, the pending row that Insert starts, and
 * moving through stored rows. Values are set on the pending row and reach the file through Post or
 * through the next Insert, which stores a changed row before starting a new one. Delete and Close
 * drop the pending row instead. The tests read the file back with plain SQL through TempRegister,
 * so that the result does not rest on what the table itself shows.
 */
#include "DatabaseError.h"
#include "Exceptions.h"
#include "LetterRegister.h"
#include "Table.h"
#include "support/TempRegister.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The local day in ISO form, which is how the store's default fills Datum.
QString Today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

class TestTable : public QObject {
    Q_OBJECT

private:
    // A plain private method and not a slot, so Qt Test does not run it as a test. The caller
    // keeps the table, which must live as long as its fields are used.
    void OpenTable(TTable &table)
    {
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
    }

private slots:
    void opensWithTheRegistersFields()
    {
        TempRegister reg;
        TTable table;
        OpenTable(table);
        QVERIFY(table.Active());
        QCOMPARE(table.FieldCount(), 14);
        for (int i = 0; i < 14; ++i)
            QCOMPARE(table.Fields(i)->FieldName(), Register::ColumnNames()[i]);
        // The names are asked for in other letter cases than the columns have, because lookup
        // ignores case.
        QCOMPARE(table.FieldByName(u"id"_s)->DataType(), TFieldType::Integer);
        QCOMPARE(table.FieldByName(u"DATUM"_s)->DataType(), TFieldType::Date);
        QCOMPARE(table.FieldByName(u"Primalac"_s)->Size(), 30);
        QVERIFY(table.IsEmpty());
        // Record numbers start at 1, so 0 stands for having no current row.
        QCOMPARE(table.RecNo(), 0);
        try {
            table.FieldByName(u"Adresa"_s);
            QFAIL("found a missing field");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), u"Field 'Adresa' not found"_s);
        }
    }

    void insertPostsOnlyTheAssignedColumns()
    {
        TempRegister reg;
        TTable table;
        OpenTable(table);
        table.Insert();
        QCOMPARE(table.State(), TDataSetState::Insert);
        QVERIFY(!table.Modified());
        table.FieldByName(u"RedBr"_s)->SetAsString(u"1"_s);
        table.FieldByName(u"reon"_s)->SetAsString(u"05"_s);
        table.FieldByName(u"Vrsta"_s)->SetAsString(u"AR"_s);
        table.FieldByName(u"Ar"_s)->SetAsString(u"AR"_s);
        // The second Insert stores the first row and opens a fresh one, which is why the state is
        // Insert again while Modified is false and Reon is empty.
        table.Insert();
        QCOMPARE(table.State(), TDataSetState::Insert);
        QVERIFY(!table.Modified());
        QVERIFY(table.FieldByName(u"Reon"_s)->IsNull());

        // Status and Datum were never assigned and must hold the store's defaults. SQLite applies
        // a default only to a column left out of the INSERT; an explicit NULL would be stored as
        // NULL. Reon keeps its leading zero because it is text.
        const QList<QStringList> rows = reg.Select(
            u"SELECT RedBr, Reon, Vrsta, Ar, Ars, R, Status, Datum, typeof(ID) FROM dolvek"_s);
        QCOMPARE(rows, (QList<QStringList>{{u"1"_s, u"05"_s, u"AR"_s, u"AR"_s, QString(), QString(),
                                            u"Zaduzena"_s, Today(), u"integer"_s}}));
    }

    void postReadsTheStoredRowBack()
    {
        TempRegister reg;
        TTable table;
        OpenTable(table);
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(u"123"_s);
        table.Post();
        QCOMPARE(table.State(), TDataSetState::Browse);
        // Only Broj was set. Status, Datum and ID are made by the store, so they can show here
        // only if Post reads the new row back.
        QCOMPARE(table.FieldByName(u"Status"_s)->AsString(), u"Zaduzena"_s);
        QCOMPARE(table.FieldByName(u"Datum"_s)->Value().toDate(), QDate::currentDate());
        QCOMPARE(QString::number(table.FieldByName(u"ID"_s)->AsInteger()),
                 reg.Select(u"SELECT ID FROM dolvek"_s)[0][0]);
        QCOMPARE(table.RecNo(), 1);

        // The cursor only adds rows: a stored one is not put into edit, nor changed.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.Edit());
        QCOMPARE(table.State(), TDataSetState::Browse);
        QCOMPARE(reg.Select(u"SELECT Broj, Status FROM dolvek"_s),
                 (QList<QStringList>{{u"123"_s, u"Zaduzena"_s}}));
    }

    // A row in which nothing was assigned is not stored, so pressing on through empty rows leaves
    // no blank letters in the register.
    void untouchedPendingRowIsDropped()
    {
        TempRegister reg;
        TTable table;
        OpenTable(table);
        table.Insert();
        table.Insert();
        table.Insert();
        QCOMPARE(reg.Select(u"SELECT count(*) FROM dolvek"_s), QList<QStringList>{{u"0"_s}});
    }

    void deleteAndCloseDropThePendingRow()
    {
        TempRegister reg;
        reg.AddRow({{u"Broj"_s, u"1"_s}});
        TTable table;
        OpenTable(table);
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(u"2"_s);
        // With a row pending, Delete gives up that row and returns to browsing. The stored letter
        // 1 must not be touched.
        table.Delete();
        QCOMPARE(table.State(), TDataSetState::Browse);
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(u"3"_s);
        // Close does not store a changed row, unlike Insert, so letter 3 is lost on purpose.
        table.Close();
        QCOMPARE(reg.Select(u"SELECT Broj FROM dolvek"_s), QList<QStringList>{{u"1"_s}});
    }

    void textsAreCutToTheColumnWidth_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // 26 letters and 4 digits make exactly 30 characters, the width of Primalac.
        const QString thirty = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"_s;
        QTest::newRow("35 characters") << thirty + u"45678"_s << thirty;
        QTest::newRow("30 characters") << thirty << thirty;
        // This letter takes two bytes in UTF-8, so 30 of them are 60 bytes. The width counts
        // characters, not bytes.
        QTest::newRow("diacritics count as one")
            << QString(35, u'\u0161') << QString(30, u'\u0161');
        // A character outside the BMP is one character, never split.
        const QString smile = u"\U0001F600"_s;
        // The sign takes two UTF-16 units, so 29 letters and the sign are 30 characters but 31
        // units. A cut after 30 units would leave half a pair; only the x may go.
        QTest::newRow("pair at the cut")
            << thirty.left(29) + smile + u"x"_s << thirty.left(29) + smile;
        QTest::newRow("spaces only are text") << u"   "_s << u"   "_s;
    }
    void textsAreCutToTheColumnWidth()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TempRegister reg;
        TTable table;
        OpenTable(table);
        table.Insert();
        table.FieldByName(u"Primalac"_s)->SetAsString(typed);
        // The cut is made on assignment, so the shortened text is visible before the row is
        // stored.
        QCOMPARE(table.FieldByName(u"Primalac"_s)->AsString(), stored);
        table.Post();
        QCOMPARE(reg.Select(u"SELECT Primalac FROM dolvek"_s), QList<QStringList>{{stored}});
    }

    void emptyTextIsNull()
    {
        TempRegister reg;
        TTable table;
        OpenTable(table);
        table.Insert();
        // Broj gives the row something to store, so that the empty Napomena can be looked up in
        // the file afterwards.
        table.FieldByName(u"Broj"_s)->SetAsString(u"7"_s);
        table.FieldByName(u"Napomena"_s)->SetAsString(QString());
        table.Post();
        QCOMPARE(reg.Select(u"SELECT Napomena IS NULL FROM dolvek"_s),
                 QList<QStringList>{{u"1"_s}});
    }

    void fieldErrors()
    {
        TempRegister reg;
        reg.AddRow({{u"RedBr"_s, u"x1"_s}});
        TTable table;
        OpenTable(table);
        try {
            // The table has just been opened on a stored row and is browsing. Values can be set
            // only after Insert.
            table.FieldByName(u"Broj"_s)->SetAsString(u"1"_s);
            QFAIL("assigned in browse state");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), u"Dataset not in edit or insert mode"_s);
        }
        try {
            // RedBr is a text column, so a word in it is valid data. Only reading it as a number
            // fails, and with EConvertError rather than a database error.
            table.FieldByName(u"RedBr"_s)->AsInteger();
            QFAIL("read a word as a number");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), u"'x1' is not a valid integer value"_s);
        }
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsInteger(), 0); // NULL
    }

    // A row the store refuses stays pending with every value, and can be put right and stored.
    void refusedRowStaysPending()
    {
        TempRegister reg;
        TTable table;
        OpenTable(table);
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(u"42"_s);
        // The largest 32-bit integer is 2147483647. The assignment itself is accepted, and the
        // refusal comes when Insert tries to store the row.
        table.FieldByName(u"ID"_s)->SetAsString(u"99999999999"_s); // beyond 32 bits
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.Insert());
        QCOMPARE(table.State(), TDataSetState::Insert);
        QVERIFY(table.Modified());
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"42"_s);
        QCOMPARE(reg.Select(u"SELECT count(*) FROM dolvek"_s), QList<QStringList>{{u"0"_s}});

        // Clearing the ID leaves the numbering to the store, so the same row with its Broj can now
        // be stored.
        table.FieldByName(u"ID"_s)->Clear();
        table.Insert();
        QCOMPARE(reg.Select(u"SELECT Broj FROM dolvek"_s), QList<QStringList>{{u"42"_s}});
    }

    void browsesOneRowAtATime()
    {
        TempRegister reg;
        for (const QString &broj : {u"a"_s, u"b"_s, u"c"_s})
            reg.AddRow({{u"Broj"_s, broj}});
        TTable table;
        OpenTable(table);
        // The spy is set up after opening, so only later moves are counted.
        QSignalSpy moved(&table, &TDataSet::currentChanged);
        QStringList seen;
        while (!table.Eof()) {
            seen << table.FieldByName(u"Broj"_s)->AsString();
            table.Next();
        }
        QCOMPARE(seen, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(table.RecNo(), 3);
        QCOMPARE(table.RecordCount(), 3);
        // Already at the end: another Next stays on the last row.
        table.Next();
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"c"_s);
        table.Prior();
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"b"_s);
        table.SetRecNo(1);
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"a"_s);
        // The four moves are a to b, b to c, back to b by Prior, and to a by SetRecNo. The two
        // calls of Next on the last row change nothing and must send no signal.
        QCOMPARE(moved.count(), 4);
    }
};

QTEST_MAIN(TestTable)
#include "tst_table.moc"
