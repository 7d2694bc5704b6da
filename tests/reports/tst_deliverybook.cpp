// The delivery book on a register of the test's own: both print modes as the preview shows them,
// page by page, and as they land on paper.
#include "PdfWords.h"
#include "support/ReportRun.h"

#include "support/TempRegister.h"

#include "Painter.h"
#include "PreviewWindow.h"
#include "QRElements.h"
#include "Unit5.h"
#include "Unit6.h"

#include "Application.h"
#include "BitBtn.h"
#include "DayText.h"
#include "Edit.h"
#include "Exceptions.h"
#include "Query.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The day the stored letters carry. It is fixed, while the day printed in the title area is the
// current one, which the tests take from QDate::currentDate().
const QDate bookDay(2026, 12, 22);

// What varies between the stored letters; the defaults make a letter that is already discharged,
// so the overprint lists it.
struct Letter {
    Letter(int number, const QString &outcome = u"Urucena"_s,
           const QString &recipient = u"Petar Petrovic"_s, const QString &signature = {})
        : redBr(number)
        , status(outcome)
        , primalac(recipient)
        , potpis(signature)
    {
    }
    int redBr;
    QString status;
    QString primalac;
    QString potpis;
};

// Stores the letters as kind ARS, with a letter number made from redBr padded to nine digits: 9
// becomes RR000000009RS. The PDF tests find a letter again by that text.
void AddLetters(const TempRegister &reg, const QList<Letter> &letters, const QString &reon = u"7"_s,
                const QDate &day = bookDay)
{
    for (const Letter &letter : letters) {
        // The date is stored in ISO form, although the book is asked for it as a day text. An
        // empty signature is stored as null.
        reg.AddRow({{u"RedBr"_s, QString::number(letter.redBr)},
                    {u"Datum"_s, day.toString(Qt::ISODate)},
                    {u"Vrsta"_s, u"ARS"_s},
                    {u"Reon"_s, reon},
                    {u"Broj"_s, u"RR%1RS"_s.arg(letter.redBr, 9, 10, QLatin1Char('0'))},
                    {u"Pbroj"_s, u"11000"_s},
                    {u"Primalac"_s, letter.primalac},
                    {u"Status"_s, letter.status},
                    {u"Potpis"_s, letter.potpis.isEmpty() ? QVariant() : letter.potpis},
                    {u"Ars"_s, u"ARS"_s}});
    }
}

// None of these has the status "Zaduzena", so both print modes list the same letters.
QList<Letter> Numbered(int count)
{
    QList<Letter> letters;
    for (int i = 1; i <= count; ++i)
        letters.append(Letter(i));
    return letters;
}

// Inside, give or take the rounding of the PDF's coordinates.
bool Inside(const QRectF &box, const QRectF &within)
{
    return within.adjusted(-0.01, -0.01, 0.01, 0.01).contains(box);
}

// 1 to n in the order of RedBr compared as text: 1, 10, 11, ..., 2, 20, ...
QStringList TextOrder(int n)
{
    QStringList numbers;
    for (int i = 1; i <= n; ++i)
        numbers.append(QString::number(i));
    // For n = 23 this gives 1, 10 to 19, 2, 20 to 23, then 3 to 9. With 22 rows to a page, index
    // 22, the one row on page 2, is letter 9.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The column titles, which the charge print shows when it has rows and the overprint leaves out.
const QStringList headerLabels{u"QRLabel2"_s, u"QRLabel3"_s, u"QRLabel4"_s, u"QRLabel5"_s,
                               u"QRLabel6"_s, u"QRLabel7"_s, u"QRLabel8"_s};

} // namespace

