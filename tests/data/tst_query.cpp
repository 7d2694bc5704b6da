/*
 * Runs statements in the program's local SQL against a temporary letter register and compares what
 * the queries give back with known texts. Each test needs its TempRegister first, then rows, then
 * a TQuery that gets its lines through SetLines and is opened. The first group covers reading:
 * translation of literals, days and blank districts, use of indexes, field lookup and errors
 * raised by Open. The second group covers cached updates, where a change lives in the query until
 * ApplyUpdates runs the statements of the TUpdateSQL, so those tests compare what the query shows
 * with what the file holds.
 */
#include "Database.h"
#include "DatabaseError.h"
#include "DayText.h"
#include "Exceptions.h"
#include "LetterRegister.h"
#include "LocalSql.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Table.h"
#include "UpdateSQL.h"
#include "support/TempRegister.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Fixed once at program start, so that the rows and the expected texts built from it name one day.
// Tests that pass TodayDayText() count on it naming this same day.
const QDate day = QDate::currentDate();
// The status in double quotes, as the statements below write it. The expected counts hold only if
// the translation takes it as a text and not as a column name.
const QString charged = u"\"Zaduzena\""_s;

// District 7 has eleven letters of the day (kinds ARS, AR, R in turn; the first three
// discharged), district 5 two charged AR letters, district 05 one discharged R letter, and
// district 7 one letter of the day before. Two letters carry the number O'Brien.
void Fill(const TempRegister &reg)
{
    const QString iso = day.toString(Qt::ISODate);
    const QStringList kinds = {u"R"_s, u"ARS"_s, u"AR"_s};
    const QStringList discharged = {u"Urucena"_s, u"Isporuka"_s, u"Odseljen vr1.1.26."_s};
    for (int i = 1; i <= 11; ++i) {
        // R stands at index 0 because i % 3 is 0 for 3, 6 and 9. So there are four ARS letters (1,
        // 4, 7, 10), four AR (2, 5, 8, 11) and three R. Without the discharged letters 1 to 3,
        // three ARS, three AR and two R stay charged.
        const QString kind = kinds[i % 3];
        // The kind goes into Vrsta and also into the column of that kind. The other two kind
        // columns are left out, which is what lets count(ars) or count(ar) count one kind.
        reg.AddRow({{u"RedBr"_s, QString::number(i)},
                    {u"Datum"_s, iso},
                    {u"Reon"_s, u"7"_s},
                    {u"Vrsta"_s, kind},
                    {kind == u"R"_s    ? u"R"_s
                     : kind == u"AR"_s ? u"Ar"_s
                                       : u"Ars"_s,
                     kind},
                    {u"Broj"_s, u"10%1"_s.arg(i)},
                    {u"Status"_s, i <= 3 ? discharged[i - 1] : u"Zaduzena"_s}});
    }
    // Status is left out here, yet the expected counts take the letter as charged: the charge half
    // finds two letters in district 5.
    reg.AddRow({{u"RedBr"_s, u"1"_s},
                {u"Datum"_s, iso},
                {u"Reon"_s, u"5"_s},
                {u"Vrsta"_s, u"AR"_s},
                {u"Ar"_s, u"AR"_s},
                {u"Broj"_s, u"O'Brien"_s}});
    reg.AddRow({{u"RedBr"_s, u"2"_s},
                {u"Datum"_s, iso},
                {u"Reon"_s, u"5"_s},
                {u"Vrsta"_s, u"AR"_s},
                {u"Ar"_s, u"AR"_s},
                {u"Broj"_s, u"200"_s}});
    // This letter has no Broj, so count(broj) passes over it: 14 letters of the day give 13.
    reg.AddRow({{u"RedBr"_s, u"1"_s},
                {u"Datum"_s, iso},
                {u"Reon"_s, u"05"_s},
                {u"Vrsta"_s, u"R"_s},
                {u"R"_s, u"R"_s},
                {u"Status"_s, u"Urucena"_s}});
    // The one letter that is not of the day. A statement that lost its day condition would find 12
    // letters in district 7 instead of 11.
    reg.AddRow({{u"RedBr"_s, u"1"_s},
                {u"Datum"_s, day.addDays(-1).toString(Qt::ISODate)},
                {u"Reon"_s, u"7"_s},
                {u"Vrsta"_s, u"ARS"_s},
                {u"Ars"_s, u"ARS"_s},
                {u"Broj"_s, u"O'Brien"_s}});
}

