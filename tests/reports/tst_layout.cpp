// Laying a report out into pages: bands, paging, switches, captions and what data-bound texts
// print, on a small report over rows held in memory.
#include "TableRows.h"
#include "support/ReportRun.h"

#include "Layout.h"
#include "QRBand.h"
#include "QRElements.h"
#include "QuickRep.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString today = u"22.12.26."_s;

// The shape of the delivery book: a header label, a numbered detail text and a rule, a title and
// a date on the page.
struct SmallReport : TQuickRep {
    TQRBand *header = new TQRBand(this, TQRBandType::ColumnHeader);
    TQRBand *detail = new TQRBand(this, TQRBandType::Detail);
    TQRLabel *heading = new TQRLabel(header);
    TQRDBText *number = new TQRDBText(detail);
    TQRShape *rule = new TQRShape(detail);
    TQRLabel *title = new TQRLabel(this);
    TQRSysData *date = new TQRSysData(this);

    explicit SmallReport(const TRowSource *rows)
    {
        SetRows(rows);
        heading->setObjectName(u"heading"_s);
        heading->Caption = u"R.br"_s;
        heading->SetBounds(2.12, 2.12, 12.96, 6.61);
        number->setObjectName(u"number"_s);
        number->SetRows(rows);
        number->DataField = u"no"_s;
        number->SetBounds(2.12, 2.12, 10.85, 5.03);
        rule->setObjectName(u"rule"_s);
        rule->SetBounds(110.07, 6.35, 27.78, 0.26);
        title->setObjectName(u"title"_s);
        title->Caption = u"Title"_s;
        title->SetBounds(52.92, 23.28, 70.11, 12.96);
        date->setObjectName(u"date"_s);
        date->SetBounds(12.70, 23.28, 29.90, 12.96);
    }
};

} // namespace

class tst_Layout : public QObject {
    Q_OBJECT

private slots:
    void paging_data();
    void paging();
    void switchesAndCaptions();
    void dataBoundTexts_data();
    void dataBoundTexts();
    void lookupByKey();
};

void tst_Layout::paging_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<qreal>("bottomMargin");
    QTest::addColumn<QList<int>>("rowsPerPage");

    QTest::newRow("no rows") << 0 << 12.7 << QList<int>{0};
    QTest::newRow("one row") << 1 << 12.7 << QList<int>{1};
    QTest::newRow("22 rows fill a page") << 22 << 12.7 << QList<int>{22};
    QTest::newRow("the 23rd row starts page 2") << 23 << 12.7 << QList<int>{22, 1};
    QTest::newRow("44 rows fill two pages") << 44 << 12.7 << QList<int>{22, 22};
    QTest::newRow("45 rows") << 45 << 12.7 << QList<int>{22, 22, 1};
    // The page ends 10.6 mm below the 21st band: the 22nd would fill the room left exactly.
    QTest::newRow("a band that exactly fills the room left breaks")
        << 22 << 15.1 << QList<int>{21, 1};
    QTest::newRow("a tenth of a millimetre more room: it fits") << 22 << 15.0 << QList<int>{22};
}

void tst_Layout::paging()
{
    QFETCH(int, rows);
    QFETCH(qreal, bottomMargin);
    QFETCH(QList<int>, rowsPerPage);
    const TableRows data = NumberedRows(rows);
    SmallReport report(&data);
    report.BottomMargin = bottomMargin;

    const TDocument document = LayOut(report, today);
    QCOMPARE(document.PageCount(), rowsPerPage.size());
    QCOMPARE(document.paper, QSizeF(210.0, 297.0));

    int row = 0;
    for (int p = 0; p < document.PageCount(); ++p) {
        const TPage &page = document.pages[p];
        // Column header only with rows, at the top margin of every page.
        const TPrimitive *heading = page.Find(u"heading"_s);
        QCOMPARE(heading != nullptr, rows > 0);
        if (heading)
            QCOMPARE(heading->rect, QRectF(12.70 + 2.12, 38.1 + 2.12, 12.96, 6.61));

        const QVector<const TPrimitive *> numbers = page.FindAll(u"number"_s);
        const QVector<const TPrimitive *> rules = page.FindAll(u"rule"_s);
        QCOMPARE(numbers.size(), rowsPerPage[p]);
        QCOMPARE(rules.size(), rowsPerPage[p]);
        for (int k = 0; k < numbers.size(); ++k) {
            ++row;
            const qreal bandTop = 48.7 + 10.6 * k;
            QCOMPARE(numbers[k]->text, QString::number(row));
            QCOMPARE(numbers[k]->rect.top(), bandTop + 2.12);
            QCOMPARE(numbers[k]->rect.left(), 12.70 + 2.12);
            QCOMPARE(rules[k]->rect, QRectF(12.70 + 110.07, bandTop + 6.35, 27.78, 0.26));
            QCOMPARE(rules[k]->kind, TPrimitive::Kind::Rectangle);
        }

        // Page-level elements on every page, after the bands.
        QCOMPARE(Texts(page, u"title"_s), QStringList{u"Title"_s});
        QCOMPARE(Texts(page, u"date"_s), QStringList{today});
        QCOMPARE(page.items.size(), 2 + (heading ? 1 : 0) + 2 * rowsPerPage[p]);
        QCOMPARE(page.items[page.items.size() - 2].name, u"title"_s);
        QCOMPARE(page.items.last().rect, QRectF(12.70, 23.28, 29.90, 12.96));
    }
    QCOMPARE(row, rows);
}

