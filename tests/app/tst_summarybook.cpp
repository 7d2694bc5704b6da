// The summary book through the main window's two commands: one row for every district with
// letters of the day, each with its own district's counts, in both halves alike.
#include "support/MessageBoxes.h"
#include "support/ReportRun.h"
#include "support/RunningProgram.h"

#include "Unit1.h"

#include "MainMenu.h"

#include "QRElements.h"
#include "Unit9.h"

#include "DayText.h"
#include "Query.h"
#include "QuotedStr.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How many letters of each kind AddLetters writes for one district, all with one status. {"11", 3,
// 2, 1} stands for six letters, still charged because the status is left at its default.
struct District {
    QString reon;
    int ars;
    int ar;
    int r;
    QString status = u"Zaduzena"_s;
};

// Writes one register row for each letter, dated today. Several calls for one district add up,
// which is how a district gets charged and discharged letters together.
void AddLetters(const TempRegister &reg, const District &d)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Ars and Ar are left null unless the letter is of that kind, because count(ars) and count(ar)
    // count only values that are not null.
    const auto add = [&](const QString &vrsta, const QVariant &ars, const QVariant &ar) {
        reg.AddRow({{u"Datum"_s, today},
                    {u"Reon"_s, d.reon},
                    {u"Vrsta"_s, vrsta},
                    {u"Status"_s, d.status},
                    {u"Ars"_s, ars},
                    {u"Ar"_s, ar},
                    {u"R"_s, vrsta == u"R" ? QVariant(u"R"_s) : QVariant()}});
    };
    for (int i = 0; i < d.ars; ++i)
        add(u"ARS"_s, u"ARS"_s, QVariant());
    for (int i = 0; i < d.ar; ++i)
        add(u"AR"_s, QVariant(), u"AR"_s);
    // These letters have neither Ars nor Ar, so they show up in the district's total alone: 3, 2
    // and 1 letters print as 6, 3 and 2.
    for (int i = 0; i < d.r; ++i)
        add(u"R"_s, QVariant(), QVariant());
}

} // namespace

// Each test puts letters in an empty register, runs one or both halves through the menu and reads
// the laid-out pages. init and cleanup give each test, and each data row, a program of its own.
class tst_SummaryBook : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void creation();
    void elements_data();
    void elements();
    void eachRowHasItsOwnDistrictsCounts();
    void twentyThirdDistrictStartsPage2();
    void everyLetterDischargedGivesTheSameTotals();
    void noLettersOfTheDay();
    void openFailureShowsNothing();

private:
    // Runs one of the two commands from the menu and returns the pages its preview showed.
    TDocument Half(bool discharge)
    {
        // Looked up at each call, since the main window is a new one in every test.
        TMenuItem *command =
            discharge ? frmNavigator->Knjigarazduzenja1 : frmNavigator->Knjigazaduzenja1;
        return RunToPreview(*book, [&] { command->trigger(); }).document;
    }

    // Owns the running program. The two pointers below lead into it and hold only between init and
    // cleanup.
    std::unique_ptr<RunningProgram> program;
    TempRegister *reg = nullptr;
    TfrmKnjigaZadRaz *book = nullptr;
};

void tst_SummaryBook::init()
{
    program = std::make_unique<RunningProgram>();
    reg = &program->Register();
    book = frmKnjigaZadRaz;
}

void tst_SummaryBook::cleanup()
{
    // The old program must be gone before init makes the next: make_unique builds the new one
    // before the assignment would free the old, and two would then share the global form pointers.
    program.reset();
}