// Replaces the whole statement, one list entry per SQL line, and leaves the query closed; the
// caller opens it.
void SetLines(TQuery &query, const QStringList &lines)
{
    query.Close();
    query.SQL.Clear();
    for (const QString &line : lines)
        query.SQL.Add(line);
}

// Every row's fields as texts, in order.
QList<QStringList> Rows(TQuery &query, const QStringList &fields)
{
    QList<QStringList> rows;
    // An empty result is at Eof straight after First and gives an empty list. Otherwise the walk
    // stops on the last row itself, so the query is left standing there.
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList row;
        for (const QString &field : fields)
            row << query.FieldByName(field)->AsString();
        rows << row;
        if (query.RecNo() == query.RecordCount())
            break;
    }
    return rows;
}

// The plan SQLite makes for a translated statement.
QStringList Plan(const TranslatedSql &sql)
{
    sqlite3 *db = TDatabase::Default().Handle();
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = (u"EXPLAIN QUERY PLAN "_s + sql.sql).toUtf8();
    // A statement that cannot be prepared gives SQLite's message as the one entry, so it shows up
    // in the output of a failed check.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(db))};
    // The translation has moved the literals out of the text into a list, and they are bound in
    // that order. SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite
    // copy the bytes, which it must because value is gone at the end of each pass.
    for (int i = 0; i < sql.literals.size(); ++i) {
        const QByteArray value = sql.literals[i].toString().toUtf8();
        sqlite3_bind_text(statement, i + 1, value.constData(), -1, SQLITE_TRANSIENT);
    }
    QStringList details;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable description of a step.
    while (sqlite3_step(statement) == SQLITE_ROW)
        details << QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
    sqlite3_finalize(statement);
    return details;
}

using Table = QList<QStringList>;

} // namespace

// Lets the alias travel through addColumn and QFETCH, which work on meta types. It stands outside
// the unnamed namespace because the macro specialises a Qt template and must be used at global
// scope.
Q_DECLARE_METATYPE(Table)

class TestQuery : public QObject {
    Q_OBJECT

private slots:
    void statementsOfTheProgram_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<Table>("result");

        // Days are stored in ISO form but asked for as day texts, so each statement with this
        // literal also checks that the translation converts it.
        const QString d = QuotedStr(DayText(day));
        // RedBr is compared as text, so "10" and "11" come before "2".
        const QStringList order = {u"1"_s, u"10"_s, u"11"_s, u"2"_s, u"3"_s, u"4"_s,
                                   u"5"_s, u"6"_s,  u"7"_s,  u"8"_s, u"9"_s};
        Table listed;
        for (const QString &redBr : order)
            listed << QStringList{redBr, u"10"_s + redBr};

