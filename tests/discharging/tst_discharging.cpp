// The discharge form and the return reason dialog as the operator uses them: the district and day
// fields, the list, the status buttons, "Stampa" and the dialog's OK, with every stored status
// read back from the register file.
#include "support/MessageBoxes.h"
#include "support/Operator.h"
#include "support/RegisterLock.h"
#include "support/ReportRun.h"
#include "support/RunningProgram.h"

#include "PreviewWindow.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit6.h"
#include "Unit7.h"

#include "Application.h"
#include "BitBtn.h"
#include "ComboBox.h"
#include "DBGrid.h"
#include "DayText.h"
#include "Dialogs.h"
#include "Edit.h"
#include "Field.h"
#include "MainMenu.h"
#include "Query.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString Iso(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// Letters numbered 1 to count of a district and day, all charged.
void AddLetters(const TempRegister &reg, const QString &district, const QDate &day, int count)
{
    for (int i = 1; i <= count; ++i)
        reg.Exec(u"INSERT INTO dolvek (RedBr, Datum, Vrsta, Reon, Broj, Pbroj, Primalac, R) "
                 "VALUES ('%1', '%2', 'R', '%3', 'RR%3%1', '11000', 'PRIMALAC %1', 'R')"_s.arg(
                     QString::number(i), Iso(day), district));
}

// The stored status of each letter of a district and day, in running-number order.
QStringList Statuses(const TempRegister &reg, const QString &district, const QDate &day)
{
    QStringList statuses;
    const auto rows = reg.Select(u"SELECT Status FROM dolvek WHERE Reon = '%1' AND Datum = '%2' "
                                 "ORDER BY CAST(RedBr AS INTEGER)"_s.arg(district, Iso(day)));
    for (const QStringList &row : rows)
        statuses << row.value(0);
    return statuses;
}

QStringList Charged(int count)
{
    return QStringList(count, u"Zaduzena"_s);
}

// The texts of a column of the discharge list as the grid shows them.
QStringList Listed(int column)
{
    const QAbstractItemModel *model = frmRaz->DBGrid1->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// The running number of the letter the grid marks as current; says so when the list disagrees.
QString Current()
{
    const QModelIndex index = frmRaz->DBGrid1->currentIndex();
    const QString shown = index.isValid()
                              ? frmRaz->DBGrid1->model()->index(index.row(), 0).data().toString()
                              : u"(none)"_s;
    const QString listed = frmRaz->Query1->Active() && !frmRaz->Query1->IsEmpty()
                               ? frmRaz->Query1RedBr->AsString()
                               : u"(none)"_s;
    return shown == listed ? shown : u"grid %1, list %2"_s.arg(shown, listed);
}

// A click on a row of the discharge list, as the operator picks a letter.
void ClickRow(int row)
{
    TDBGrid *grid = frmRaz->DBGrid1;
    const QRect cell = grid->visualRect(grid->model()->index(row, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
}

void ShowDischargeForm()
{
    frmNavigator->Razduzenjedostavljaca1->trigger();
    QCoreApplication::processEvents();
}

// The menu, the district and two "+": the list of today's letters with the focus in it.
void ListDistrict(const QString &district)
{
    ShowDischargeForm();
    Type(district + u"++"_s);
}

} // namespace

class tst_Discharging : public QObject {
    Q_OBJECT

private slots:
    void init() { m_program = std::make_unique<RunningProgram>(); }
    void cleanup() { m_program.reset(); }

    void firstShowing();
    void districtAndPlusListToday();
    void activationRebuildsFromDayField();
    void districtFieldKeys_data();
    void districtFieldKeys();
    void runningNumbersSortAsText();
    void statusButtonMarksCurrentAndMovesOn_data();
    void statusButtonMarksCurrentAndMovesOn();
    void stampaRefusesWhileLettersCharged();
    void stampaRunsOverprint_data();
    void stampaRunsOverprint();
    void deletedRowComesBackAndStaysInTable();
    void vanishedLetterReportsUpdateFailed();
    void lockedRegisterKeepsStatusUntilFree();

    void reasonStoredWithReturnDay_data();
    void reasonStoredWithReturnDay();
    void returnOnAnotherDayThenUrucenoOnToday();
    void cancelEscAndCloseBoxStoreNothing();
    void okActsOnTheListAsItIsNow();
    void onlyRowRemovedMarksNothing();
    void operatorColumnWidthsStay();

private:
    TempRegister &Reg() { return m_program->Register(); }
    std::unique_ptr<RunningProgram> m_program;
};

void tst_Discharging::firstShowing()
{
    AddLetters(Reg(), u"7"_s, QDate::currentDate(), 2);
    ShowDischargeForm();

    QCOMPARE(Application->ActiveWindow(), frmRaz);
    QCOMPARE(frmRaz->windowTitle(), u"Razduzenje"_s);
    QCOMPARE(frmRaz->Edit1->Text(), TodayDayText());
    QCOMPARE(frmRaz->Edit2->Text(), QString());
    QCOMPARE(Focused(), frmRaz->Edit2);
    QCOMPARE(frmRaz->DBGrid1->model()->rowCount(), 0);
    QStringList titles;
    for (int c = 0; c < frmRaz->DBGrid1->model()->columnCount(); ++c)
        titles << frmRaz->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{u"R.br"_s, u"Vrsta"_s, u"Broj posiljke"_s, u"Pos.broj"_s,
                                  u"Primalac"_s, u"Status"_s}));

    // A status button before any listing: the click leaves the empty district field, whose
    // listing is empty, so nothing is marked.
    Click(frmRaz->BitBtn1);
    QCOMPARE(Statuses(Reg(), u"7"_s, QDate::currentDate()), Charged(2));
}

