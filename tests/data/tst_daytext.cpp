/*
 * Checks that DayText and ParseDayText undo each other, that TodayDayText writes the locale's
 * short format, and that text which is no day ends in EConvertError. Each test takes its rows from
 * the function of the same name ending in _data. Several expectations follow the locale's short
 * date format, so one run covers one locale. The century test replaces the current day through
 * SetToday, which the other tests leave alone.
 */
#include "DayText.h"
#include "Exceptions.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

// Day texts under the locale the test runs in (sr_RS@latin "d.M.yy.", en_US "M/d/yy",
// C "d MMM yyyy").
class TestDayText : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QDate>("date");
        // Years counted from today keep these rows less than 50 years away, where two digits still
        // lead back to the same year.
        const int year = QDate::currentDate().year();
        QTest::newRow("today") << QDate::currentDate();
        QTest::newRow("one-digit day and month") << QDate(year, 1, 5);
        QTest::newRow("end of year") << QDate(year, 12, 31);
        // The year is fixed, so this row holds only while 2028 is the nearest year ending in 28.
        QTest::newRow("leap day") << QDate(2028, 2, 29);
        // Qt itself would read a two-digit year as 19yy.
        QTest::newRow("40 years ahead") << QDate(year + 40, 6, 1);
        // In 2026 this is 1986, written "86": 40 years back is nearer than 2086, 60 years ahead.
        QTest::newRow("40 years back") << QDate(year - 40, 6, 1);
    }
    void roundTrip()
    {
        QFETCH(QDate, date);
        const QString text = DayText(date);
        QCOMPARE(ParseDayText(text), date);
        QCOMPARE(ParseDayText(u"  "_s + text + u" "_s), date);
    }

    void todayIsTheLocalesShortFormat()
    {
        // An LC_ALL that is unset or has another value counts as the C locale.
        const QString expected = qEnvironmentVariable("LC_ALL") == u"sr_RS@latin"_s ? u"d.M.yy."_s
                                 : qEnvironmentVariable("LC_ALL") == u"en_US"_s     ? u"M/d/yy"_s
                                                                                : u"d MMM yyyy"_s;
        // Compared first, so that a locale Qt did not take up shows here and not as a wrong day
        // text below.
        QCOMPARE(QLocale::system().dateFormat(QLocale::ShortFormat), expected);
        QCOMPARE(TodayDayText(), QDate::currentDate().toString(expected));
        QCOMPARE(ParseDayText(TodayDayText()), QDate::currentDate());
    }

    // A two-digit year is the one nearest to today, also across a century; equally near, it
    // stays in today's century.
    void twoDigitYearAroundACentury_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("date");
        QTest::newRow("00 at the end of 2099") << QDate(2099, 12, 31) << QDate(2100, 1, 1);
        QTest::newRow("99 at the start of 2100") << QDate(2100, 1, 1) << QDate(2099, 12, 31);
        // 2149 is 49 years ahead and 2049 is 51 back, so the later one wins; 51 in the next row
        // turns this round.
        QTest::newRow("49 in 2100") << QDate(2100, 6, 1) << QDate(2149, 6, 1);
        QTest::newRow("51 in 2100") << QDate(2100, 6, 1) << QDate(2051, 6, 1);
        // 2150 and 2050 are both 50 years away; 2150 shares the century of 2100.
        QTest::newRow("50 in 2100, as near back as ahead")
            << QDate(2100, 6, 1) << QDate(2150, 6, 1);
        QTest::newRow("00 in 2050, as near back as ahead")
            << QDate(2050, 6, 1) << QDate(2000, 6, 1);
        QTest::newRow("this century's own") << QDate(2026, 12, 22) << QDate(2026, 1, 5);
    }
    void twoDigitYearAroundACentury()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, date);
        SetToday(today);
        // A failed QCOMPARE returns from the function at once; the guard still runs then, so the
        // day set here does not stay for later rows.
        const auto back = qScopeGuard([] { SetToday(QDate()); });
        QCOMPARE(Today(), today);
        QCOMPARE(ParseDayText(TodayDayText()), today);
        const QString text = DayText(date);
        // The year as the operator types it: two digits but in the C locale's "yyyy".
        if (!QLocale::system().dateFormat(QLocale::ShortFormat).contains(u"yyyy"_s))
            QVERIFY2(!text.contains(QString::number(date.year())), qPrintable(text));
        QCOMPARE(ParseDayText(text), date);
    }

    void notADate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("word") << u"abc"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << u"   "_s;
        const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
        if (format == u"d.M.yy."_s) {
            QTest::newRow("no year") << u"22.12."_s;
            QTest::newRow("31 February") << u"31.2.26."_s;
            QTest::newRow("month 13") << u"1.13.26."_s;
            QTest::newRow("trailing text") << u"22.12.26.x"_s;
            // A format with "yy" takes exactly two digits, so the full year is refused too.
            QTest::newRow("four-digit year") << u"22.12.2026."_s;
        } else if (format == u"M/d/yy"_s) {
            QTest::newRow("no year") << u"12/22"_s;
            QTest::newRow("31 February") << u"2/31/26"_s;
            QTest::newRow("month 13") << u"13/1/26"_s;
            QTest::newRow("other separators") << u"12.22.26"_s;
        } else {
            QTest::newRow("no month name") << u"22 12 2026"_s;
            QTest::newRow("31 February") << u"31 Feb 2026"_s;
        }
    }
    void notADate()
    {
        QFETCH(QString, text);
        try {
            ParseDayText(text);
            QFAIL("no error");
        } catch (const EConvertError &error) {
            // The message quotes the text as it was given, with its blanks: three spaces stay
            // three spaces between the quotes.
            QCOMPARE(error.Message(), u"'%1' is not a valid date"_s.arg(text));
        }
    }
};

QTEST_MAIN(TestDayText)
#include "tst_daytext.moc"
