// What the fuzz targets found, kept as cases: each translation binds one value for every
// numbered parameter that SQLite will read in it.
#include "LocalSql.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_FuzzFindings : public QObject {
    Q_OBJECT

private slots:
    void numberAfterText_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("literals");
        // A number written right after a text joined the parameter's number: ?1 and 2 read ?12.
        QTest::newRow("number after text") << u"select * from dolvek where broj = '1'2"_s << 1;
        QTest::newRow("found by fuzz_local_sql")
            << u"sglect REON,coun(tT = .5'ek\nwhere DATUM = '1.1.2= \"ZadN =uzena\"\nGROUP B REON"_s
            << 2;
        QTest::newRow("two texts and numbers")
            << u"select 'a'1, \"b\" from t where x = 'c'33"_s << 2;
    }
    void numberAfterText()
    {
        QFETCH(QString, sql);
        QFETCH(int, literals);
        const TranslatedSql translated = TranslateLocalSql(sql, {u"datum"_s});
        QCOMPARE(translated.literals.size(), literals);
        static const QRegularExpression numbered(u"\\?(\\d+)"_s);
        for (auto it = numbered.globalMatch(translated.sql); it.hasNext();)
            QVERIFY2(it.next().captured(1).toInt() <= literals, qPrintable(translated.sql));
    }
};

QTEST_GUILESS_MAIN(tst_FuzzFindings)
#include "tst_fuzzfindings.moc"