void tst_SummaryBook::creation()
{
    // Query1 brings the districts and stays closed until a half is run, while the two counting
    // queries are already open.
    QVERIFY(!book->Query1->Active());
    QCOMPARE(book->Query1->SQL.Lines(),
             (QStringList{u"select reon,count(vrsta) from dolvek"_s, u"group by reon"_s}));
    QVERIFY(book->Query2->Active());
    QCOMPARE(book->Query2->SQL.Lines(), QStringList{u"select count(ars) from dolvek"_s});
    QVERIFY(book->Query3->Active());
    QCOMPARE(book->Query3->SQL.Lines(), QStringList{u"select count(ar) from dolvek"_s});
    QCOMPARE(book->QRLabel1->Caption, u"Knjiga zaduzenja i razduzenja dostavljaca"_s);

    // Laid out as created: the driving query is closed, so one page of page-level elements.
    const TDocument document = book->Prepare();
    QCOMPARE(document.PageCount(), 1);
    // The title and the date; the column headings and the rows are missing while there are no
    // districts.
    QCOMPARE(document.pages[0].items.size(), 2);
}

// Each case gives two rows, one for each half, with the same place and size, so an element may not
// shift between the halves.
void tst_SummaryBook::elements_data()
{
    QTest::addColumn<bool>("discharge");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRectF>("rect");  // on the paper, first row
    QTest::addColumn<QString>("text"); // empty: not printed
    QTest::addColumn<qreal>("points");

    const QString today = DayText(QDate::currentDate());
    // The top of the column headings, in millimetres: 40.22 down the paper.
    const qreal header = 38.1 + 2.12;
    const qreal row = 48.7;
    // The text expected in each half. An empty one means that the element must be absent from that
    // half, which is not the same as printing "0".
    struct Case {
        const char *element;
        QRectF rect;
        QString charge;
        QString discharge;
        qreal points;
    };
    // The figures follow from the letters that elements() adds for district 11: charged 3 + 2 + 1
    // = 6, with ARS 3 and AR 2; discharged 1 + 0 + 3 = 4, with ARS 1 and AR 0.
    const QList<Case> cases{
        {"QRLabel1",
         {50.80, 25.40, 101.86, 10.85},
         u"Knjiga zaduzenja i razduzenja dostavljaca"_s,
         {},
         12},
        {"QRSysData1", {97.37, 38.10, 23.55, 10.85}, today, today, 12},
        {"QRLabel5", {12.70, header, 12.96, 6.35}, u"Reon"_s, {}, 12},
        {"QRLabel2", {27.52, header, 17.20, 6.35}, u"Svega"_s, {}, 12},
        {"QRLabel3", {46.57, header, 19.31, 6.35}, u"ARS"_s, {}, 12},
        {"QRLabel4", {67.73, header, 19.31, 6.35}, u"AR"_s, {}, 12},
        {"QRLabel6", {135.47, header, 17.20, 6.35}, {}, u"Svega"_s, 12},
        {"QRLabel7", {154.52, header, 19.31, 6.35}, {}, u"ARS"_s, 12},
        {"QRLabel8", {175.68, header, 19.31, 6.35}, {}, u"AR"_s, 12},
        {"QRDBText4", {12.70, row, 10.85, 8.73}, u"11"_s, {}, 10},
        {"QRDBText1", {25.40, row, 18.52, 8.73}, u"6"_s, {}, 10},
        {"QRDBText2", {46.57, row, 18.52, 8.73}, u"3"_s, {}, 10},
        {"QRDBText3", {67.73, row, 18.52, 8.73}, u"2"_s, {}, 10},
        {"QRDBText5", {135.47, row, 18.52, 8.73}, {}, u"4"_s, 10},
        {"QRDBText6", {154.52, row, 18.52, 8.73}, {}, u"1"_s, 10},
        {"QRDBText7", {175.68, row, 18.52, 8.73}, {}, u"0"_s, 10},
    };
    for (const Case &c : cases) {
        QTest::addRow("charge %s", c.element)
            << false << QString::fromLatin1(c.element) << c.rect << c.charge << c.points;
        QTest::addRow("discharge %s", c.element)
            << true << QString::fromLatin1(c.element) << c.rect << c.discharge << c.points;
    }
}