        // The field of an aggregate is named "COUNT OF" and the column. The next case asks for the
        // same field in other letter case, so the lookup must ignore case.
        QTest::newRow("count query")
            << QStringList{u"select count(redbr) from dolvek"_s,
                           u"where REON = "_s + QuotedStr(u"7"_s), u"and datum = "_s + d}
            << QStringList{u"COUNT OF redbr"_s} << Table{{u"11"_s}};
        // Districts are texts. Compared as numbers, 05 and 5 would be one district and the count
        // would be 3 instead of 1.
        QTest::newRow("count query, 05 is not 5")
            << QStringList{u"select count(redbr) from dolvek"_s,
                           u"where REON = "_s + QuotedStr(u"05"_s), u"and datum = "_s + d}
            << QStringList{u"count of REDBR"_s} << Table{{u"1"_s}};
        QTest::newRow("discharge list")
            << QStringList{u"select * from dolvek"_s, u"where reon = "_s + QuotedStr(u"7"_s),
                           u"and datum = "_s + d, u"order by redbr"_s}
            << QStringList{u"RedBr"_s, u"broj"_s} << listed;
        // Letters 4 to 11 are still charged, which makes 8.
        QTest::newRow("pending check")
            << QStringList{u"select count(status) from dolvek"_s,
                           u"where reon = "_s + QuotedStr(u"7"_s), u"and datum = "_s + d,
                           u"and Status = "_s + charged}
            << QStringList{u"COUNT OF status"_s} << Table{{u"8"_s}};
        QTest::newRow("discharge overprint")
            << QStringList{u"select * from dolvek"_s, u"where reon = "_s + QuotedStr(u"7"_s),
                           u"and datum = "_s + d, u"and Status <> "_s + charged,
                           u"order by redbr"_s}
            << QStringList{u"RedBr"_s, u"Status"_s}
            << Table{{u"1"_s, u"Urucena"_s},
                     {u"2"_s, u"Isporuka"_s},
                     {u"3"_s, u"Odseljen vr1.1.26."_s}};
        // QuotedStr doubles the quote inside the number and the translation must undo that. There
        // is no order by; the expected order is the one in which Fill adds the two letters.
        QTest::newRow("letter search, quote doubled")
            << QStringList{u"select * from dolvek"_s, u"where BROJ = "_s + QuotedStr(u"O'Brien"_s)}
            << QStringList{u"Reon"_s, u"Datum"_s}
            << Table{{u"5"_s, DayText(day)}, {u"7"_s, DayText(day.addDays(-1))}};
        const QStringList counted = {u"vrsta"_s, u"ARS"_s, u"AR"_s};
        // One table for each entry of counted, as district and count. A district appears if any of
        // its letters passes the where, even when the counted column is NULL in all of them:
        // district 5 has two charged AR letters, so its ARS count is a row with 0. District 05 is
        // missing because its one letter is discharged.
        const Table chargedCounts[] = {{{u"5"_s, u"2"_s}, {u"7"_s, u"8"_s}},
                                       {{u"5"_s, u"0"_s}, {u"7"_s, u"3"_s}},
                                       {{u"5"_s, u"2"_s}, {u"7"_s, u"3"_s}}};
        // Here district 5 is missing, as neither of its letters is discharged, and 05 appears with
        // its single R letter. District 7 has letters 1 to 3, one of each kind.
        const Table dischargedCounts[] = {{{u"05"_s, u"1"_s}, {u"7"_s, u"3"_s}},
                                          {{u"05"_s, u"0"_s}, {u"7"_s, u"1"_s}},
                                          {{u"05"_s, u"0"_s}, {u"7"_s, u"1"_s}}};
        for (int i = 0; i < 3; ++i) {
            const QString select = u"select REON,count(%1) from dolvek"_s.arg(counted[i]);
            const QString name = u"COUNT OF "_s + counted[i].toLower();
            QTest::addRow("charge half, %s", qPrintable(counted[i]))
                << QStringList{select, u"where DATUM = "_s + QuotedStr(TodayDayText()),
                               u"and status = "_s + charged, u"GROUP BY REON"_s}
                << QStringList{u"reon"_s, name} << chargedCounts[i];
            QTest::addRow("discharge half, %s", qPrintable(counted[i]))
                << QStringList{select, u"where DATUM = "_s + QuotedStr(TodayDayText()),
                               u"and status <> "_s + charged, u"GROUP BY REON"_s}
                << QStringList{u"reon"_s, name} << dischargedCounts[i];
        }
        // All letters of all days: 11 + 2 + 1 + 1.
        QTest::newRow("start-up count of status")
            << QStringList{u"select count(status) from dolvek"_s}
            << QStringList{u"COUNT OF status"_s} << Table{{u"15"_s}};
        // Four ARS letters of the day in district 7 and the one of the day before.
        QTest::newRow("start-up count of ars, NULL not counted")
            << QStringList{u"select count(ars) from dolvek"_s} << QStringList{u"COUNT OF ars"_s}
            << Table{{u"5"_s}};
        // Four AR letters in district 7 and the two of district 5.
        QTest::newRow("start-up count of ar") << QStringList{u"select count(ar) from dolvek"_s}
                                              << QStringList{u"COUNT OF ar"_s} << Table{{u"6"_s}};
    }
    void statementsOfTheProgram()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, fields);
        QFETCH(Table, result);
        // Declared before the query, so it is destroyed after it and the register outlives the
        // result read from it.
        TempRegister reg;
        Fill(reg);
        TQuery query;
        SetLines(query, lines);
        query.Open();
        // An opened query with rows stands on the first one, and rows are numbered from 1.
        QCOMPARE(query.RecNo(), 1);
        QCOMPARE(Rows(query, fields), result);

        // Every selection goes through an index, never through the whole table.
        const TranslatedSql sql = TranslateLocalSql(query.SQL.Text(), Register::DateColumns());
        // The start-up counts have no where and have to read the whole table, so they are left out
        // of the plan check.
        if (query.SQL.Text().contains(u"where"_s, Qt::CaseInsensitive)) {
            const QStringList plan = Plan(sql);
            // SQLite begins a step with "SCAN dolvek" when it walks all rows, even if it does so
            // along an index; "SEARCH dolvek USING INDEX" passes.
            for (const QString &step : plan)
                QVERIFY2(!step.startsWith(u"SCAN dolvek"_s), qPrintable(plan.join(u"; "_s)));
            // A temporary B-tree in the plan means that SQLite sorts the rows itself. Its absence
            // shows that the index delivers them already in the order asked for. The two texts are
            // matched in the letter case the data rows use.
            if (query.SQL.Text().contains(u"order by"_s) ||
                query.SQL.Text().contains(u"GROUP BY"_s))
                QVERIFY2(!plan.join(u";"_s).contains(u"TEMP B-TREE"_s),
                         qPrintable(plan.join(u"; "_s)));
        }
    }

    // Letters of the empty district (kept as NULL, or as an empty text by an older import) count
    // and list like any other district's; day literals after BETWEEN and in IN lists are days; a
    // comment may follow the final ";".
    void blankDistrictAndDayRanges_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Table>("result");
        const QString today = QuotedStr(DayText(day));
        const QString yesterday = QuotedStr(DayText(day.addDays(-1)));
        const QString before = QuotedStr(DayText(day.addDays(-5)));
        // In SQL a NULL is not equal to '', so a plain comparison would find the second letter
        // alone. The translation has to make the condition cover NULL as well, which gives 2.
        QTest::newRow("count of the empty district")
            << QStringList{u"select count(redbr) from dolvek"_s, u"where REON = ''"_s,
                           u"and datum = "_s + today}
            << Table{{u"2"_s}};
        QTest::newRow("list of the empty district")
            << QStringList{u"select redbr from dolvek"_s, u"where reon = '' and datum = "_s + today,
                           u"order by redbr"_s}
            << Table{{u"1"_s}, {u"2"_s}};
        // The same rule with the sides swapped and the column qualified by its table. Without a
        // day condition the letter of five days ago counts too, hence 3.
        QTest::newRow("empty text first")
            << QStringList{u"select count(*) from dolvek"_s, u"where '' = dolvek.reon"_s}
            << Table{{u"3"_s}};
        // Both ends belong to the range: three letters of today and one of yesterday.
        QTest::newRow("between days")
            << QStringList{u"select count(*) from dolvek"_s,
                           u"where Datum between "_s + yesterday + u" and "_s + today}
            << Table{{u"4"_s}};
        QTest::newRow("not between days")
            << QStringList{u"select count(*) from dolvek"_s,
                           u"where datum not between "_s + yesterday + u" and "_s + today}
            << Table{{u"1"_s}};
        // One letter of five days ago and one of yesterday; each literal in the list must be
        // converted, not just the first.
        QTest::newRow("days in a list")
            << QStringList{u"select count(*) from dolvek"_s,
                           u"where datum in ("_s + before + u", "_s + yesterday + u")"_s}
            << Table{{u"2"_s}};
        QTest::newRow("days not in a list")
            << QStringList{u"select count(*) from dolvek"_s,
                           u"where reon = '7' and datum not in ("_s + today + u")"_s}
            << Table{{u"1"_s}};
        QTest::newRow("comment after the end")
            << QStringList{u"select count(*) from dolvek; -- all letters"_s, u"/* done */"_s}
            << Table{{u"5"_s}};
    }
    void blankDistrictAndDayRanges()
    {
        QFETCH(QStringList, lines);
        QFETCH(Table, result);
        TempRegister reg;
        const QString iso = day.toString(Qt::ISODate);
        reg.AddRow({{u"RedBr"_s, u"1"_s}, {u"Datum"_s, iso}});
        reg.AddRow({{u"RedBr"_s, u"2"_s}, {u"Datum"_s, iso}, {u"Reon"_s, QString()}});
        // Turns the blank district of letter 2 into an empty text, while letter 1 keeps a district
        // that was not given at all. Both kinds of blank are then in the table. RedBr '2' matches
        // this one row.
        reg.Exec(u"UPDATE dolvek SET Reon = '' WHERE RedBr = '2'"_s);
        reg.AddRow({{u"RedBr"_s, u"1"_s},
                    {u"Datum"_s, day.addDays(-1).toString(Qt::ISODate)},
                    {u"Reon"_s, u"7"_s}});
        reg.AddRow({{u"RedBr"_s, u"1"_s}, {u"Datum"_s, day.addDays(-5).toString(Qt::ISODate)}});
        reg.AddRow({{u"RedBr"_s, u"1"_s}, {u"Datum"_s, iso}, {u"Reon"_s, u"8"_s}});
        TQuery query;
        SetLines(query, lines);
        query.Open();
        // The result column is redbr in one case and a count in the others, so the first field is
        // read under whatever name it has.
        QCOMPARE(Rows(query, {query.Fields(0)->FieldName()}), result);
    }

    void startUpListHasAllColumns()
    {
        TempRegister reg;
        Fill(reg);
        TQuery query;
        SetLines(query, {u"select * from dolvek"_s, u"order by redbr"_s});
        query.Open();
        QCOMPARE(query.RecordCount(), 15);
        QCOMPARE(query.FieldCount(), 14);
        // The names are looked up in capitals, so this also checks that the lookup ignores case
        // for plain columns.
        for (const QString &column : Register::ColumnNames())
            QVERIFY(query.FindField(column.toUpper()));
        // SQLite has no date type of its own, so the field type must come from the description of
        // the register.
        QCOMPARE(query.FieldByName(u"datum"_s)->DataType(), TFieldType::Date);
        // Four letters carry RedBr "1", in districts 7, 5 and 05 and on the day before. Whichever
        // of them comes first, the text is the same.
        QCOMPARE(query.FieldByName(u"RedBr"_s)->AsString(), u"1"_s);
    }

    // Texts reach the file and come back exactly as typed, whatever they contain.
    void textsAreStoredAndSelectedExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("single quotes") << u"O'Brien ''x'"_s;
        QTest::newRow("double quotes") << u"\"Zaduzena\" \"a\"\"b"_s;
        // Taken as SQL, the text would end its literal and empty the table. The count of 2 at the
        // end of the test shows that it stayed a text.
        QTest::newRow("semicolon and comment") << u"1'; DELETE FROM dolvek; --"_s;
        QTest::newRow("SQL words") << u"select * from dolvek where"_s;
        QTest::newRow("block comment") << u"/* x */ */"_s;
        QTest::newRow("control characters") << u"a\tb\nc\u0001d"_s;
        // Neither the named nor the numbered form may be taken for a parameter of the statement
        // that holds the text.
        QTest::newRow("parameter look-alike") << u":Status ?1 ?"_s;
    }
    void textsAreStoredAndSelectedExactly()
    {
        QFETCH(QString, text);
        TempRegister reg;
        // A second letter with another number, so that the search below has something to leave
        // out.
        reg.AddRow({{u"Broj"_s, u"other"_s}});
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
        table.FieldByName(u"Broj"_s)->SetAsString(text);
        table.FieldByName(u"Primalac"_s)->SetAsString(text);
        table.Post();
        // Reads the newest row by plain SQL, without the dataset classes, to see what is really in
        // the file. The extra parentheses keep the comma inside the braces from splitting the
        // macro's arguments.
        QCOMPARE(
            reg.Select(
                u"SELECT Broj, Primalac FROM dolvek WHERE ID = (SELECT max(ID) FROM dolvek)"_s),
            (QList<QStringList>{{text, text}}));

        // The way back: the text becomes a quoted literal in a statement and must still match the
        // stored value exactly.
        TQuery query;
        SetLines(query, {u"select * from dolvek"_s, u"where BROJ = "_s + QuotedStr(text)});
        query.Open();
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldByName(u"Primalac"_s)->AsString(), text);
        QCOMPARE(reg.Select(u"SELECT count(*) FROM dolvek"_s), QList<QStringList>{{u"2"_s}});
    }

    void openErrors()
    {
        TempRegister reg;
        Fill(reg);
        TQuery query;
        // A persistent field the result lacks.
        query.AddField(u"COUNT OF vrsta"_s, TFieldType::Integer);
        SetLines(query, {u"select count(redbr) from dolvek"_s});
        // Caught by hand rather than with QVERIFY_THROWS_EXCEPTION because the message is compared
        // too. QFAIL leaves the test at once if Open succeeds.
        try {
            query.Open();
            QFAIL("opened without its field");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), u"Field 'COUNT OF vrsta' not found"_s);
        }
        QVERIFY(!query.Active());

        TQuery list;
        // The literal is compared with a day column, so it is converted during Open. A text that
        // is no date raises EConvertError, not EDatabaseError, and the query stays closed and
        // without fields.
        SetLines(list, {u"select * from dolvek"_s, u"where datum = '22.12.'"_s});
        try {
            list.Open();
            QFAIL("opened with a day that is no date");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), u"'22.12.' is not a valid date"_s);
        }
        QVERIFY(!list.Active());
        QCOMPARE(list.FieldCount(), 0);
    }

    // What the connection keeps of a register goes when it closes: a store described anew
    // (here one without day columns) translates the same statement anew.
    void translationsGoWithTheConnection()
    {
        TempRegister reg;
        Fill(reg);
        const QStringList lines = {u"select count(broj) from dolvek"_s,
                                   u"where datum = "_s + QuotedStr(TodayDayText())};
        // Each call uses a new query, so whatever is kept between two calls is kept by the
        // connection and not by the query.
        const auto count = [&] {
            TQuery query;
            SetLines(query, lines);
            query.Open();
            return query.Fields(0)->AsInteger();
        };
        // 14 letters of the day, less the one of district 05 that has no Broj.
        QCOMPARE(count(), 13);
        StoreDescription noDays = Register::Description();
        noDays.dateColumns.clear();
        TDatabase::Default().Describe(noDays);
        // Puts the usual description back even when the next QCOMPARE fails and returns early;
        // otherwise later tests would run without day columns. Declared after reg, it runs before
        // the register goes.
        const auto back =
            qScopeGuard([] { TDatabase::Default().Describe(Register::Description()); });
        QCOMPARE(count(), 0); // the day text compared as it is written
    }

    void persistentFieldsBindByName()
    {
        TempRegister reg;
        Fill(reg);
        TQuery query;
        // The field is made before the statement exists and is matched to the result column by
        // name in Open, ignoring case.
        TField *count = query.AddField(u"count of REDBR"_s, TFieldType::Integer);
        SetLines(query, {u"select count(redbr) from dolvek"_s, u"where REON = '5'"_s});
        query.Open();
        QCOMPARE(count->AsInteger(), 2);
        QCOMPARE(count->AsString(), u"2"_s);
        // Changing the statement closes the query; the field stays for the next opening.
        query.SQL.Add(u"and datum = "_s + QuotedStr(TodayDayText()));
        QVERIFY(!query.Active());
        query.Open();
        // Compares pointers: the second opening must fill the same field object, because callers
        // hold on to it.
        QCOMPARE(query.FieldByName(u"COUNT OF redbr"_s), count);
    }

    void readOnlyWithoutCachedUpdates()
    {
        TempRegister reg;
        Fill(reg);
        TQuery query;
        SetLines(query, {u"select * from dolvek"_s});
        query.Open();
        // CachedUpdates is not set, so the result is read-only and both Edit and Delete must
        // raise. The count afterwards shows that the refused removal took no row out of the
        // result.
        try {
            query.Edit();
            QFAIL("edited a read-only result");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), u"Cannot modify a read-only dataset"_s);
        }
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.Delete());
        QCOMPARE(query.RecordCount(), 15);
    }
};