// Each test works on a fresh register and a book form created on it. Charge() and Overprint() run
// one print mode up to the preview and return the laid-out document, which the tests compare
// element by element or render to PDF and read back.
class tst_DeliveryBook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!Application)
            m_app = std::make_unique<TApplication>();
    }
    void init();
    void cleanup();

    void creation();
    void creationNeedsTheRegister();
    void elements_data();
    void elements();
    void paging_data();
    void paging();
    void runningNumberOrder();
    void modesInEitherOrder();
    void overprintSkipsChargedLetters();
    void emptyDistrict();
    void openFailureSkipsTheRest();
    void pdfLandsWhereLaidOut();
    void overprintLandsInSignatureBoxes();
    void secondStampaShowsAndPrintsItsOwnBook_data();
    void secondStampaShowsAndPrintsItsOwnBook();

private:
    // Declared ahead of the register and the book, so it is destroyed after them.
    std::unique_ptr<TApplication> m_app;
    // The district and day go in as the texts an operator would type, so the run also covers how
    // the book reads the day.
    PreviewRun Charge(const QString &district = u"7"_s)
    {
        return RunToPreview(*book, [&] { book->ChargePrint(district, DayText(bookDay)); });
    }
    PreviewRun Overprint(const QString &district = u"7"_s)
    {
        return RunToPreview(*book, [&] { book->DischargeOverprint(district, DayText(bookDay)); });
    }

    std::unique_ptr<TempRegister> reg;
    std::unique_ptr<TfrmStampaDostava> book;
};

// The register has to exist first, because the form opens its query while it is being constructed.
void tst_DeliveryBook::init()
{
    reg = std::make_unique<TempRegister>();
    book = std::make_unique<TfrmStampaDostava>();
}

// The reverse of init(): the form goes while the register its query is open on still exists.
void tst_DeliveryBook::cleanup()
{
    book.reset();
    reg.reset();
}

// Pins down the form before any print run. openFailureSkipsTheRest() relies on the same captions
// to show that a failed run changed nothing.
void tst_DeliveryBook::creation()
{
    QVERIFY(book->Query1->Active());
    QCOMPARE(book->Query1->SQL.Lines(),
             (QStringList{u"select * from dolvek"_s, u"order by redbr"_s}));
    QCOMPARE(book->QRLabel1->Caption, u"Dostavna knjiga reona :"_s);
    QCOMPARE(book->QRLabel9->Caption, u"QRLabel9"_s);
    QCOMPARE(book->PageHeight, 297.0);
    QCOMPARE(book->TopMargin, 38.1);
    QCOMPARE(book->DetailBand1->Height, 10.58);
    QCOMPARE(book->ColumnHeaderBand1->Width, 184.68);
}

// The constructor itself must throw when its query cannot open. The book stays null afterwards,
// which cleanup() can reset just the same.
void tst_DeliveryBook::creationNeedsTheRegister()
{
    book.reset();
    reg = std::make_unique<TempRegister>(false);
    QVERIFY_THROWS_EXCEPTION(Exception, TfrmStampaDostava());
}

