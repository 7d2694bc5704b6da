/*
 * Runs the data-bound edit and grid against a temporary register and checks both directions:
 * moving in the dataset changes what the controls show, and typing, keys and clicks change the
 * dataset. A TDataSource stands between them: the dataset is set on it, and the controls are given
 * the source and their field names. Most tests open the list with OpenList after linking, so the
 * controls must also pick up a dataset that opens later. Keys and focus are simulated, which is
 * why the windows are shown first.
 */
#include "Application.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "Edit.h"
#include "Form.h"
#include "Query.h"
#include "Table.h"
#include "support/MessageBoxes.h"
#include "support/TempRegister.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Three letters of district 7: RedBr 1, 2, 3 with numbers 101, 102, 103.
void Fill(const TempRegister &reg)
{
    for (int i = 1; i <= 3; ++i)
        reg.AddRow({{u"RedBr"_s, QString::number(i)},
                    {u"Reon"_s, u"7"_s},
                    {u"Broj"_s, u"10%1"_s.arg(i)},
                    {u"Primalac"_s, u"P%1"_s.arg(i)}});
}

// The order makes the row number equal to RedBr, so RecNo 2 is letter 102. This holds for the
// one-digit numbers of Fill whether the column sorts as text or as number.
void OpenList(TQuery &query)
{
    query.SQL.Add(u"select * from dolvek"_s);
    query.SQL.Add(u"where reon = '7'"_s);
    query.SQL.Add(u"order by redbr"_s);
    query.Open();
}

} // namespace

class TestDbControls : public QObject {
    Q_OBJECT

private slots:
    void editFollowsTheDataSet()
    {
        TempRegister reg;
        Fill(reg);
        TQuery query;
        TDataSource source;
        source.SetDataSet(&query);
        TDBEdit edit;
        edit.SetDataSource(&source);
        // The field name is written in lower case while Fill writes "Broj"; the lookup must ignore
        // case.
        edit.SetDataField(u"broj"_s);
        QCOMPARE(edit.Text(), QString());
        OpenList(query);
        QCOMPARE(edit.Text(), u"101"_s);
        query.Next();
        QCOMPARE(edit.Text(), u"102"_s);
        query.Last();
        QCOMPARE(edit.Text(), u"103"_s);
        query.Close();
        QCOMPARE(edit.Text(), QString());
        // The edit keeps its field name after Close, but there is no field behind it until the
        // dataset opens again.
        QCOMPARE(edit.Field(), nullptr);
    }

    // Typed text reaches the pending row when the focus leaves and before the row is stored.
    void editWritesOnExitAndBeforeStoring()
    {
        TempRegister reg;
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        TDataSource source;
        source.SetDataSet(&table);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *number = new TDBEdit(&window);
        auto *recipient = new TDBEdit(&window);
        recipient->SetUpperCase(true);
        layout->addWidget(number);
        layout->addWidget(recipient);
        number->SetDataSource(&source);
        number->SetDataField(u"Broj"_s);
        recipient->SetDataSource(&source);
        recipient->SetDataField(u"Primalac"_s);
        window.show();
        // Qt delivers focus changes only in an active window; without this wait the edits would
        // never see the focus leave.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        table.Insert();
        number->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(number, u"123"_s);
        // Typing alone leaves the field null; only the focus change on the next line writes "123"
        // into the pending row.
        QVERIFY(table.FieldByName(u"Broj"_s)->IsNull());
        recipient->setFocus(Qt::TabFocusReason);
        QCOMPARE(table.FieldByName(u"Broj"_s)->AsString(), u"123"_s);

        // Another field changing must not throw away what is being typed.
        QTest::keyClicks(recipient, u"marko"_s);
        // The change of Reon is made while "marko" is typed but not yet written. An edit that
        // reloaded its field here would go blank.
        table.FieldByName(u"Reon"_s)->SetAsString(u"7"_s);
        QCOMPARE(recipient->Text(), u"MARKO"_s);

        // A second Insert stores the pending row first. The focus is still in the recipient edit,
        // so MARKO can reach the row only through the write before storing, not through the one on
        // exit.
        table.Insert();
        QCOMPARE(reg.Select(u"SELECT Broj, Primalac, Reon FROM dolvek"_s),
                 (QList<QStringList>{{u"123"_s, u"MARKO"_s, u"7"_s}}));
        // The edits now show the new pending row, which is still blank.
        QCOMPARE(number->Text(), QString());
        QCOMPARE(recipient->Text(), QString());
        QCOMPARE(table.State(), TDataSetState::Insert);
    }

