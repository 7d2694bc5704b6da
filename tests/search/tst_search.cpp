// The letter search through its real controls: what it lists, its key filter, activation, and
// the enabled state of its boxes and buttons.
#include "support/MessageBoxes.h"
#include "support/RunningProgram.h"

#include "Unit1.h"
#include "Unit8.h"

#include "BitBtn.h"
#include "CheckBox.h"
#include "DBGrid.h"
#include "DayText.h"
#include "Edit.h"
#include "MainMenu.h"
#include "Query.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gives the day as yyyy-MM-dd text, the form in which AddLetter stores Datum. Days count
// backwards, so 0 is today and 3 run on 10 March gives 7 March.
QString Iso(int daysAgo)
{
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
}

// Adds one letter to the register. The kind goes into Vrsta and again into the column of its own
// name: "ARS" fills Ars, and every other kind fills Ar. RedBr and Pbroj are the same for every
// letter, so tests tell rows apart by district, number, day, addressee or kind. Status is not
// given here, yet the tests expect to read "Zaduzena" in it.
void AddLetter(const TempRegister &reg, const QString &reon, const QString &broj, int daysAgo,
               const QString &primalac = u"PERA"_s, const QString &vrsta = u"AR"_s)
{
    reg.AddRow({{u"RedBr"_s, u"1"_s},
                {u"Datum"_s, Iso(daysAgo)},
                {u"Vrsta"_s, vrsta},
                {vrsta == u"ARS"_s ? u"Ars"_s : u"Ar"_s, vrsta},
                {u"Reon"_s, reon},
                {u"Broj"_s, broj},
                {u"Pbroj"_s, u"11000"_s},
                {u"Primalac"_s, primalac}});
}

// The grid's rows as text, a row a line, the shown columns in their order.
QStringList Rows(const TDBGrid *grid)
{
    const QAbstractItemModel *model = grid->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(r, c)).toString();
        rows << cells.join(u'|');
    }
    // Sorted so that the comparison does not depend on the order in which the query gives its
    // rows; a test must sort its expected rows the same way.
    rows.sort();
    return rows;
}

// The ticks and enabled flags of both boxes and both buttons, compared as one value. It is filled
// by position, so StateOf and the rows of boxesAndButtons_data must follow the order of the
// fields.
struct State {
    bool box1Checked, box1Enabled, box2Checked, box2Enabled, button1Enabled, button2Enabled;
    bool operator==(const State &) const = default;
};

State StateOf(const TfrmPretraga *f)
{
    return {f->CheckBox1->isChecked(), f->CheckBox1->isEnabled(), f->CheckBox2->isChecked(),
            f->CheckBox2->isEnabled(), f->BitBtn1->isEnabled(),   f->BitBtn2->isEnabled()};
}

} // namespace

// Needed for State to be the type of a test data column, in addColumn and QFETCH.
Q_DECLARE_METATYPE(State)