// One table serves both modes: its 17 cases become 34 rows, so an element that belongs to one mode
// is also checked to be absent from the other.
void tst_DeliveryBook::elements_data()
{
    QTest::addColumn<bool>("overprint");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRectF>("rect");  // on the paper, first row
    QTest::addColumn<QString>("text"); // empty: not printed
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");

    const QString today = DayText(QDate::currentDate());
    // Header elements sit 2.12 mm below the top margin of 38.1, at 40.22 mm. The first row's band
    // begins at 48.7, which puts its elements at 50.82 mm.
    const qreal header = 38.1 + 2.12;
    const qreal row = 48.7 + 2.12;
    // `charge` and `overprint` are the texts expected in each mode; an empty one means that the
    // element must not be on the page at all.
    struct Case {
        const char *element;
        QRectF rect;
        QString charge;
        QString overprint;
        qreal points;
        bool bold;
    };
    // QRDBText6 and QRDBText7 have the same left, top and width: the overprint puts the status
    // where the charge print has the signature.
    const QList<Case> cases{
        {"QRSysData1", {12.70, 23.28, 29.90, 12.96}, today, today, 12, true},
        {"QRLabel1", {52.92, 23.28, 70.11, 12.96}, u"Dostavna knjiga reona : "_s, {}, 12, true},
        {"QRLabel9", {133.35, 23.28, 21.43, 12.96}, u"7"_s, {}, 12, true},
        {"QRLabel2", {14.82, header, 12.96, 6.61}, u"R.br"_s, {}, 10, true},
        {"QRLabel3", {27.52, header, 10.85, 6.61}, u"Vrsta"_s, {}, 10, true},
        {"QRLabel5", {38.10, header, 29.90, 6.61}, u"Broj posiljke"_s, {}, 10, true},
        {"QRLabel8", {69.85, header, 29.90, 6.61}, u"Primalac"_s, {}, 10, true},
        {"QRLabel4", {101.60, header, 19.31, 6.61}, u"Pr.posta"_s, {}, 10, true},
        {"QRLabel6", {122.77, header, 29.90, 6.61}, u"Datum"_s, {}, 10, true},
        {"QRLabel7", {154.52, header, 38.36, 6.61}, u"Potpis"_s, {}, 10, true},
        {"QRDBText1", {14.82, row, 10.85, 5.03}, u"1"_s, {}, 10, true},
        {"QRDBText2", {25.40, row, 12.96, 5.03}, u"ARS"_s, {}, 10, true},
        {"QRDBText3", {38.10, row, 29.90, 5.03}, u"RR000000001RS"_s, {}, 10, true},
        {"QRDBText4", {69.85, row, 29.90, 5.03}, u"Petar Petrovic"_s, {}, 10, true},
        {"QRDBText5", {101.60, row, 19.31, 5.03}, u"11000"_s, {}, 10, true},
        {"QRDBText6", {154.52, row, 38.36, 5.03}, u"P.P."_s, {}, 10, true},
        {"QRDBText7", {154.52, row, 38.36, 4.50}, {}, u"Urucena"_s, 10, false},
    };
    for (const Case &c : cases) {
        QTest::addRow("charge %s", c.element)
            << false << QString::fromLatin1(c.element) << c.rect << c.charge << c.points << c.bold;
        QTest::addRow("overprint %s", c.element) << true << QString::fromLatin1(c.element) << c.rect
                                                 << c.overprint << c.points << c.bold;
    }
}

void tst_DeliveryBook::elements()
{
    QFETCH(bool, overprint);
    QFETCH(QString, element);
    QFETCH(QRectF, rect);
    QFETCH(QString, text);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    // The signature is given here because the charge case of QRDBText6 expects its text.
    AddLetters(*reg, {{1, u"Urucena"_s, u"Petar Petrovic"_s, u"P.P."_s}});

    const PreviewRun run = overprint ? Overprint() : Charge();
    QVERIFY(run.shown);
    QCOMPARE(run.document.PageCount(), 1);
    const QVector<const TPrimitive *> items = run.document.pages[0].FindAll(element);
    // Absence is the whole check for such a row, and there is no items[0] to look at after it.
    if (text.isEmpty()) {
        QVERIFY(items.isEmpty());
        return;
    }
    QCOMPARE(items.size(), 1);
    const TPrimitive &item = *items[0];
    QCOMPARE(item.rect, rect);
    QCOMPARE(item.text, text);
    // A single line holding the full text shows that it was neither wrapped nor cut in its box.
    QCOMPARE(item.lines.size(), 1);
    QCOMPARE(item.lines[0].text, text);
    QCOMPARE(item.font.pointSizeF(), points);
    QCOMPARE(item.font.bold(), bold);
}