// The discharge list: cached updates stored through the modify statement.
class TestCachedUpdates : public QObject {
    Q_OBJECT

private:
    // init builds these three anew before each test function and each data row, so no change
    // carries over from one to the next.
    std::unique_ptr<TempRegister> m_reg;
    std::unique_ptr<TQuery> m_query;
    std::unique_ptr<TUpdateSQL> m_update;

    // Reads the file directly, past the query's cached rows. The day is needed because district 7
    // also has a RedBr "1" on the day before. A matching row must exist, as the first value is
    // taken without a check.
    QString StatusInFile(const QString &redBr) const
    {
        return m_reg->Select(
            u"SELECT Status FROM dolvek WHERE Reon = '7' AND RedBr = '%1' AND Datum = '%2'"_s.arg(
                redBr, day.toString(Qt::ISODate)))[0][0];
    }
    // What the query shows for its current row, cached changes included; compare StatusInFile for
    // what is stored.
    QString Shown(const char *field = "Status") const
    {
        return m_query->FieldByName(QString::fromLatin1(field))->AsString();
    }
    // One status entry from start to end. Changes still pending are dropped first, so the apply
    // stores this one alone. Post puts the new value into the cache, ApplyUpdates runs the modify
    // statement, and Next moves to the following letter or stays on the last.
    void StatusWrite(const QString &status)
    {
        m_query->CancelUpdates();
        m_query->Edit();
        m_query->FieldByName(u"Status"_s)->SetAsString(status);
        m_query->Post();
        m_query->ApplyUpdates();
        m_query->Next();
    }

private slots:
    void init()
    {
        m_reg = std::make_unique<TempRegister>();
        Fill(*m_reg);
        m_update = std::make_unique<TUpdateSQL>();
        // :Status takes the edited value, while :OLD_ID takes the ID as it was read, which ties
        // the update to exactly one row.
        for (const QString &line : {u"update dolvek"_s, u"set"_s, u"  Status = :Status"_s,
                                    u"where"_s, u"  ID = :OLD_ID"_s})
            m_update->ModifySQL.Add(line);
        for (const QString &line :
             {u"insert into dolvek"_s, u"  (Status)"_s, u"values"_s, u"  (:Status)"_s})
            m_update->InsertSQL.Add(line);
        for (const QString &line : {u"delete from dolvek"_s, u"where"_s, u"  ID = :OLD_ID"_s})
            m_update->DeleteSQL.Add(line);
        m_query = std::make_unique<TQuery>();
        m_query->CachedUpdates = true;
        // The query keeps a plain pointer, so m_update has to live as long as the query uses it.
        m_query->UpdateObject = m_update.get();
        // Eleven rows in text order, so RecNo and RedBr differ: rows 1, 2, 3 are "1", "10", "11",
        // rows 4 to 11 are "2" to "9".
        SetLines(*m_query, {u"select * from dolvek"_s, u"where reon = '7'"_s,
                            u"and datum = "_s + QuotedStr(DayText(day)), u"order by redbr"_s});
        m_query->Open();
    }
    void cleanup()
    {
        // The query goes first, since it points at m_update and reads from m_reg; the register
        // goes last.
        m_query.reset();
        m_update.reset();
        m_reg.reset();
    }