    void gridShowsRowsAndFollowsBothWays()
    {
        TempRegister reg;
        Fill(reg);
        TQuery query;
        query.CachedUpdates = true;
        TDataSource source;
        source.SetDataSet(&query);
        TDBGrid grid;
        grid.AddColumn(u"RedBr"_s, u"R.br"_s, 39);
        grid.AddColumn(u"Broj"_s, u"Broj posiljke"_s, 148);
        // Without a title the field name serves as the header, exactly as written here.
        grid.AddColumn(u"primalac"_s);
        grid.SetDataSource(&source);
        OpenList(query);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();

        QAbstractItemModel *model = grid.model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"R.br"_s);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), u"primalac"_s);
        QCOMPARE(grid.columnWidth(1), 148);
        QCOMPARE(model->data(model->index(2, 1)).toString(), u"103"_s);
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(grid.horizontalHeader()->sectionsMovable());
        // The vertical header marks the current row: its text is filled for that row and empty for
        // the others, and the mark moves along with the dataset.
        QVERIFY(!model->headerData(0, Qt::Vertical).toString().isEmpty());
        QVERIFY(model->headerData(1, Qt::Vertical).toString().isEmpty());
        // The index counts the grid's columns, and the result is the dataset's own field object,
        // not a copy.
        QCOMPARE(grid.Columns(1), query.FieldByName(u"Broj"_s));

        QCOMPARE(grid.currentIndex().row(), 0);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(query.RecNo(), 2);
        QVERIFY(!model->headerData(1, Qt::Vertical).toString().isEmpty());
        QVERIFY(model->headerData(0, Qt::Vertical).toString().isEmpty());

        // Now the other way round: the dataset moves and the grid's current row must follow.
        query.First();
        QCOMPARE(grid.currentIndex().row(), 0);
        query.SetRecNo(3);
        QCOMPARE(grid.currentIndex().row(), 2);

        // Past the last row and Insert add nothing.
        QTest::keyClick(&grid, Qt::Key_Down);
        // Either key would leave the dataset in Insert state with an extra row if the grid passed
        // it on as an append.
        QTest::keyClick(&grid, Qt::Key_Insert);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(query.RecordCount(), 3);
        QCOMPARE(query.RecNo(), 3);
        QCOMPARE(query.State(), TDataSetState::Browse);

        // Tab goes from cell to cell, from the last column on to the next row.
        query.First();
        grid.setCurrentIndex(model->index(0, 1));
        QTest::keyClick(&grid, Qt::Key_Tab);
        QCOMPARE(grid.currentIndex(), model->index(0, 2));
        QTest::keyClick(&grid, Qt::Key_Tab);
        QCOMPARE(grid.currentIndex(), model->index(1, 0));
        QCOMPARE(query.RecNo(), 2);
        // Back from the first column of row 1 to the last column of row 0, and the dataset steps
        // back with it.
        QTest::keyClick(&grid, Qt::Key_Backtab);
        QCOMPARE(grid.currentIndex(), model->index(0, 2));
        QCOMPARE(query.RecNo(), 1);

        // A click moves the dataset.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(model->index(2, 0)).center());
        QCOMPARE(query.RecNo(), 3);
    }

    // Inside the grid Tab moves between cells; at the last cell, and with Backtab at the first,
    // the focus must go on to the neighbour in the form's tab order instead of being caught.
    void tabLeavesTheGridFromItsEdgeCells()
    {
        TempRegister reg;
        Fill(reg);
        TApplication application;
        TForm form;
        auto *before = new TEdit(&form);
        auto *grid = new TDBGrid(&form);
        auto *after = new TEdit(&form);
        grid->setGeometry(0, 30, 300, 200);
        after->move(0, 240);
        TQuery query;
        TDataSource source;
        source.SetDataSet(&query);
        grid->AddColumn(u"RedBr"_s);
        grid->AddColumn(u"Broj"_s);
        grid->SetDataSource(&source);
        OpenList(query);
        form.SetTabOrder({before, grid, after});
        form.Show();

        QAbstractItemModel *model = grid->model();
        grid->setFocus(Qt::OtherFocusReason);
        // With three rows and two columns this is the last cell.
        grid->setCurrentIndex(model->index(2, 1));
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        // The Tab above took the focus to the next control, so the grid needs it back before the
        // second key.
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    void ctrlDeleteAsksThenRemoves()
    {
        TempRegister reg;
        Fill(reg);
        TQuery query;
        query.CachedUpdates = true;
        TDataSource source;
        source.SetDataSet(&query);
        TDBGrid grid;
        grid.AddColumn(u"Broj"_s);
        grid.SetDataSource(&source);
        OpenList(query);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        query.SetRecNo(2);

        // AnswerBoxes performs the key press, answers the message box it brings up with the given
        // button, and returns the boxes that appeared. The first round cancels, so the three rows
        // must stay.
        QList<AnsweredBox> boxes =
            AnswerBoxes([&] { QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier); },
                        {QMessageBox::Cancel});
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, u"Delete record?"_s);
        QCOMPARE(query.RecordCount(), 3);

        boxes = AnswerBoxes([&] { QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier); },
                            {QMessageBox::Ok});
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(query.RecordCount(), 2);
        QCOMPARE(grid.model()->rowCount(), 2);
        // After letter 102 is gone the dataset stands on the one that followed it, 103, now at row
        // index 1.
        QCOMPARE(query.FieldByName(u"Broj"_s)->AsString(), u"103"_s);
        QCOMPARE(grid.currentIndex().row(), 1);
        // With CachedUpdates the removal stays in the query; the register itself still holds all
        // three rows.
        QCOMPARE(reg.Select(u"SELECT count(*) FROM dolvek"_s), QList<QStringList>{{u"3"_s}});

        // An empty list asks nothing.
        query.Delete();
        // The second of these calls removes the last remaining row. The dataset's own Delete shows
        // no question; that belongs to the grid's key.
        query.Delete();
        boxes = AnswerBoxes([&] { QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier); });
        QCOMPARE(boxes.size(), 0);
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestDbControls)
#include "tst_dbcontrols.moc"
