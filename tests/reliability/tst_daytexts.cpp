// Day texts that are no date, or half a date, in the fields that take them: the discharge
// form's and the print dialog's day fields, typed; the charge dialog's, whose key filter lets
// only digits through and which the program fills. Each gives an error that names the text, and
// no statement runs on the wrong day: nothing is listed, printed or stored.
#include "Roads.h"
#include "support/Operator.h"

#include "support/MessageBoxes.h"
#include "support/ReportRun.h"
#include "support/RunningProgram.h"

#include "BitBtn.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DayText.h"
#include "Edit.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Selects the field's text and types the day over it.
void TypeDay(TEdit *field, const QString &day)
{
    field->SetFocus();
    Press(Qt::Key_Delete);
    Type(day);
}

void CheckNamed(const QList<AnsweredBox> &boxes, const QString &shown)
{
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].text, u"'%1' is not a valid date."_s.arg(shown));
}

} // namespace

class tst_DayTexts : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_program = std::make_unique<RunningProgram>();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        m_program->Register().Exec(
            u"insert into dolvek (RedBr, Datum, Vrsta, Reon, Broj, Pbroj, Primalac, R) "
            "values ('1', '%1', 'R', '7', '1', '11000', 'PRIMALAC', 'R')"_s.arg(today));
    }
    void cleanup() { m_program.reset(); }

    void wrongDay_data();
    void dischargeForm();
    void dischargeForm_data() { wrongDay_data(); }
    void printDialog();
    void printDialog_data() { wrongDay_data(); }
    void chargeDialog();
    void chargeDialog_data() { wrongDay_data(); }

private:
    std::unique_ptr<RunningProgram> m_program;
};

void tst_DayTexts::wrongDay_data()
{
    QTest::addColumn<QString>("day");
    const QString today = TodayDayText();
    QTest::newRow("empty") << QString();
    QTest::newRow("a word") << u"JUCE"_s;
    QTest::newRow("first half of today") << today.left(today.size() / 2);
    QTest::newRow("today without its last character") << today.chopped(1);
    QTest::newRow("today and one more digit") << today + u"1"_s;
    QTest::newRow("day 32") << DayText(QDate(2026, 1, 31)).replace(u"31"_s, u"32"_s);
    QTest::newRow("29 February of a common year")
        << DayText(QDate(2025, 2, 28)).replace(u"28"_s, u"29"_s);
    QTest::newRow("digits only") << u"010226"_s;
    QTest::newRow("a statement") << u"1.1.26.'; DELETE FROM DOLVEK; --"_s;
    QTest::newRow("Cyrillic month") << u"12.МАЈ.26."_s;
}

void tst_DayTexts::dischargeForm()
{
    QFETCH(QString, day);
    OpenDischargeForm();
    Type(u"7+"_s);
    QCOMPARE(frmRaz->DBGrid1->model()->rowCount(), 1);
    TypeDay(frmRaz->Edit1, day);
    const QList<AnsweredBox> boxes = AnswerBoxes([] { Type(u"+"_s); });
    CheckNamed(boxes, day);
    QCOMPARE(frmRaz->DBGrid1->model()->rowCount(), 0);
    // A status button on the wrong day marks nothing.
    QCOMPARE(AnswerBoxes([] { Click(frmRaz->BitBtn1); }).size(), 0);
    QCOMPARE(m_program->Register().Select(u"select Status from dolvek"_s).value(0).value(0),
             u"Zaduzena"_s);
    // "Stampa" runs its check on the day and refuses it the same way, printing nothing.
    bool printed = true;
    QList<AnsweredBox> stampa;
    printed = RunToPreview(*frmStampaDostava, [&] {
                  stampa = AnswerBoxes([] { Click(frmRaz->BitBtn4); });
              }).shown;
    QVERIFY(!printed);
    CheckNamed(stampa, day);
}

void tst_DayTexts::printDialog()
{
    QFETCH(QString, day);
    OpenPrintDialog();
    Type(u"7"_s);
    TypeDay(frmIzborStampa->Edit1, day);
    QList<AnsweredBox> boxes;
    QVERIFY(!RunToPreview(*frmStampaDostava, [&] {
                 boxes = AnswerBoxes([] { Click(frmIzborStampa->BitBtn1); });
             }).shown);
    CheckNamed(boxes, day);
}

// The operator can type only digits into the charge dialog's day field, and each return to the
// dialog sets it back to today; a wrong day there can only come from the program itself.
void tst_DayTexts::chargeDialog()
{
    QFETCH(QString, day);
    StartCharging(u"7"_s);
    Type(u"2+3+PRIMALAC"_s);
    frmIzborUnosa->Edit1->SetText(day);
    CheckNamed(AnswerBoxes([] { Press(Qt::Key_Enter, Qt::KeypadModifier); }), day);
    QCOMPARE(m_program->Register().Select(u"select count(*) from dolvek"_s).value(0).value(0),
             u"1"_s);
    QCOMPARE(frmUnos->DBEdit3->Text(), u"PRIMALAC"_s);

    // Typed, only the digits get there.
    OpenChargeDialog();
    frmIzborUnosa->Edit1->SetFocus();
    Type(u"JUCE./-"_s);
    QCOMPARE(frmIzborUnosa->Edit1->Text(), TodayDayText());
}

QTEST_MAIN(tst_DayTexts)
#include "tst_daytexts.moc"