void tst_Discharging::districtAndPlusListToday()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 3);
    AddLetters(Reg(), u"8"_s, today, 2);
    AddLetters(Reg(), u"7"_s, today.addDays(-1), 4);
    ShowDischargeForm();

    Type(u"7+"_s);
    QCOMPARE(Focused(), frmRaz->Edit1);
    QCOMPARE(Listed(0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(Listed(2), (QStringList{u"RR71"_s, u"RR72"_s, u"RR73"_s}));
    QCOMPARE(Current(), u"1"_s);

    // Another day typed into the day field; "+" lists it and moves into the list.
    Type(DayText(today.addDays(-1)) + u"+"_s);
    QCOMPARE(Focused(), frmRaz->DBGrid1);
    QCOMPARE(Listed(0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    QCOMPARE(Current(), u"1"_s);
}

void tst_Discharging::activationRebuildsFromDayField()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 3);
    AddLetters(Reg(), u"7"_s, today.addDays(-2), 1);
    ListDistrict(u"7"_s);
    QCOMPARE(Listed(0).size(), 3);

    // A day typed but not yet left, then the operator goes to the menu and comes back.
    Click(frmRaz->Edit1);
    QCOMPARE(Focused(), frmRaz->Edit1);
    Type(DayText(today.addDays(-2)));
    frmNavigator->Show();
    QCOMPARE(Listed(0).size(), 3); // switching windows leaves no field
    ShowDischargeForm();

    QCOMPARE(frmRaz->Edit1->Text(), TodayDayText());
    QCOMPARE(Focused(), frmRaz->Edit2);
    QCOMPARE(Listed(0).size(), 3); // rebuilt on leaving the day field, for today
    QCOMPARE(Current(), u"1"_s);
}

void tst_Discharging::districtFieldKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");

    // The cursor stands between the two digits.
    QTest::newRow("digit") << int(Qt::Key_3) << u"132"_s;
    QTest::newRow("letter") << int(Qt::Key_A) << u"12"_s;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << u"12"_s;
    QTest::newRow("Enter") << int(Qt::Key_Return) << u"12"_s;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << u"1"_s;
}

void tst_Discharging::districtFieldKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    ShowDischargeForm();
    Type(u"12"_s);
    Press(Qt::Key_Left);

    Press(Qt::Key(key));
    QCOMPARE(frmRaz->Edit2->Text(), text);
    QCOMPARE(Focused(), frmRaz->Edit2);
}

void tst_Discharging::runningNumbersSortAsText()
{
    AddLetters(Reg(), u"7"_s, QDate::currentDate(), 12);
    ListDistrict(u"7"_s);

    QCOMPARE(Listed(0), (QStringList{u"1"_s, u"10"_s, u"11"_s, u"12"_s, u"2"_s, u"3"_s, u"4"_s,
                                     u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}));
}