    void statusWriteStoresAndMovesOn()
    {
        m_query->SetRecNo(5); // RedBr "3"... order 1, 10, 11, 2, 3
        QCOMPARE(Shown("RedBr"), u"3"_s);
        StatusWrite(u"Isporuka"_s);
        QCOMPARE(StatusInFile(u"3"_s), u"Isporuka"_s);
        QCOMPARE(m_query->RecNo(), 6);
        // Row 5 is read by its number while the query already stands on row 6.
        QCOMPARE(m_query->ValueAt(5, m_query->FieldByName(u"Status"_s)->Index()).toString(),
                 u"Isporuka"_s);

        // On the last letter the list stays; a second write overwrites the same letter.
        m_query->Last();
        StatusWrite(u"Urucena"_s);
        QCOMPARE(m_query->RecNo(), 11);
        QVERIFY(m_query->Eof());
        // The fixed parts alone have 11 + 21 = 32 characters, so the text is too long whatever the
        // day text adds, and the file must hold its first 30.
        const QString longStatus = u"Odseljen vr"_s + TodayDayText() + u" and much longer text"_s;
        StatusWrite(longStatus);
        QCOMPARE(StatusInFile(u"9"_s), longStatus.left(30));
        // An applied change stays shown after the next cancel.
        m_query->CancelUpdates();
        m_query->SetRecNo(5);
        QCOMPARE(Shown(), u"Isporuka"_s);
        QVERIFY(!m_query->UpdatesPending());
    }