namespace QTest {
// QCOMPARE calls this to print both states when they differ. The text is copied with qstrdup
// because the test library frees it with delete[]. The state after activation reads "box1
// ticked/enabled box2 unticked/disabled button1 enabled button2 disabled".
template <> char *toString(const State &s)
{
    return qstrdup(QStringLiteral("box1 %1%2 box2 %3%4 button1 %5 button2 %6")
                       .arg(s.box1Checked ? u"ticked"_s : u"unticked"_s,
                            s.box1Enabled ? u"/enabled"_s : u"/disabled"_s,
                            s.box2Checked ? u"ticked"_s : u"unticked"_s,
                            s.box2Enabled ? u"/enabled"_s : u"/disabled"_s,
                            s.button1Enabled ? u"enabled"_s : u"disabled"_s,
                            s.button2Enabled ? u"enabled"_s : u"disabled"_s)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class tst_Search : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so every case starts with its own
    // program and a search window just opened from the navigator's menu. The window pointer is
    // read only after the menu action has been triggered.
    void init()
    {
        program = std::make_unique<RunningProgram>();
        frmNavigator->Pretraga1->trigger();
        f = frmPretraga;
    }
    // Runs after a failed test as well, so the program is gone before the next init makes another.
    void cleanup() { program.reset(); }

    void looksAsBuilt()
    {
        QCOMPARE(f->windowTitle(), u"frmPretraga"_s);
        QCOMPARE(f->pos(), QPoint(225, 223));
        QCOMPARE(f->DBGrid1->geometry(), QRect(8, 112, 609, 217));
        QCOMPARE(f->Edit1->geometry(), QRect(120, 72, 153, 33));
        QCOMPARE(f->CheckBox1->text(), u"Pretraga po broju pisma"_s);
        QCOMPARE(f->CheckBox2->text(), u"Pretraga po nazivu primaoca"_s);
        QCOMPARE(f->BitBtn1->text(), u"Pretraga"_s);
        QCOMPARE(f->BitBtn2->text(), u"Pretraga"_s);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
        // The tab order: "Pretraga", the field, the grid, the second button, the boxes.
        QTest::keyClick(f->Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->DBGrid1);
    }

    void listsEveryLetterWithTheNumberFromAnyDistrictAndDay()
    {
        TempRegister &reg = program->Register();
        // Four letters share the number 1234 across two districts and three days. The last two,
        // 12345 and 4321, must stay out: the first would slip in if the search matched the start
        // of a number, the second if it ignored the order of digits. The apostrophe in O'BRIEN
        // must come through unchanged.
        AddLetter(reg, u"5"_s, u"1234"_s, 0, u"O'BRIEN"_s);
        AddLetter(reg, u"7"_s, u"1234"_s, 0);
        AddLetter(reg, u"5"_s, u"1234"_s, 3);
        AddLetter(reg, u"7"_s, u"1234"_s, 40);
        AddLetter(reg, u"5"_s, u"12345"_s, 0);
        AddLetter(reg, u"5"_s, u"4321"_s, 0);

        QTest::keyClicks(f->Edit1, u"1234"_s);
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);

        // The grid shows the date in DayText's form, not in the ISO form that AddLetter stored.
        const auto day = [](int daysAgo) {
            return DayText(QDate::currentDate().addDays(-daysAgo));
        };
        QStringList expected{day(0) + u"|AR|5|1234|11000|O'BRIEN|Zaduzena"_s,
                             day(0) + u"|AR|7|1234|11000|PERA|Zaduzena"_s,
                             day(3) + u"|AR|5|1234|11000|PERA|Zaduzena"_s,
                             day(40) + u"|AR|7|1234|11000|PERA|Zaduzena"_s};
        expected.sort();
        QCOMPARE(Rows(f->DBGrid1), expected);
        // Showing all the rows in the grid has to leave the query on its first record.
        QCOMPARE(f->Query1->RecNo(), 1);

        const QAbstractItemModel *model = f->DBGrid1->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{u"Datum"_s, u"Vrsta"_s, u"Reon"_s, u"Broj"_s, u"Pbroj"_s,
                                      u"Primalac"_s, u"Status"_s}));
        // These belong to columns 1 to 6, hence the c - 1 below: Vrsta is 29 wide and Status 144.
        // The width of column 0, Datum, is not compared.
        const QList<int> widths{29, 34, 122, 44, 133, 144};
        for (int c = 1; c < 7; ++c)
            QCOMPARE(f->DBGrid1->columnWidth(c), widths[c - 1]);

