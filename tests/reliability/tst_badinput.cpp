// Bad input in every field of every window: quotes, semicolons, SQL words, non-Latin letters,
// characters beyond the basic plane, 1,000 characters, control characters (pasted, as no key
// types them), nothing at all. No text changes what a statement does and nothing crashes; what
// a field's key filter lets through is stored exactly as typed, cut to 30 characters.
#include "Roads.h"
#include "support/Operator.h"

#include "support/MessageBoxes.h"
#include "support/ReportRun.h"
#include "support/RunningProgram.h"

#include "BitBtn.h"
#include "ComboBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DayText.h"
#include "Edit.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The first 30 characters, a character beyond the basic plane counting as one.
QString Cut(const QString &text)
{
    const QList<uint> points = text.toUcs4().mid(0, 30);
    QString cut;
    for (const uint point : points)
        cut += QString::fromUcs4(reinterpret_cast<const char32_t *>(&point), 1);
    return cut;
}

// What a digits-only field keeps of a text.
QString Digits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString Long()
{
    QString text;
    for (int i = 0; i < 250; ++i)
        text += u"Ab1'"_s;
    return text;
}

} // namespace

class tst_BadInput : public QObject {
    Q_OBJECT

private slots:
    void init() { m_program = std::make_unique<RunningProgram>(); }
    void cleanup() { m_program.reset(); }

    void everyField_data();
    void everyField();
    void pastedControlCharacters();
    void emptyFields();

private:
    std::unique_ptr<RunningProgram> m_program;
};

void tst_BadInput::everyField_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << u"O'BRIEN \"X\" ''"_s;
    QTest::newRow("semicolon and statement") << u"1'; delete from dolvek; --"_s;
    QTest::newRow("SQL words") << u"' or 1=1 union select * from dolvek where ''='"_s;
    QTest::newRow("parameter and comment") << u":OLD_ID ?1 /* x */ \"Zaduzena\""_s;
    QTest::newRow("Cyrillic") << u"Ђорђе Шћепановић 12"_s;
    QTest::newRow("Latin with diacritics") << u"Žućko Đurić ß 3"_s;
    QTest::newRow("beyond the basic plane") << u"😀 𝔸 4"_s;
    QTest::newRow("1000 characters") << Long();
}

// One road through every field with the same text: the district of the charge dialog, the three
// fields of the entry form, the district of the discharge form, the return reason, the search
// field and the district of the print dialog.
void tst_BadInput::everyField()
{
    QFETCH(QString, text);
    TempRegister &reg = m_program->Register();
    // District fields take no more than the 30 characters a stored district has.
    const QString district = Cut(Digits(u"5"_s + text));

    StartCharging(u"5"_s + text);
    QCOMPARE(frmIzborUnosa->Edit2->Text(), district);
    Type(u"12"_s + text + u"+"_s);
    Type(text + u"34+"_s);
    Type(text);
    QCOMPARE(AnswerBoxes([] { Press(Qt::Key_Enter, Qt::KeypadModifier); }).size(), 0);

    const QList<QStringList> rows =
        reg.Select(u"select Reon, Broj, Pbroj, Primalac, RedBr, Status from dolvek"_s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0],
             (QStringList{Cut(district), Cut(Digits(u"12"_s + text)), Cut(Digits(text + u"34"_s)),
                          Cut(text.toUpper()), u"1"_s, u"Zaduzena"_s}));

    // The discharge form lists the district as stored; the reason is stored as typed.
    OpenDischargeForm();
    Type(Cut(district) + u"++"_s);
    QCOMPARE(frmRaz->DBGrid1->model()->rowCount(), 1);
    Click(frmRaz->BitBtn2);
    frmRazlog->ComboBox1->SetFocus();
    Type(text);
    QCOMPARE(AnswerBoxes([] { Click(frmRazlog->BitBtn1); }).size(), 0);
    QCOMPARE(reg.Select(u"select Status from dolvek"_s).value(0).value(0),
             Cut(text + u" vr"_s + TodayDayText()));

    // The search finds the letter by the number as stored.
    OpenSearch();
    Type(Cut(Digits(u"12"_s + text)));
    QCOMPARE(AnswerBoxes([] { Click(frmPretraga->BitBtn1); }).size(), 0);
    QCOMPARE(frmPretraga->DBGrid1->model()->rowCount(), 1);
    // The whole text in the search field: only its digits get there, and nothing breaks.
    frmNavigator->Show();
    OpenSearch();
    Type(text);
    QCOMPARE(frmPretraga->Edit1->Text(), Digits(text));
    QCOMPARE(AnswerBoxes([] { Click(frmPretraga->BitBtn1); }).size(), 0);

    // The print dialog's district field keeps the digits; the book opens without an error.
    OpenPrintDialog();
    Type(u"5"_s + text);
    QCOMPARE(frmIzborStampa->Edit2->Text(), district);
    QList<AnsweredBox> boxes;
    QVERIFY(RunToPreview(*frmStampaDostava, [&] {
                boxes = AnswerBoxes([] { Click(frmIzborStampa->BitBtn1); });
            }).shown);
    QCOMPARE(boxes.size(), 0);

    // Nothing else happened to the register.
    QCOMPARE(reg.Select(u"select count(*) from dolvek"_s).value(0).value(0), u"1"_s);
    QCOMPARE(reg.Select(u"PRAGMA integrity_check"_s).value(0).value(0), u"ok"_s);
}