void tst_Layout::switchesAndCaptions()
{
    const TableRows data = NumberedRows(3);
    SmallReport report(&data);

    // Band elements switched off leave their area blank; the page-level switch does nothing.
    report.heading->Enabled = false;
    report.rule->Enabled = false;
    report.title->Enabled = false;
    report.date->Enabled = false;
    TDocument document = LayOut(report, today);
    QCOMPARE(document.PageCount(), 1);
    QVERIFY(!document.pages[0].Find(u"heading"_s));
    QVERIFY(!document.pages[0].Find(u"rule"_s));
    QCOMPARE(Texts(document.pages[0], u"number"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(Texts(document.pages[0], u"title"_s), QStringList{u"Title"_s});
    QCOMPARE(Texts(document.pages[0], u"date"_s), QStringList{today});

    // Only an empty caption keeps a page-level label off the page; switches and captions stay
    // as set for the next run.
    report.title->Caption.clear();
    report.heading->Enabled = true;
    document = LayOut(report, today);
    QVERIFY(!document.pages[0].Find(u"title"_s));
    QVERIFY(document.pages[0].Find(u"heading"_s));
    QVERIFY(!document.pages[0].Find(u"rule"_s));
    document = LayOut(report, today);
    QVERIFY(!document.pages[0].Find(u"title"_s));

    // A date text prints its caption before the day.
    report.date->Caption = u"Datum: "_s;
    QCOMPARE(Texts(LayOut(report, today).pages[0], u"date"_s), QStringList{u"Datum: 22.12.26."_s});
}

void tst_Layout::dataBoundTexts_data()
{
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QStringList>("printed");

    QTest::newRow("driving rows, row by row")
        << u"driving"_s << QStringList{u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("column name in another case")
        << u"upper"_s << QStringList{u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("no such column") << u"missing"_s << QStringList{};
    QTest::newRow("other rows: their current row")
        << u"other"_s << QStringList{u"b"_s, u"b"_s, u"b"_s};
    QTest::newRow("other rows closed") << u"closed"_s << QStringList{};
    QTest::newRow("no rows bound") << u"none"_s << QStringList{};
}

void tst_Layout::dataBoundTexts()
{
    QFETCH(QString, binding);
    QFETCH(QStringList, printed);
    const TableRows data = NumberedRows(3);
    TableRows other({u"Name"_s}, {{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}});
    other.current = 2;
    SmallReport report(&data);

    if (binding == u"upper")
        report.number->DataField = u"NO"_s;
    if (binding == u"missing")
        report.number->DataField = u"Nr"_s;
    if (binding == u"other" || binding == u"closed") {
        report.number->SetRows(&other);
        report.number->DataField = u"name"_s;
        other.open = binding == u"other";
    }
    if (binding == u"none")
        report.number->SetRows(nullptr);

    const TDocument document = LayOut(report, today);
    QCOMPARE(document.PageCount(), 1);
    QCOMPARE(Texts(document.pages[0], u"number"_s), printed);
}

void tst_Layout::lookupByKey()
{
    // Three districts drive; the counts of another result belong to them by district, whatever
    // order or gaps that result has.
    const TableRows districts({u"reon"_s, u"COUNT OF vrsta"_s},
                              {{u"11"_s, u"5"_s}, {u"12"_s, u"2"_s}, {u"13"_s, u"7"_s}});
    TableRows counts({u"REON"_s, u"COUNT OF ars"_s}, {{u"13"_s, u"3"_s}, {u"11"_s, u"1"_s}});
    SmallReport report(&districts);
    report.number->SetRows(&districts);
    report.number->SetLookup(&counts, u"reon"_s, u"count of ars"_s);

    QCOMPARE(Texts(LayOut(report, today).pages[0], u"number"_s),
             (QStringList{u"1"_s, u"0"_s, u"3"_s}));

    report.number->SetLookup(&counts, u"reon"_s, u"COUNT OF ars"_s, u"-"_s);
    QCOMPARE(Texts(LayOut(report, today).pages[0], u"number"_s),
             (QStringList{u"1"_s, u"-"_s, u"3"_s}));

    // The looked-up result closed or without the value column prints nothing.
    report.number->SetLookup(&counts, u"reon"_s, u"COUNT OF ar"_s);
    QCOMPARE(Texts(LayOut(report, today).pages[0], u"number"_s), QStringList{});
    report.number->SetLookup(&counts, u"reon"_s, u"COUNT OF ars"_s);
    counts.open = false;
    QCOMPARE(Texts(LayOut(report, today).pages[0], u"number"_s), QStringList{});

    // Back to the plain column.
    report.number->ClearLookup();
    report.number->DataField = u"COUNT OF vrsta"_s;
    QCOMPARE(Texts(LayOut(report, today).pages[0], u"number"_s),
             (QStringList{u"5"_s, u"2"_s, u"7"_s}));
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