void tst_Discharging::statusButtonMarksCurrentAndMovesOn_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("status");

    QTest::newRow("Uruceno") << 1 << u"Urucena"_s;
    QTest::newRow("Isporuka") << 3 << u"Isporuka"_s;
}

void tst_Discharging::statusButtonMarksCurrentAndMovesOn()
{
    QFETCH(int, button);
    QFETCH(QString, status);
    TBitBtn *other = button == 1 ? frmRaz->BitBtn3 : frmRaz->BitBtn1;
    const QString otherStatus = button == 1 ? u"Isporuka"_s : u"Urucena"_s;
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 5);
    AddLetters(Reg(), u"8"_s, today, 1);
    ListDistrict(u"7"_s);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    QCOMPARE(Current(), u"3"_s);

    Click(button == 1 ? frmRaz->BitBtn1 : frmRaz->BitBtn3);
    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, status, u"Zaduzena"_s, u"Zaduzena"_s}));
    QCOMPARE(Current(), u"4"_s);
    QCOMPARE(Listed(5).at(2), status);

    // Two writes later the first marked row still shows its status; on the last letter the
    // list stays, so the next press overwrites the same letter.
    Click(other);
    Click(other);
    QCOMPARE(Current(), u"5"_s);
    Click(button == 1 ? frmRaz->BitBtn1 : frmRaz->BitBtn3);
    QCOMPARE(Current(), u"5"_s);
    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, status, otherStatus, status}));
    QCOMPARE(Listed(5), (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, status, otherStatus, status}));
    QCOMPARE(Statuses(Reg(), u"8"_s, today), Charged(1));
}

void tst_Discharging::stampaRefusesWhileLettersCharged()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 3);
    Reg().Exec(u"UPDATE dolvek SET Status = 'Urucena' WHERE RedBr IN ('1', '3')"_s);
    ListDistrict(u"7"_s);
    Press(Qt::Key_Down);

    bool opened = false;
    const auto boxes = AnswerBoxes(
        [&] { opened = RunToPreview(*frmStampaDostava, [] { Click(frmRaz->BitBtn4); }).shown; });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Nisu razduzena sva pisma"_s);
    QCOMPARE(boxes[0].title, ApplicationTitle());
    QVERIFY(!opened);
    QCOMPARE(frmRaz->Edit1->Text(), TodayDayText());
    QCOMPARE(Listed(0).size(), 3);
    QCOMPARE(Current(), u"2"_s);
}

void tst_Discharging::stampaRunsOverprint_data()
{
    QTest::addColumn<QString>("district");
    QTest::addColumn<QStringList>("printed");

    // District 7: every letter discharged (one without any status); district 8 and yesterday's
    // letters are still charged and do not count.
    QTest::newRow("discharged") << u"7"_s << QStringList{u"Urucena"_s, u"Isporuka"_s};
    QTest::newRow("no letters") << u"9"_s << QStringList{};
}

void tst_Discharging::stampaRunsOverprint()
{
    QFETCH(QString, district);
    QFETCH(QStringList, printed);
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 3);
    Reg().Exec(u"UPDATE dolvek SET Status = CASE RedBr WHEN '1' THEN 'Urucena' "
               "WHEN '2' THEN 'Isporuka' ELSE NULL END"_s);
    AddLetters(Reg(), u"8"_s, today, 1);
    AddLetters(Reg(), u"7"_s, today.addDays(-1), 1);
    ListDistrict(district);

    PreviewRun seen;
    const auto boxes = AnswerBoxes(
        [&] { seen = RunToPreview(*frmStampaDostava, [] { Click(frmRaz->BitBtn4); }); });
    QVERIFY(boxes.isEmpty());
    QVERIFY(seen.shown);
    QCOMPARE(seen.document.PageCount(), 1);
    QStringList statuses;
    for (const TPrimitive *p : seen.document.pages[0].FindAll(u"QRDBText7"_s))
        statuses << p->text;
    QCOMPARE(statuses, printed);
    QVERIFY(!seen.document.pages[0].Find(u"QRDBText1"_s) ||
            seen.document.pages[0].Find(u"QRDBText1"_s)->text.isEmpty());
    QCOMPARE(frmStampaDostava->Query1->SQL.Lines(),
             (QStringList{u"select * from dolvek"_s, u"where reon = '%1'"_s.arg(district),
                          u"and datum = '%1'"_s.arg(TodayDayText()),
                          u"and Status <> \"Zaduzena\""_s, u"order by redbr"_s}));
}