// Row 22 ends at 48.7 + 22 * 10.6 = 281.9 mm. A 23rd would reach 292.5 mm on the 297 mm sheet and
// goes to page 2 instead. No letters still give one page, without rows.
void tst_DeliveryBook::paging_data()
{
    QTest::addColumn<int>("letters");
    QTest::addColumn<QList<int>>("rowsPerPage");

    QTest::newRow("none") << 0 << QList<int>{0};
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("22 fill page 1") << 22 << QList<int>{22};
    QTest::newRow("the 23rd starts page 2") << 23 << QList<int>{22, 1};
    QTest::newRow("44: two full pages") << 44 << QList<int>{22, 22};
}

void tst_DeliveryBook::paging()
{
    QFETCH(int, letters);
    QFETCH(QList<int>, rowsPerPage);
    QList<Letter> list;
    // The outcomes alternate between two that the overprint lists, so both modes must break their
    // pages at the same letters.
    for (int i = 1; i <= letters; ++i)
        list.append(Letter(i, i % 2 ? u"Urucena"_s : u"Isporuka"_s));
    AddLetters(*reg, list);

    for (const bool overprint : {false, true}) {
        const PreviewRun run = overprint ? Overprint() : Charge();
        QCOMPARE(run.document.PageCount(), rowsPerPage.size());
        const QString row = overprint ? u"QRDBText7"_s : u"QRDBText1"_s;
        const QStringList order = TextOrder(letters);
        // Counts rows across the pages, unlike k, which starts again on each page; it is the index
        // into the text order.
        int n = 0;
        for (int p = 0; p < run.document.PageCount(); ++p) {
            const TPage &page = run.document.pages[p];
            // The day is on every page in both modes, even with no letters. The title and district
            // belong to the charge print, and the column titles need at least one letter as well.
            QCOMPARE(Texts(page, u"QRSysData1"_s).size(), 1);
            QCOMPARE(Texts(page, u"QRLabel1"_s).size(), overprint ? 0 : 1);
            QCOMPARE(Texts(page, u"QRLabel9"_s).size(), overprint ? 0 : 1);
            for (const QString &label : headerLabels)
                QCOMPARE(Texts(page, label).size(), !overprint && letters > 0 ? 1 : 0);
            const QVector<const TPrimitive *> rows = page.FindAll(row);
            QCOMPARE(rows.size(), rowsPerPage[p]);
            for (int k = 0; k < rows.size(); ++k) {
                // Rows are 10.6 mm apart and start afresh on each page: 50.82, 61.42, 72.02 and so
                // on. The same formula holds for both modes, so a status falls level with its
                // letter's row.
                QCOMPARE(rows[k]->rect.top(), 48.7 + 10.6 * k + 2.12);
                // The overprint shows statuses, not numbers; its order is checked in
                // runningNumberOrder().
                if (!overprint)
                    QCOMPARE(rows[k]->text, order[n]);
                ++n;
            }
        }
        QCOMPARE(n, letters);
    }
}

void tst_DeliveryBook::runningNumberOrder()
{
    // Stored out of order; the book lists them by RedBr compared as text, in both passes alike.
    QList<Letter> letters;
    // Multiples of 3 get the other outcome, so the statuses alone reveal the order. Text order
    // starts with three "Urucena" (1, 10, 11), while numeric order would have "Isporuka" third.
    for (const int redBr : {5, 12, 1, 9, 2, 11, 3, 10, 4, 8, 6, 7})
        letters.append(Letter(redBr, redBr % 3 ? u"Urucena"_s : u"Isporuka"_s));
    AddLetters(*reg, letters);

    const QList<int> order{1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9};
    QStringList numbers, statuses;
    for (const int redBr : order) {
        numbers.append(QString::number(redBr));
        statuses.append(redBr % 3 ? u"Urucena"_s : u"Isporuka"_s);
    }
    QCOMPARE(Texts(Charge().document.pages[0], u"QRDBText1"_s), numbers);
    QCOMPARE(Texts(Overprint().document.pages[0], u"QRDBText7"_s), statuses);
}

