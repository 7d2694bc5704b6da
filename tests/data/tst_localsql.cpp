/*
 * Checks how TranslateLocalSql turns a local SQL statement into one for SQLite: quoted texts leave
 * the statement and become numbered slots, with their values returned in a list beside it. Days
 * compared with a date column are turned into ISO form on the way. The tables pair each input with
 * the exact statement and values expected; further tests cover the statements that are refused and
 * random input. All go through Translate, which supplies the set of date columns.
 */
#include "DatabaseError.h"
#include "DayText.h"
#include "Exceptions.h"
#include "LocalSql.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QVector<QVariant>)

namespace {

// One lower-case entry has to match Datum, DATUM and d.Datum in the rows below.
const QSet<QString> dateColumns = {u"datum"_s};

TranslatedSql Translate(const QString &sql)
{
    return TranslateLocalSql(sql, dateColumns);
}

} // namespace

class TestLocalSql : public QObject {
    Q_OBJECT

private slots:
    void translates_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QVector<QVariant>>("literals");

        // Built with DayText so that the rows hold under whichever locale the test runs in; the
        // value expected back is the ISO day.
        const QString day = DayText(QDate(2026, 12, 22));
        const QVariant iso = u"2026-12-22"_s;

        QTest::newRow("district literal")
            << u"select * from dolvek\nwhere reon = '7'"_s
            << u"select * from dolvek\nwhere reon = ?1"_s << QVector<QVariant>{u"7"_s};
        QTest::newRow("doubled quote") << u"where BROJ = 'O''Brien'"_s << u"where BROJ = ?1"_s
                                       << QVector<QVariant>{u"O'Brien"_s};
        // The first quote opens the text, the doubled one is a quote within it, and the last one
        // closes it. All between them travels as a value and never becomes part of the statement.
        QTest::newRow("SQL inside a literal")
            << u"where BROJ = ''';drop table dolvek;--'"_s << u"where BROJ = ?1"_s
            << QVector<QVariant>{u"';drop table dolvek;--"_s};
        QTest::newRow("charged constant") << u"and Status = \"Zaduzena\""_s << u"and Status = ?1"_s
                                          << QVector<QVariant>{u"Zaduzena"_s};
        QTest::newRow("charged constant, not equal")
            << u"and status <> \"Zaduzena\""_s << u"and status <> ?1"_s
            << QVector<QVariant>{u"Zaduzena"_s};
        // Double quotes are ambiguous: in a select list or before the operator they hold a name,
        // after a comparison, in an IN list or in values they hold a text.
        QTest::newRow("quoted name stays a name")
            << u"select \"Status\" from dolvek where \"Reon\" = '5'"_s
            << u"select \"Status\" from dolvek where \"Reon\" = ?1"_s << QVector<QVariant>{u"5"_s};
        QTest::newRow("texts in an IN list")
            << u"where status in (\"a\", \"b\")"_s << u"where status in (?1, ?2)"_s
            << QVector<QVariant>{u"a"_s, u"b"_s};
        QTest::newRow("texts in values")
            << u"insert into dolvek (Status, Reon) values (\"x\", '5')"_s
            << u"insert into dolvek (Status, Reon) values (?1, ?2)"_s
            << QVector<QVariant>{u"x"_s, u"5"_s};
        QTest::newRow("day literal")
            << u"and datum = '"_s + day + u"'"_s << u"and datum = ?1"_s << QVector<QVariant>{iso};
        QTest::newRow("day literal, column upper case, other side")
            << u"where '"_s + day + u"' <= DATUM"_s << u"where ?1 <= DATUM"_s
            << QVector<QVariant>{iso};
        // The same day written twice gets two slots and two values; equal literals are not merged.
        QTest::newRow("day literal, qualified column")
            << u"where d.Datum >= '"_s + day + u"' and '"_s + day + u"' <> d.datum"_s
            << u"where d.Datum >= ?1 and ?2 <> d.datum"_s << QVector<QVariant>{iso, iso};
        QTest::newRow("day as double-quoted text")
            << u"where datum = \""_s + day + u"\""_s << u"where datum = ?1"_s
            << QVector<QVariant>{iso};
        // Only the column on the other side of the comparison makes a text a day. Next to Broj it
        // stays as typed, although it would parse as a date.
        QTest::newRow("text compared with another column is not a day")
            << u"where Broj = '"_s + day + u"'"_s << u"where Broj = ?1"_s << QVector<QVariant>{day};
        QTest::newRow("count named")
            << u"select count(redbr) from dolvek"_s
            << u"select count(redbr) AS \"COUNT OF redbr\" from dolvek"_s << QVector<QVariant>{};
        QTest::newRow("count after a column, name as written")
            << u"select REON,count(ARS) from dolvek GROUP BY REON"_s
            << u"select REON,count(ARS) AS \"COUNT OF ARS\" from dolvek GROUP BY REON"_s
            << QVector<QVariant>{};
        // The blanks inside the parentheses stay in the statement but are left out of the name.
        QTest::newRow("count star, upper case, at the end")
            << u"select COUNT( * )"_s << u"select COUNT( * ) AS \"COUNT OF *\""_s
            << QVector<QVariant>{};
        QTest::newRow("count with an alias")
            << u"select count(x) as n from t"_s << u"select count(x) as n from t"_s
            << QVector<QVariant>{};
        // A count is named only when it is a whole item of the select list without an alias; as
        // part of an expression, or in HAVING as below, a name would break the syntax.
        QTest::newRow("count in an expression")
            << u"select count(x)+1 from t"_s << u"select count(x)+1 from t"_s
            << QVector<QVariant>{};
        QTest::newRow("count outside the select list")
            << u"select reon from t group by reon having count(x) > 1"_s
            << u"select reon from t group by reon having count(x) > 1"_s << QVector<QVariant>{};
        // The apostrophe in "it's" must not open a text, or the rest of the statement would be
        // swallowed.
        QTest::newRow("comments keep their quotes")
            << u"select 1 -- it's\n/* 'x' */ from t"_s << u"select 1 -- it's\n/* 'x' */ from t"_s
            << QVector<QVariant>{};
        // Parameters take slots but add nothing to the literals, as their values are not known
        // yet.
        QTest::newRow("named parameters in slots of their own")
            << u"update dolvek\nset\n  Status = :Status\nwhere\n  ID = :OLD_ID"_s
            << u"update dolvek\nset\n  Status = ?1\nwhere\n  ID = ?2"_s << QVector<QVariant>{};
        // Literals are numbered before parameters: ' vr' gets ?1 although :Status stands before
        // it. The parameters follow, and :OLD_ID and :old_id share ?3 because case does not count
        // in their names.
        QTest::newRow("literal and parameters never share a slot")
            << u"set Status = :Status || ' vr' where ID = :OLD_ID or ID = :old_id"_s
            << u"set Status = ?2 || ?1 where ID = ?3 or ID = ?3"_s << QVector<QVariant>{u" vr"_s};
        // A blank column may be null, which no comparison with a text matches, hence the added IS
        // NULL. The parentheses are needed because AND binds tighter than OR; without them the day
        // would limit only one of the two halves.
        QTest::newRow("empty text matches a blank column")
            << u"where REON = '' and datum = '"_s + day + u"'"_s
            << u"where (REON = ?1 OR REON IS NULL) and datum = ?2"_s
            << QVector<QVariant>{QString(), iso};
        QTest::newRow("empty text first, qualified column")
            << u"where ('' == d.reon)"_s << u"where ((?1 == d.reon OR d.reon IS NULL))"_s
            << QVector<QVariant>{QString()};
        // The null check is added only where the empty text is compared with a plain column. Here
        // one side of each comparison is a concatenation, so both stay as they are.
        QTest::newRow("empty text in an expression stays")
            << u"where reon || 'x' = '' or x = '' || y"_s
            << u"where reon || ?1 = ?2 or x = ?3 || y"_s
            << QVector<QVariant>{u"x"_s, QString(), QString()};
        const QString later = DayText(QDate(2026, 12, 24));
        const QVariant laterIso = u"2026-12-24"_s;
        QTest::newRow("days between")
            << u"where Datum between '"_s + day + u"' and '"_s + later + u"'"_s
            << u"where Datum between ?1 and ?2"_s << QVector<QVariant>{iso, laterIso};
        // The first "and" joins the bounds of the day range, the second starts a new condition;
        // '1' and '2' must not be read as days.
        QTest::newRow("days not between, texts stay texts")
            << u"where d.datum not between '"_s + day + u"' and '"_s + later +
                   u"' and reon between '1' and '2'"_s
            << u"where d.datum not between ?1 and ?2 and reon between ?3 and ?4"_s
            << QVector<QVariant>{iso, laterIso, u"1"_s, u"2"_s};
        // Being a day holds for each item of the list after datum and ends with it: the same text
        // in the list after reon stays as typed.
        QTest::newRow("days in a list") << u"where datum not in ('"_s + day + u"', \""_s + later +
                                               u"\") and reon in ('"_s + day + u"')"_s
                                        << u"where datum not in (?1, ?2) and reon in (?3)"_s
                                        << QVector<QVariant>{iso, laterIso, day};
    }
    void translates()
    {
        QFETCH(QString, local);
        QFETCH(QString, sqlite);
        QFETCH(QVector<QVariant>, literals);
        const TranslatedSql translated = Translate(local);
        QCOMPARE(translated.sql, sqlite);
        // The order matters too: the first value belongs to ?1, the second to ?2.
        QCOMPARE(translated.literals, literals);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("local");
        QTest::newRow("unterminated text") << u"where reon = 'abc"_s;
        QTest::newRow("unterminated quoted name") << u"select \"abc from t"_s;
        QTest::newRow("unterminated comment") << u"select 1 /* x"_s;
        // SQLite itself accepts this and the next two forms as parameters; here only the :name
        // form is taken.
        QTest::newRow("positional parameter") << u"where reon = ?"_s;
        QTest::newRow("dollar parameter") << u"where reon = $1"_s;
        QTest::newRow("at parameter") << u"where reon = @reon"_s;
    }
    void refuses()
    {
        QFETCH(QString, local);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Translate(local));
    }

    void dayThatIsNoDateNamesTheText()
    {
        try {
            // This is no day in any of the three locales. The error is the converter's
            // EConvertError with the text in it, not the EDatabaseError used for malformed SQL.
            Translate(u"and datum = '31.31.31.'"_s);
            QFAIL("no error");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), u"'31.31.31.' is not a valid date"_s);
        }
    }

    // Any input ends in a translation or in one of the two errors, never in a crash.
    void survivesArbitraryInput()
    {
        // Quotes, brackets and comment marks are mixed with the letters of datum and count to
        // reach the special cases. The last character takes two UTF-16 units and at() picks one,
        // so broken halves occur as well.
        const QString alphabet = u"'\"`[]():;,.=<>!-/*?xdatumcount 0123456789\n\u0161\U0001F600"_s;
        // The fixed seed gives the same statements in each run, so a failure can be repeated.
        QRandomGenerator random(20261222);
        for (int round = 0; round < 5000; ++round) {
            QString sql;
            // Lengths run from 0 to 39, so the empty statement is among them.
            const int length = random.bounded(40);
            for (int i = 0; i < length; ++i)
                sql += alphabet.at(random.bounded(static_cast<int>(alphabet.size())));
            try {
                const TranslatedSql translated = Translate(sql);
                // An apostrophe may remain in the result only inside a quoted name or a comment.
                // If the input has no sign that could open one, every text must have become a
                // slot.
                QVERIFY(!translated.sql.contains(u'\'') || sql.contains(u'"') ||
                        sql.contains(u'`') || sql.contains(u'[') || sql.contains(u"--"_s) ||
                        sql.contains(u"/*"_s));
            } catch (const EDatabaseError &) {
            } catch (const EConvertError &) {
            }
        }
    }
};

QTEST_MAIN(TestLocalSql)
#include "tst_localsql.moc"