void tst_Discharging::deletedRowComesBackAndStaysInTable()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 5);
    ListDistrict(u"7"_s);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);

    const auto boxes = AnswerBoxes([] { Press(Qt::Key_Delete, Qt::ControlModifier); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Delete record?"_s);
    QCOMPARE(Listed(0), (QStringList{u"1"_s, u"2"_s, u"4"_s, u"5"_s}));
    QCOMPARE(Current(), u"4"_s);
    QCOMPARE(Statuses(Reg(), u"7"_s, today), Charged(5));

    Click(frmRaz->BitBtn1);
    QCOMPARE(Listed(0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(
        Statuses(Reg(), u"7"_s, today),
        (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, u"Zaduzena"_s, u"Urucena"_s, u"Zaduzena"_s}));
    QCOMPARE(Current(), u"5"_s);
}

void tst_Discharging::vanishedLetterReportsUpdateFailed()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 5);
    ListDistrict(u"7"_s);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Reg().Exec(u"DELETE FROM dolvek WHERE RedBr = '3'"_s);

    const auto boxes = AnswerBoxes([] { Click(frmRaz->BitBtn1); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Update failed."_s);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(Current(), u"3"_s);
    QCOMPARE(Statuses(Reg(), u"7"_s, today), Charged(4));

    // The failed change does not stay in the way of the next letter.
    ClickRow(3);
    QCOMPARE(Current(), u"4"_s);
    QVERIFY(AnswerBoxes([] { Click(frmRaz->BitBtn1); }).isEmpty());
    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, u"Urucena"_s, u"Zaduzena"_s}));
    QCOMPARE(Current(), u"5"_s);
}

void tst_Discharging::lockedRegisterKeepsStatusUntilFree()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 5);
    ListDistrict(u"7"_s);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);

    RegisterLock lock(Reg().FilePath());
    QVERIFY(lock.Held());
    auto boxes = AnswerBoxes([] { Click(frmRaz->BitBtn1); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(Current(), u"3"_s);
    QCOMPARE(Listed(5).at(2), u"Urucena"_s); // shown until the next write drops it

    // The dialog's OK fails the same way and the dialog stays open with its reason.
    Click(frmRaz->BitBtn2);
    QVERIFY(frmRazlog->isVisible());
    Type(u"Nepoznat"_s);
    boxes = AnswerBoxes([] { Click(frmRazlog->BitBtn1); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY(frmRazlog->isVisible());
    QCOMPARE(frmRazlog->ComboBox1->Text(), u"Nepoznat"_s);
    lock.Release();
    QCOMPARE(Statuses(Reg(), u"7"_s, today), Charged(5));

    QVERIFY(AnswerBoxes([] { Click(frmRazlog->BitBtn1); }).isEmpty());
    QVERIFY(!frmRazlog->isVisible());
    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, u"Nepoznat vr"_s + TodayDayText(),
                          u"Zaduzena"_s, u"Zaduzena"_s}));
    QCOMPARE(Current(), u"4"_s);
}

void tst_Discharging::reasonStoredWithReturnDay_data()
{
    QTest::addColumn<int>("down");       // Down presses in the list of reasons
    QTest::addColumn<QString>("typed");  // then typed
    QTest::addColumn<QString>("pasted"); // then pasted by Ctrl+V
    QTest::addColumn<bool>("enter");     // Enter, else a click on OK
    QTest::addColumn<QString>("status");

    const QString today = TodayDayText();
    QTest::newRow("chosen, OK clicked")
        << 2 << QString() << QString() << false << u"Odseljen vr"_s + today;
    QTest::newRow("typed, Enter") << 0 << u"Na godisnjem"_s << QString() << true
                                  << u"Na godisnjem vr"_s + today;
    // The list's items complete nothing: what is typed is stored, at the first Enter.
    QTest::newRow("typed an item in lower case")
        << 0 << u"odseljen"_s << QString() << true << u"odseljen vr"_s + today;
    QTest::newRow("typed the start of an item")
        << 0 << u"Ne"_s << QString() << true << u"Ne vr"_s + today;
    // One line of printable text: a pasted newline, tab or control character is a space.
    QTest::newRow("pasted lines") << 0 << QString() << u"Ne\nzna\t\x01\x7f"_s << true
                                  << u"Ne zna    vr"_s + today;
    // 25 characters: the stored 30 end with the first two of the day text.
    const QString long25 = u"Primalac nije na adresi x"_s;
    QTest::newRow("25 characters")
        << 0 << long25 << QString() << true << (long25 + u" vr"_s + today.left(2));
    QTest::newRow("empty") << 0 << QString() << QString() << false << u" vr"_s + today;
}