    // A text literal beside named parameters keeps its own slot.
    // New rows go through the table cursor only: a query with cached updates refuses one and
    // stores nothing, even with an insert statement at hand.
    void newRowsAreRefused()
    {
        // The whole table before the attempt, to show that neither the refused Insert nor the
        // apply after it stores a row.
        const auto stored = m_reg->Select(u"SELECT * FROM dolvek ORDER BY ID"_s);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_query->Insert());
        QCOMPARE(m_query->State(), TDataSetState::Browse);
        QVERIFY(!m_query->UpdatesPending());
        m_query->ApplyUpdates();
        QCOMPARE(m_reg->Select(u"SELECT * FROM dolvek ORDER BY ID"_s), stored);
    }

    void literalBesideParameters()
    {
        m_update->ModifySQL.Clear();
        // The literal stands between the two parameters. If it took the place of one of them, the
        // values would shift: the status would be wrong or the ID would match no row.
        m_update->ModifySQL.Add(
            u"update dolvek set Status = :Status || ' vr' where ID = :OLD_ID"_s);
        m_query->SetRecNo(5);
        StatusWrite(u"Odseljen"_s);
        QCOMPARE(StatusInFile(u"3"_s), u"Odseljen vr"_s);
        // Exactly one status ends in "vr", so the condition on the ID held and the other letters
        // were left alone.
        QCOMPARE(m_reg->Select(u"SELECT count(*) FROM dolvek WHERE Status LIKE '%vr'"_s)[0][0],
                 u"1"_s);
    }

    void rowGoneIsUpdateFailedAndChangesNothing()
    {
        m_query->SetRecNo(4); // RedBr "2"
        m_query->Edit();
        m_query->FieldByName(u"Status"_s)->SetAsString(u"Urucena"_s);
        m_query->Post();
        m_query->SetRecNo(6); // RedBr "4"
        m_query->Edit();
        m_query->FieldByName(u"Status"_s)->SetAsString(u"Urucena"_s);
        m_query->Post();
        // The second changed row vanishes behind the query's back. The first change could still be
        // stored, so the comparison with the snapshot below shows that a failed apply undoes that
        // one too.
        m_reg->Exec(u"DELETE FROM dolvek WHERE Reon = '7' AND RedBr = '4'"_s);
        const QList<QStringList> before = m_reg->Select(u"SELECT * FROM dolvek ORDER BY ID"_s);
        try {
            m_query->ApplyUpdates();
            QFAIL("applied a change to a row that is gone");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), u"Update failed"_s);
        }
        QCOMPARE(m_reg->Select(u"SELECT * FROM dolvek ORDER BY ID"_s), before);
        // After the failure the changes stay in the cache and on show, and the query stays on its
        // row.
        QVERIFY(m_query->UpdatesPending());
        QCOMPARE(m_query->RecNo(), 6);
        QCOMPARE(Shown(), u"Urucena"_s);
        // Cancel shows the values as read again.
        m_query->CancelUpdates();
        QCOMPARE(Shown(), u"Zaduzena"_s);
        QVERIFY(!m_query->UpdatesPending());
    }

    void cancelDropsAChangeInProgress()
    {
        m_query->Edit();
        m_query->FieldByName(u"Status"_s)->SetAsString(u"X"_s);
        m_query->Cancel();
        QCOMPARE(m_query->State(), TDataSetState::Browse);
        QCOMPARE(Shown(), u"Urucena"_s);
        // The cancelled edit never reached the cache, so there is nothing to apply and the file
        // keeps its value.
        m_query->ApplyUpdates();
        QCOMPARE(StatusInFile(u"1"_s), u"Urucena"_s);
    }

    void removalHidesTheRowUntilCancelled_data()
    {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("nextCurrent");
        // Row 2 is RedBr "10", so "11" moves up. Row 11 is "9" with nothing after it, so the query
        // falls back to "8".
        QTest::newRow("middle row: the next one") << 2 << u"11"_s;
        QTest::newRow("last row: the previous one") << 11 << u"8"_s;
    }
    void removalHidesTheRowUntilCancelled()
    {
        QFETCH(int, recNo);
        QFETCH(QString, nextCurrent);
        m_query->SetRecNo(recNo);
        const QString removed = Shown("RedBr");
        m_query->Delete();
        QCOMPARE(m_query->RecordCount(), 10);
        QCOMPARE(Shown("RedBr"), nextCurrent);
        // The removal is still only cached: all 15 letters remain in the file.
        QCOMPARE(m_reg->Select(u"SELECT count(*) FROM dolvek"_s), QList<QStringList>{{u"15"_s}});

        m_query->CancelUpdates();
        QCOMPARE(m_query->RecordCount(), 11);
        // Cancelling brings the row back in its old place but does not move the query, which stays
        // on the letter it had reached.
        QCOMPARE(Shown("RedBr"), nextCurrent);
        m_query->SetRecNo(recNo);
        QCOMPARE(Shown("RedBr"), removed);
    }

    void removalAppliedThroughTheDeleteStatement()
    {
        m_query->First();
        m_query->Delete();
        m_query->ApplyUpdates();
        // The delete statement goes by ID, so of the two letters with RedBr "1" in district 7 just
        // the one shown is removed.
        QCOMPARE(m_reg->Select(u"SELECT count(*) FROM dolvek WHERE Reon = '7' AND RedBr = '1'"_s),
                 QList<QStringList>{{u"1"_s}}); // the letter of the day before
        QCOMPARE(m_query->RecordCount(), 10);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestQuery query;
    TestCachedUpdates cached;
    // A single | runs both groups even if the first one fails, where || would skip the second. The
    // exit code is non-zero if either has failures.
    return QTest::qExec(&query, argc, argv) | QTest::qExec(&cached, argc, argv);
}
#include "tst_query.moc"