// Both modes run on one form, so anything a run left switched off or renamed would show in the
// next. Each mode is therefore repeated after the other and must give the same description.
void tst_DeliveryBook::modesInEitherOrder()
{
    AddLetters(*reg, Numbered(3));
    const QStringList charge = Describe(Charge().document);
    const QStringList overprint = Describe(Overprint().document);
    QCOMPARE(Describe(Charge().document), charge);
    QCOMPARE(Describe(Overprint().document), overprint);
    // Without this, two equal documents would satisfy the comparisons above and below.
    QVERIFY(charge != overprint);

    // A fresh book whose first run is the overprint prints it the same.
    book = std::make_unique<TfrmStampaDostava>();
    QCOMPARE(Describe(Overprint().document), overprint);
    QCOMPARE(Describe(Charge().document), charge);
}

// The overprint filters by district, day and status; the letters stored here include one that
// fails each of these conditions.
void tst_DeliveryBook::overprintSkipsChargedLetters()
{
    AddLetters(*reg, {{1, u"Urucena"_s}, {2, u"Zaduzena"_s}, {3, u"Isporuka"_s}});
    AddLetters(*reg, {{1, u"Isporuka"_s}}, u"8"_s);
    // The right district on the following day, which neither mode may list.
    AddLetters(*reg, {{4, u"Isporuka"_s}}, u"7"_s, bookDay.addDays(1));

    // The charge print keeps letter 2, whose status is still "Zaduzena"; the overprint below drops
    // it.
    QCOMPARE(Texts(Charge().document.pages[0], u"QRDBText1"_s),
             (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    const PreviewRun run = Overprint();
    QCOMPARE(Texts(run.document.pages[0], u"QRDBText7"_s),
             (QStringList{u"Urucena"_s, u"Isporuka"_s}));
    // Query1 still holds the statement of the last run. Its day is in day-text form, although the
    // rows were stored with ISO dates.
    QCOMPARE(book->Query1->SQL.Lines(),
             (QStringList{u"select * from dolvek"_s, u"where reon = '7'"_s,
                          u"and datum = '%1'"_s.arg(DayText(bookDay)),
                          u"and Status <> \"Zaduzena\""_s, u"order by redbr"_s}));
}

void tst_DeliveryBook::emptyDistrict()
{
    AddLetters(*reg, Numbered(2));
    // An empty district matches neither stored letter, yet a page still comes out with the day and
    // the title. QRLabel9 would show the district and has no text, so it is missing from the
    // items.
    PreviewRun run = Charge(QString());
    QCOMPARE(run.document.PageCount(), 1);
    QStringList names;
    for (const TPrimitive &item : run.document.pages[0].items)
        names.append(item.name);
    QCOMPARE(names, (QStringList{u"QRSysData1"_s, u"QRLabel1"_s}));

    run = Overprint(QString());
    QCOMPARE(run.document.PageCount(), 1);
    QCOMPARE(run.document.pages[0].items.size(), 1);
    QCOMPARE(run.document.pages[0].items[0].name, u"QRSysData1"_s);
}

// A day text that is no date makes the query fail to open, and the exception has to reach the
// caller from both modes. The second pass reuses the book that the first failure left behind.
void tst_DeliveryBook::openFailureSkipsTheRest()
{
    AddLetters(*reg, Numbered(2));
    for (const bool overprint : {false, true}) {
        PreviewRun run;
        QVERIFY_THROWS_EXCEPTION(Exception, run = RunToPreview(*book, [&] {
                                                if (overprint)
                                                    book->DischargeOverprint(u"7"_s, u"no day"_s);
                                                else
                                                    book->ChargePrint(u"7"_s, u"no day"_s);
                                            }));
        QVERIFY(!run.shown);
        QVERIFY(!book->PreviewWindow());
        QVERIFY(!book->Query1->Active());
        // Captions and Enabled still have their values from construction, so the failed run had
        // not begun to set the form up for its mode.
        QCOMPARE(book->QRLabel9->Caption, u"QRLabel9"_s);
        QCOMPARE(book->QRLabel1->Caption, u"Dostavna knjiga reona :"_s);
        QVERIFY(book->QRDBText1->Enabled);
    }
}

void tst_DeliveryBook::pdfLandsWhereLaidOut()
{
    // One letter more than a page holds, so positions are checked on a second page too.
    AddLetters(*reg, Numbered(23));
    const TDocument document = Charge().document;
    QCOMPARE(document.PageCount(), 2);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"book.pdf"_s);
    QVERIFY(RenderToPdf(document, file));
    const PdfPages pages = ReadPdfWords(file);
    QCOMPARE(pages.size(), 2);

    int checked = 0;
    for (int p = 0; p < 2; ++p) {
        for (const TPrimitive &item : document.pages[p].items) {
            if (item.kind != TPrimitive::Kind::Text)
                continue;
            const TTextLine &line = item.lines[0];
            // pdftotext splits a text at its spaces, so "Petar Petrovic" is looked up by "Petar"
            // alone. Taking the first word needs a line that is not blank.
            const QString first = line.text.split(u' ', Qt::SkipEmptyParts).first();
            // The same word stands in many rows, so the text alone proves nothing: its left edge
            // must also be within 0.2 mm of the line's start and its top within 0.2 mm of the
            // element's box.
            const auto at = std::find_if(pages[p].begin(), pages[p].end(), [&](const PdfWord &w) {
                return w.text == first && qAbs(w.box.left() - line.baseline.x()) <= 0.2 &&
                       qAbs(w.box.top() - item.rect.top()) <= 0.2;
            });
            QVERIFY2(at != pages[p].end(),
                     qPrintable(u"%1 \"%2\" not at %3, %4 on page %5"_s.arg(item.name, first)
                                    .arg(line.baseline.x())
                                    .arg(item.rect.top())
                                    .arg(p + 1)));
            // The total of 20 + 115 = 135 keeps the loop from passing on too few elements. A row
            // counts five texts, not six, because these letters have no signature.
            ++checked;
        }
    }
    // Title area and headers on both pages, 23 rows of five texts.
    QCOMPARE(checked, 2 * (3 + 7) + 23 * 5);
}

// Reads the overprint back from PDF and checks that each status lies inside the signature box that
// the charge print has for the same letter.
void tst_DeliveryBook::overprintLandsInSignatureBoxes()
{
    QList<Letter> letters;
    for (int i = 1; i <= 23; ++i)
        letters.append(Letter(i, i % 2 ? u"Urucena"_s : u"Isporuka"_s));
    AddLetters(*reg, letters);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"overprint.pdf"_s);
    QVERIFY(RenderToPdf(Overprint().document, file));
    const PdfPages pages = ReadPdfWords(file);
    QCOMPARE(pages.size(), 2);

    const QString today = DayText(QDate::currentDate());
    int statuses = 0;
    for (int p = 0; p < 2; ++p) {
        for (const PdfWord &word : pages[p]) {
            // The day is the one text here that is not a status, and it has its own box in the
            // title area.
            if (word.text == today) {
                QVERIFY(Inside(word.box, QRectF(12.70, 23.28, 29.90, 12.96)));
                continue;
            }
            // The signature box of the charge print's row the status belongs to.
            const int k = qFloor((word.box.top() - 48.7) / 10.6);
            // A word with its top at 61.42 gives (61.42 - 48.7) / 10.6 = 1.2, so k is 1 and the
            // box runs from 61.42 to 66.45 mm.
            const QRectF signature(154.52, 48.7 + 10.6 * k + 2.12, 38.36, 5.03);
            QVERIFY2(Inside(word.box, signature), qPrintable(word.text));
            // Pages before this one hold 22 rows each, so the first row of page 2 is index 22,
            // letter 9, which is odd and so "Urucena".
            const int redBr = TextOrder(23)[p * 22 + k].toInt();
            QCOMPARE(word.text, redBr % 2 ? u"Urucena"_s : u"Isporuka"_s);
            ++statuses;
        }
    }
    QCOMPARE(statuses, 23);
}