// Every data row builds the same register and looks at one element in one half.
void tst_SummaryBook::elements()
{
    QFETCH(bool, discharge);
    QFETCH(QString, element);
    QFETCH(QRectF, rect);
    QFETCH(QString, text);
    QFETCH(qreal, points);
    AddLetters(*reg, {u"11"_s, 3, 2, 1});
    AddLetters(*reg, {u"11"_s, 1, 0, 3, u"Urucena"_s});

    const TDocument document = Half(discharge);
    QCOMPARE(document.PageCount(), 1);
    const QVector<const TPrimitive *> items = document.pages[0].FindAll(element);
    // An element left out has no primitive on the page at all, not one with empty text.
    if (text.isEmpty()) {
        QVERIFY(items.isEmpty());
        return;
    }
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->rect, rect);
    QCOMPARE(items[0]->text, text);
    // The text must fit its element without wrapping.
    QCOMPARE(items[0]->lines.size(), 1);
    QCOMPARE(items[0]->font.pointSizeF(), points);
    QVERIFY(items[0]->font.bold());
}

// The districts are added as 3, 1, 2 and must come out as 1, 2, 3, so counts matched by order of
// entry instead of by district would show.
void tst_SummaryBook::eachRowHasItsOwnDistrictsCounts()
{
    // Charged today: 5, 2 and 7 letters, of which ARS 1, 0, 3 and AR 2, 1, 0.
    AddLetters(*reg, {u"3"_s, 1, 2, 2});
    AddLetters(*reg, {u"1"_s, 0, 1, 1});
    AddLetters(*reg, {u"2"_s, 3, 0, 4});
    // Discharged: district 1 has none; its row still stands in the discharge half, with zeros.
    AddLetters(*reg, {u"2"_s, 0, 2, 0, u"Urucena"_s});
    AddLetters(*reg, {u"3"_s, 1, 0, 0, u"Isporuka"_s});

    // By district the totals are 0 + 1 + 1 = 2, 3 + 0 + 4 = 7 and 1 + 2 + 2 = 5. The discharged
    // letters added above must not raise them.
    TPage page = Half(false).pages[0];
    QCOMPARE(Texts(page, u"QRDBText4"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(Texts(page, u"QRDBText1"_s), (QStringList{u"2"_s, u"7"_s, u"5"_s}));
    QCOMPARE(Texts(page, u"QRDBText2"_s), (QStringList{u"0"_s, u"3"_s, u"1"_s}));
    QCOMPARE(Texts(page, u"QRDBText3"_s), (QStringList{u"1"_s, u"0"_s, u"2"_s}));
    // One rule for each district row, in the charge half only.
    QCOMPARE(page.FindAll(u"QRShape1"_s).size(), 3);

    const TPage discharged = Half(true).pages[0];
    // The discharge half prints no district numbers, so its rows can be told apart only by their
    // position.
    QCOMPARE(Texts(discharged, u"QRDBText4"_s), QStringList{});
    QCOMPARE(Texts(discharged, u"QRDBText5"_s), (QStringList{u"0"_s, u"2"_s, u"1"_s}));
    QCOMPARE(Texts(discharged, u"QRDBText6"_s), (QStringList{u"0"_s, u"0"_s, u"1"_s}));
    QCOMPARE(Texts(discharged, u"QRDBText7"_s), (QStringList{u"0"_s, u"2"_s, u"0"_s}));
    QCOMPARE(discharged.FindAll(u"QRShape1"_s).size(), 0);

    // Both halves line up row for row.
    const auto charged = page.FindAll(u"QRDBText1"_s);
    const auto right = discharged.FindAll(u"QRDBText5"_s);
    // Checked before the loop, which indexes both lists by the length of the first.
    QCOMPARE(charged.size(), right.size());
    for (int i = 0; i < charged.size(); ++i)
        QCOMPARE(charged[i]->rect.top(), right[i]->rect.top());
}

// With nothing left charged, both districts keep their rows in the charge half, with zeros, and
// the discharge half shows all their letters: 2 + 1 + 1 = 4 and 0 + 3 + 0 = 3.
void tst_SummaryBook::everyLetterDischargedGivesTheSameTotals()
{
    AddLetters(*reg, {u"4"_s, 2, 1, 1, u"Urucena"_s});
    // A reason for return counts as discharged just as the delivered status does.
    AddLetters(*reg, {u"9"_s, 0, 3, 0, u"Odseljen vr1.1.26."_s});
    const TPage charged = Half(false).pages[0];
    const TPage discharged = Half(true).pages[0];
    QCOMPARE(Texts(charged, u"QRDBText1"_s), (QStringList{u"0"_s, u"0"_s}));
    QCOMPARE(Texts(discharged, u"QRDBText5"_s), (QStringList{u"4"_s, u"3"_s}));
}

void tst_SummaryBook::twentyThirdDistrictStartsPage2()
{
    // The numbers are padded to two digits because districts are text: unpadded, "10" would sort
    // before "2" and the last row would not be 23.
    for (int d = 1; d <= 23; ++d)
        AddLetters(*reg, {u"%1"_s.arg(d, 2, 10, QLatin1Char('0')), 1, 1, 0});
    const TDocument document = Half(false);
    QCOMPARE(document.PageCount(), 2);
    // Title, date and column headings are repeated on each page.
    for (const TPage &page : document.pages) {
        QCOMPARE(Texts(page, u"QRLabel1"_s).size(), 1);
        QCOMPARE(Texts(page, u"QRSysData1"_s).size(), 1);
        QCOMPARE(Texts(page, u"QRLabel5"_s), QStringList{u"Reon"_s});
    }
    // The first page holds 22 rows, which leaves one for the second.
    QCOMPARE(Texts(document.pages[1], u"QRDBText4"_s), QStringList{u"23"_s});
}

void tst_SummaryBook::noLettersOfTheDay()
{
    // Yesterday's letters do not count today.
    reg->AddRow({{u"RedBr"_s, u"1"_s},
                 {u"Reon"_s, u"1"_s},
                 {u"Vrsta"_s, u"R"_s},
                 {u"Datum"_s, QDate::currentDate().addDays(-1).toString(Qt::ISODate)}});
    // The discharge half without rows is a page with the date alone; the charge half below adds
    // the title.
    TDocument document = Half(true);
    QCOMPARE(document.PageCount(), 1);
    QCOMPARE(document.pages[0].items.size(), 1);
    QCOMPARE(document.pages[0].items[0].name, u"QRSysData1"_s);
    document = Half(false);
    QCOMPARE(document.PageCount(), 1);
    QCOMPARE(document.pages[0].items.size(), 2);
}

void tst_SummaryBook::openFailureShowsNothing()
{
    AddLetters(*reg, {u"1"_s, 1, 1, 1});
    // A run that works comes first, so the failure meets a book that has already been opened and
    // laid out.
    Half(false);
    // Without the table the queries of the next run cannot open.
    reg->Exec(u"drop table dolvek"_s);
    // Declared outside because AnswerBoxes returns the message boxes, and the preview's result has
    // to leave the lambda another way.
    PreviewRun run;
    const auto boxes = AnswerBoxes(
        [&] { run = RunToPreview(*book, [] { frmNavigator->Knjigarazduzenja1->trigger(); }); });
    QVERIFY(!run.shown);
    QCOMPARE(boxes.size(), 1);
    // The discharge half prints neither the title nor QRDBText1. A failed run must still leave
    // both as they were, or the next charge half would lack them.
    QCOMPARE(book->QRLabel1->Caption, u"Knjiga zaduzenja i razduzenja dostavljaca"_s);
    QVERIFY(book->QRDBText1->Enabled);
}

QTEST_MAIN(tst_SummaryBook)
#include "tst_summarybook.moc"