void tst_Discharging::reasonStoredWithReturnDay()
{
    QFETCH(int, down);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(bool, enter);
    QFETCH(QString, status);
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 5);
    ListDistrict(u"7"_s);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);

    Click(frmRaz->BitBtn2);
    QVERIFY(frmRazlog->isVisible());
    QCOMPARE(Application->ActiveWindow(), frmRazlog);
    QCOMPARE(Focused(), frmRazlog->ComboBox1);
    QCOMPARE(frmRazlog->ComboBox1->Text(), QString());
    for (int i = 0; i < down; ++i)
        Press(Qt::Key_Down);
    Type(typed);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        Press(Qt::Key_V, Qt::ControlModifier);
    }
    if (enter)
        Press(Qt::Key_Return);
    else
        Click(frmRazlog->BitBtn1);

    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, status, u"Zaduzena"_s, u"Zaduzena"_s}));
    QVERIFY(!frmRazlog->isVisible());
    QCOMPARE(Application->ActiveWindow(), frmRaz);
    QCOMPARE(frmRaz->Edit1->Text(), TodayDayText());
    QCOMPARE(Focused(), frmRaz->Edit2);
    QCOMPARE(Current(), u"4"_s);

    // The next button leaves the district field; the same listing keeps the letter shown.
    Click(frmRaz->BitBtn1);
    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Zaduzena"_s, status, u"Urucena"_s, u"Zaduzena"_s}));
    QCOMPARE(Current(), u"5"_s);
}

void tst_Discharging::returnOnAnotherDayThenUrucenoOnToday()
{
    const QDate today = QDate::currentDate();
    const QDate earlier = today.addDays(-3);
    AddLetters(Reg(), u"7"_s, earlier, 3);
    AddLetters(Reg(), u"7"_s, today, 3);
    ShowDischargeForm();
    Type(u"7+"_s + DayText(earlier) + u"+"_s);
    QCOMPARE(Listed(0).size(), 3);
    Press(Qt::Key_Down);

    Click(frmRaz->BitBtn2);
    Type(u"Otputovao"_s);
    Press(Qt::Key_Return);
    // The day of return is today, not the day listed.
    QCOMPARE(Statuses(Reg(), u"7"_s, earlier),
             (QStringList{u"Zaduzena"_s, u"Otputovao vr"_s + TodayDayText(), u"Zaduzena"_s}));
    QCOMPARE(Current(), u"3"_s);

    // The day field stays on the day listed: the next button marks the letter the list shows as
    // current, and no letter of today.
    QCOMPARE(frmRaz->Edit1->Text(), DayText(earlier));
    QCOMPARE(Focused(), frmRaz->Edit2);
    Click(frmRaz->BitBtn1);
    QCOMPARE(Statuses(Reg(), u"7"_s, today), Charged(3));
    QCOMPARE(Statuses(Reg(), u"7"_s, earlier).at(2), u"Urucena"_s);
    QCOMPARE(Current(), u"3"_s);

    // A look at another window and back keeps that day too, and "Stampa" checks it.
    frmNavigator->Show();
    ShowDischargeForm();
    QCOMPARE(frmRaz->Edit1->Text(), DayText(earlier));
    const auto boxes = AnswerBoxes([] { Click(frmRaz->BitBtn4); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Nisu razduzena sva pisma"_s);
    QCOMPARE(Listed(0).size(), 3);
    QCOMPARE(Current(), u"3"_s);
    QCOMPARE(Statuses(Reg(), u"7"_s, today), Charged(3));

    // With today's list shown again the activation resets the day to today, as ever.
    Click(frmRaz->Edit1);
    frmRaz->Edit1->selectAll();
    Type(TodayDayText() + u"+"_s);
    QCOMPARE(Listed(0).size(), 3);
    frmNavigator->Show();
    ShowDischargeForm();
    QCOMPARE(frmRaz->Edit1->Text(), TodayDayText());
}

void tst_Discharging::onlyRowRemovedMarksNothing()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 1);
    ListDistrict(u"7"_s);
    QCOMPARE(AnswerBoxes([] { Press(Qt::Key_Delete, Qt::ControlModifier); }).size(), 1);
    QCOMPARE(Listed(0), QStringList());

    Click(frmRaz->BitBtn1);
    Click(frmRaz->BitBtn3);
    QCOMPARE(Statuses(Reg(), u"7"_s, today), Charged(1));
    QCOMPARE(Listed(0), QStringList());
}