// The member functions defined below still belong to the test: main() and the moc code need only
// their declarations in the class.
QTEST_MAIN(tst_DeliveryBook)
#include "tst_deliverybook.moc"

// A second "Stampa" while the preview is open: the preview brought forward shows the second book,
// and its "Print" prints what it shows.
void tst_DeliveryBook::secondStampaShowsAndPrintsItsOwnBook_data()
{
    QTest::addColumn<bool>("overprint");
    QTest::newRow("another district") << false;
    QTest::newRow("the overprint after the whole book") << true;
}

void tst_DeliveryBook::secondStampaShowsAndPrintsItsOwnBook()
{
    QFETCH(bool, overprint);
    // The districts differ in length, one page against two, so the page count already tells which
    // book was shown and printed.
    AddLetters(*reg, Numbered(2), u"1"_s);
    AddLetters(*reg, Numbered(23), u"2"_s);
    TfrmIzborStampa dialog;
    // The windows reach each other through these globals. They point at objects of this test and
    // are cleared at its end, before the dialog goes out of scope.
    frmIzborStampa = &dialog;
    frmStampaDostava = book.get();
    dialog.Show();
    // Typing replaces what the field held: Edit2 gets 1 and later 2, and the second book must be
    // for district 2, not 12.
    const auto type = [](TEdit *edit, const QString &text) {
        edit->SetFocus();
        QTest::keyClicks(edit, text);
    };
    type(dialog.Edit1, DayText(bookDay));
    type(dialog.Edit2, u"1"_s);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"printed.pdf"_s);
    TDocument shown;
    // Queued before the click that opens the preview, since that click returns only when the
    // preview closes. What happens while it is open has to run from the event loop.
    QTimer::singleShot(0, this, [&] {
        TQRPreview *window = book->PreviewWindow();
        QVERIFY(window);
        if (overprint) {
            // Called on the book directly, as the dialog's fields still ask for the charge print's
            // district and day.
            book->DischargeOverprint(u"1"_s, DayText(bookDay));
        } else {
            type(dialog.Edit2, u"2"_s);
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        }
        // The second run must reuse the open window, not put another beside it.
        QCOMPARE(book->PreviewWindow(), window);
        // Taken before the window closes, to compare with the file afterwards.
        shown = window->Document();
        // Sends the print to a PDF file instead of a device, so it has to be set before Ctrl+P
        // starts printing.
        window->Printer()->setOutputFileName(file);
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        window->close(); // as the title bar's close button does
    });
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    frmIzborStampa = nullptr;
    frmStampaDostava = nullptr;

    const PdfPages pages = ReadPdfWords(file);
    QCOMPARE(pages.size(), shown.PageCount());
    QStringList words;
    // The last page is enough: the overprint has just one, and for district 2 it is the page that
    // district 1's book would not have.
    for (const PdfWord &word : pages.last())
        words.append(word.text);
    if (overprint) {
        QCOMPARE(shown.PageCount(), 1);
        QCOMPARE(Texts(shown.pages[0], u"QRDBText7"_s), (QStringList{u"Urucena"_s, u"Urucena"_s}));
        // The statuses beside the day, no title, headers or letters.
        QCOMPARE(words.count(u"Urucena"_s), 2);
        // The day and the two statuses make three words; a leftover title, header or letter would
        // raise the count.
        QCOMPARE(words.size(), 3);
    } else {
        QCOMPARE(shown.PageCount(), 2);
        QCOMPARE(Texts(shown.pages[0], u"QRLabel9"_s), QStringList{u"2"_s});
        // The second page of district 2, the last of its letters in the running numbers' order.
        QVERIFY(words.contains(u"RR000000009RS"_s));
    }
}