// No key types a control character; pasted, each becomes a space, so a stored text is one line
// of printable text (in upper case where the field shows upper case).
void tst_BadInput::pastedControlCharacters()
{
    TempRegister &reg = m_program->Register();
    const QString pasted = u"a\tb\x01"
                           "c\x7f"
                           "d\x1b"
                           "e; drop table dolvek"_s;
    StartCharging(u"6"_s);
    Type(u"1+2+"_s);
    Paste(pasted);
    QCOMPARE(AnswerBoxes([] { Press(Qt::Key_Enter, Qt::KeypadModifier); }).size(), 0);
    QCOMPARE(reg.Select(u"select Primalac from dolvek"_s).value(0).value(0),
             u"A B C D E; DROP TABLE DOLVEK"_s);
}

// Empty fields: the entry form refuses the letter; the other windows run their statements on
// the empty text and show nothing.
void tst_BadInput::emptyFields()
{
    TempRegister &reg = m_program->Register();
    StartCharging(QString());
    const QList<AnsweredBox> boxes = AnswerBoxes([] { Press(Qt::Key_Enter, Qt::KeypadModifier); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"MORATE POPUNITI SVA POLJA!!!"_s);
    QCOMPARE(reg.Select(u"select count(*) from dolvek"_s).value(0).value(0), u"0"_s);

    OpenDischargeForm();
    QCOMPARE(AnswerBoxes([] { Type(u"+"_s); }).size(), 0);
    QCOMPARE(frmRaz->DBGrid1->model()->rowCount(), 0);
    QCOMPARE(AnswerBoxes([] { Click(frmRaz->BitBtn1); }).size(), 0);
    OpenSearch();
    QCOMPARE(AnswerBoxes([] { Click(frmPretraga->BitBtn1); }).size(), 0);
    QCOMPARE(frmPretraga->DBGrid1->model()->rowCount(), 0);
    OpenPrintDialog();
    QVERIFY(RunToPreview(*frmStampaDostava, [] {
                QCOMPARE(AnswerBoxes([] { Click(frmIzborStampa->BitBtn1); }).size(), 0);
            }).shown);
    QCOMPARE(reg.Select(u"select count(*) from dolvek"_s).value(0).value(0), u"0"_s);
}

QTEST_MAIN(tst_BadInput)
#include "tst_badinput.moc"