void tst_Discharging::operatorColumnWidthsStay()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 3);
    ListDistrict(u"7"_s);
    QHeaderView *header = frmRaz->DBGrid1->horizontalHeader();
    QCOMPARE(header->sectionSize(2), 148);

    // The operator drags the right edge of "Broj posiljke" 60 pixels to the right.
    const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QMouseEvent drag(QEvent::MouseMove, QPointF(edge + 60, y),
                     header->viewport()->mapToGlobal(QPointF(edge + 60, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &drag);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
    QCOMPARE(header->sectionSize(2), 208);

    Click(frmRaz->BitBtn1);
    Click(frmRaz->BitBtn2);
    Type(u"Nepoznat"_s);
    Press(Qt::Key_Return);
    QCOMPARE(Statuses(Reg(), u"7"_s, today).at(1), u"Nepoznat vr"_s + TodayDayText());
    QCOMPARE(header->sectionSize(2), 208);
    // A new listing keeps them too.
    Type(u"+"_s + TodayDayText() + u"+"_s);
    QCOMPARE(header->sectionSize(2), 208);
    QCOMPARE(header->sectionSize(1), 39);
}

void tst_Discharging::cancelEscAndCloseBoxStoreNothing()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 2);
    ListDistrict(u"7"_s);
    Click(frmRaz->BitBtn2);
    Type(u"Odseljen"_s);

    Click(frmRazlog->BitBtn2);
    QVERIFY(frmRazlog->isVisible());
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), frmRazlog->ComboBox1);
    Press(Qt::Key_Escape);
    QVERIFY(frmRazlog->isVisible());
    frmRazlog->close(); // the close box
    QVERIFY(!frmRazlog->isVisible());
    QCOMPARE(Statuses(Reg(), u"7"_s, today), Charged(2));
    QCOMPARE(Current(), u"1"_s);

    // Shown again, it offers the last reason.
    Click(frmRaz->BitBtn2);
    QCOMPARE(frmRazlog->ComboBox1->Text(), u"Odseljen"_s);
}

void tst_Discharging::okActsOnTheListAsItIsNow()
{
    const QDate today = QDate::currentDate();
    AddLetters(Reg(), u"7"_s, today, 5);
    ListDistrict(u"7"_s);
    Press(Qt::Key_Down);
    Click(frmRaz->BitBtn2);
    Type(u"Odseljen"_s);
    const QString returned = u"Odseljen vr"_s + TodayDayText();

    // While the dialog is open the operator marks letter 2 in the form; OK then marks letter 3.
    ShowDischargeForm();
    Click(frmRaz->BitBtn1);
    QVERIFY(frmRazlog->isVisible());
    Click(frmRaz->BitBtn2);
    Click(frmRazlog->BitBtn1);
    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Urucena"_s, returned, u"Zaduzena"_s, u"Zaduzena"_s}));

    // With the form closed, OK still marks the current letter of its list.
    Click(frmRaz->BitBtn2);
    frmRaz->close();
    QVERIFY(!frmRaz->isVisible());
    QVERIFY(frmRazlog->isVisible());
    Click(frmRazlog->BitBtn1);
    QCOMPARE(Statuses(Reg(), u"7"_s, today),
             (QStringList{u"Zaduzena"_s, u"Urucena"_s, returned, returned, u"Zaduzena"_s}));
    QVERIFY(!frmRaz->isVisible());
    QCOMPARE(Current(), u"5"_s);
}

QTEST_MAIN(tst_Discharging)
#include "tst_discharging.moc"