        // No letter with the number: an empty grid and no message.
        f->Edit1->SetFocus();
        QTest::keyClicks(f->Edit1, u"999"_s);
        // Run through AnswerBoxes so that an unexpected message is closed and then reported by the
        // check below, instead of holding up the click.
        const auto boxes = AnswerBoxes([&] { QTest::mouseClick(f->BitBtn1, Qt::LeftButton); });
        QVERIFY(boxes.isEmpty());
        QCOMPARE(f->DBGrid1->model()->rowCount(), 0);
    }

    // The kinds and statuses read whole in their columns' fixed widths, as drawn.
    void kindsReadableInTheirColumn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("ARS") << u"ARS"_s;
        QTest::newRow("AR") << u"AR"_s;
    }
    void kindsReadableInTheirColumn()
    {
        QFETCH(QString, kind);
        AddLetter(program->Register(), u"5"_s, u"1234"_s, 0, u"PERA"_s, kind);
        QTest::keyClicks(f->Edit1, u"1234"_s);
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QCOMPARE(f->DBGrid1->model()->rowCount(), 1);
        // Checked before the texts, because CellText depends on the width: "ARS" has to fit in
        // these 29 pixels without being cut.
        QCOMPARE(f->DBGrid1->columnWidth(1), 29);
        QCOMPARE(f->DBGrid1->CellText(0, 1), kind);
        QCOMPARE(f->DBGrid1->CellText(0, 2), u"5"_s);
        QCOMPARE(f->DBGrid1->CellText(0, 6), u"Zaduzena"_s);
        // A text too long for its column is still cut, with the ellipsis.
        f->DBGrid1->setColumnWidth(5, 20);
        // At 20 pixels "PERA" no longer fits, which shows that CellText reports the text as cut
        // and that the checks above could have failed.
        QVERIFY(f->DBGrid1->CellText(0, 5).endsWith(QChar(0x2026)));
    }

    void theFieldTakesDigitsOnly()
    {
        // Of these six characters only 1, 2 and 3 get in. Return and Backspace are then swallowed
        // too: the text stays "123", the focus stays in the field and no search starts.
        QTest::keyClicks(f->Edit1, u"12a+-3"_s);
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QTest::keyClick(f->Edit1, Qt::Key_Backspace);
        QCOMPARE(f->Edit1->Text(), u"123"_s);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
        QVERIFY(!f->Query1->Active());
        // Home and Delete do get past the filter: with the cursor at the start, Delete removes the
        // 1 and leaves "23".
        QTest::keyClick(f->Edit1, Qt::Key_Home);
        QTest::keyClick(f->Edit1, Qt::Key_Delete);
        QCOMPARE(f->Edit1->Text(), u"23"_s);
    }

    // A paste keeps only the digits of what it brings.
    void pasteKeepsDigits()
    {
        QApplication::clipboard()->setText(u"AB'C+1 X2"_s);
        QTest::keyClick(f->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->Edit1->Text(), u"12"_s);
    }

    // The disabled box's caption is drawn dark enough to read on silver.
    void disabledBoxReadable()
    {
        // The measurement means something only while the box is disabled, as it is when the window
        // opens.
        QVERIFY(!f->CheckBox2->isEnabled());
        const QImage image = f->CheckBox2->grab().toImage();
        // Starts two pixels right of the box's square, so that its dark frame is not taken for the
        // caption.
        const int from =
            f->CheckBox2->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, f->CheckBox2) +
            2;
        // Begins at white, 255, and falls to the darkest grey found. One pixel of 140 or less is
        // enough, as the edges of drawn letters are always lighter than their strokes.
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < image.width(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        QVERIFY2(darkest <= 140, qPrintable(QString::number(darkest)));
    }

    void enterOnTheFocusedButtonSearches()
    {
        AddLetter(program->Register(), u"5"_s, u"77"_s, 0);
        QTest::keyClicks(f->Edit1, u"77"_s);
        f->BitBtn1->SetFocus();
        QTest::keyClick(f->BitBtn1, Qt::Key_Return);
        QCOMPARE(f->DBGrid1->model()->rowCount(), 1);
    }

    void comingBackClearsTheFieldAndTheGrid()
    {
        AddLetter(program->Register(), u"5"_s, u"77"_s, 0);
        QTest::keyClicks(f->Edit1, u"77"_s);
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QCOMPARE(f->DBGrid1->model()->rowCount(), 1);
        // Showing the navigator and then the search window again stands for the operator leaving
        // and coming back. The second Show has to empty the field, close the query and put the
        // focus in the field.
        frmNavigator->Show();
        f->Show();
        QCOMPARE(f->Edit1->Text(), QString());
        QVERIFY(!f->Query1->Active());
        QCOMPARE(f->DBGrid1->model()->rowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
    }

    void theGridCannotChangeALetter()
    {
        AddLetter(program->Register(), u"5"_s, u"77"_s, 0);
        QTest::keyClicks(f->Edit1, u"77"_s);
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        f->DBGrid1->setFocus(Qt::TabFocusReason);
        // Tries the usual ways of changing a grid: typing over a cell, F2 to edit, Ctrl+Delete to
        // delete and Insert for a new row. A question about deleting would be answered and then
        // counted as a failure.
        const auto boxes = AnswerBoxes([&] {
            QTest::keyClicks(f->DBGrid1, u"9x"_s);
            QTest::keyClick(f->DBGrid1, Qt::Key_F2);
            QTest::keyClick(f->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
            QTest::keyClick(f->DBGrid1, Qt::Key_Insert);
        });
        QVERIFY(boxes.isEmpty());
        QCOMPARE(f->DBGrid1->model()->rowCount(), 1);
        // Read from the table itself, since the grid could look unchanged while the register was
        // not.
        QCOMPARE(program->Register().Select(u"select Broj, Status from dolvek"_s),
                 (QList<QStringList>{{u"77"_s, u"Zaduzena"_s}}));
    }

    void boxesAndButtons_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<State>("state");
        // With the first box ticked, the second box and second button are disabled. With neither
        // ticked, everything is enabled. With the second ticked, the first box and first button
        // are disabled.
        const State first{true, true, false, false, true, false};
        const State second{false, true, false, true, true, true};
        const State third{false, false, true, true, false, true};
        // Each row lists all its clicks from a fresh window, not only the step added to the row
        // before. The second box can be clicked only after the first is unticked, because it
        // starts disabled.
        QTest::newRow("after activation") << QStringList{} << first;
        QTest::newRow("first box unticked") << QStringList{u"box1"_s} << second;
        QTest::newRow("then second box ticked") << QStringList{u"box1"_s, u"box2"_s} << third;
        QTest::newRow("second box unticked again")
            << QStringList{u"box1"_s, u"box2"_s, u"box2"_s} << second;
        QTest::newRow("first box ticked again")
            << QStringList{u"box1"_s, u"box2"_s, u"box2"_s, u"box1"_s} << first;
    }
    void boxesAndButtons()
    {
        QFETCH(QStringList, clicks);
        QFETCH(State, state);
        for (const QString &click : clicks)
            QTest::mouseClick(click == u"box1"_s ? f->CheckBox1 : f->CheckBox2, Qt::LeftButton);
        QCOMPARE(StateOf(f), state);

        // Whatever the boxes say, the enabled button searches by number, and coming back to
        // the window brings back the state of creation.
        AddLetter(program->Register(), u"5"_s, u"55"_s, 0);
        f->Edit1->SetFocus();
        QTest::keyClicks(f->Edit1, u"55"_s);
        // When both buttons are enabled the first is used; only the row with the second box ticked
        // goes through BitBtn2.
        QTest::mouseClick(state.button1Enabled ? f->BitBtn1 : f->BitBtn2, Qt::LeftButton);
        QCOMPARE(f->DBGrid1->model()->rowCount(), 1);
        frmNavigator->Show();
        f->Show();
        QCOMPARE(StateOf(f), (State{true, true, false, false, true, false}));
    }

private:
    std::unique_ptr<RunningProgram> program;
    // Not owned: init takes it from the program's global each time.
    TfrmPretraga *f = nullptr;
};

QTEST_MAIN(tst_Search)
#include "tst_search.moc"
