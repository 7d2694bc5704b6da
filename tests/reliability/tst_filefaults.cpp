// Faults of the register file while the program runs: read-only, locked by another process, a
// full disk, its folder gone. Through the windows, each fault shows a clear error in the error
// box, loses nothing that was stored, keeps what the operator typed pending, and once the fault
// is gone the same keys store it.
#include "FileFaults.h"
#include "Roads.h"
#include "support/Operator.h"

#include "support/MessageBoxes.h"
#include "support/RunningProgram.h"

#include "BitBtn.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DayText.h"
#include "Edit.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit8.h"

#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(FaultKind)

namespace {

const QString AllColumns = u"select ID, RedBr, Datum, Vrsta, Reon, Broj, Pbroj, Primalac, Status, "
                           "Potpis, Napomena, Ars, Ar, R from dolvek order by ID"_s;

// The one error box an action showed; says what it got otherwise.
QString ErrorOf(const QList<AnsweredBox> &boxes)
{
    if (boxes.size() != 1)
        return u"%1 boxes: %2"_s.arg(boxes.size()).arg([&] {
            QStringList texts;
            for (const AnsweredBox &box : boxes)
                texts << box.text;
            return texts.join(u" | "_s);
        }());
    if (boxes[0].icon != QMessageBox::Critical)
        return u"not an error box: "_s + boxes[0].text;
    return boxes[0].text;
}

} // namespace

class tst_FileFaults : public QObject {
    Q_OBJECT

private slots:
    void faultWhileWorking_data();
    void faultWhileWorking();
};

void tst_FileFaults::faultWhileWorking_data()
{
    QTest::addColumn<FaultKind>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("read-only: immutable attribute")
        << FaultKind::Immutable << u"The register Dolvek.DB is read-only"_s;
    QTest::newRow("read-only: no write bits, opened anew")
        << FaultKind::ModeReadOnly << u"The register Dolvek.DB is read-only"_s;
    QTest::newRow("locked by another process")
        << FaultKind::Locked << u"The register Dolvek.DB is locked by another program"_s;
    QTest::newRow("disk full: file-size limit")
        << FaultKind::FileSizeLimit << u"The disk holding the register is full"_s;
    QTest::newRow("disk full: small file system")
        << FaultKind::SmallDiskFull << u"The disk holding the register is full"_s;
    QTest::newRow("folder gone") << FaultKind::FolderGone
                                 << u"The register Dolvek.DB cannot be reached"_s;
}

void tst_FileFaults::faultWhileWorking()
{
    QFETCH(FaultKind, kind);
    QFETCH(QString, words);
    std::unique_ptr<FileFault> fault = MakeFault(kind);
    if (const QString why = fault->Prepare(); !why.isEmpty())
        QSKIP(qPrintable(why));
    auto program = std::make_unique<RunningProgram>();
    TempRegister &reg = program->Register();
    const QString today = QDate::currentDate().toString(Qt::ISODate);

    // Stored before the fault: a charged letter of district 7 and three of district 8, one of
    // them already discharged, listed in the discharge form.
    StartCharging(u"7"_s);
    Type(u"111+11000+PRVI\r"_s);
    QCOMPARE(reg.Select(u"select count(*) from dolvek"_s).value(0).value(0), u"1"_s);
    for (const QString &n : {u"1"_s, u"2"_s, u"3"_s})
        reg.Exec(u"insert into dolvek (RedBr, Datum, Vrsta, Reon, Broj, Pbroj, Primalac, R) "
                 "values ('%1', '%2', 'R', '8', '80%1', '11000', 'PRIMALAC', 'R')"_s.arg(n, today));
    reg.Exec(u"update dolvek set Status = 'Isporuka' where Reon = '8' and RedBr = '3'"_s);
    OpenDischargeForm();
    Type(u"8++"_s);
    QCOMPARE(frmRaz->DBGrid1->model()->rowCount(), 3);
    const QList<QStringList> before = reg.Select(AllColumns);

    // The second letter of district 7 is typed; the fault comes before "Unesi".
    StartCharging(u"7"_s);
    Type(u"222+21000+DRUGI"_s);
    fault->Apply(reg.Folder());
    // Lifted also when a check below fails, so the rows after it start sound.
    auto lift = qScopeGuard([&] { fault->Remove(); });

    const QString stored = ErrorOf(AnswerBoxes([] { Press(Qt::Key_Enter, Qt::KeypadModifier); }));
    QVERIFY2(stored.startsWith(words), qPrintable(stored));
    QCOMPARE(frmUnos->DBEdit1->Text(), u"222"_s);
    QCOMPARE(frmUnos->DBEdit2->Text(), u"21000"_s);
    QCOMPARE(frmUnos->DBEdit3->Text(), u"DRUGI"_s);
    if (fault->FileReadable())
        QCOMPARE(reg.Select(AllColumns), before);

    // "Uruceno" on the first letter of district 8.
    frmRaz->Show();
    const QString status = ErrorOf(AnswerBoxes([] { Click(frmRaz->BitBtn1); }));
    QVERIFY2(status.startsWith(words), qPrintable(status));
    if (fault->FileReadable())
        QCOMPARE(reg.Select(AllColumns), before);

    // Searching only reads: refused only while no one may read the file.
    OpenSearch();
    Type(u"802"_s);
    const QList<AnsweredBox> search = AnswerBoxes([] { Click(frmPretraga->BitBtn1); });
    if (fault->ReadsRefused()) {
        QVERIFY2(ErrorOf(search).startsWith(words), qPrintable(ErrorOf(search)));
        QCOMPARE(frmPretraga->DBGrid1->model()->rowCount(), 0);
    } else {
        QCOMPARE(search.size(), 0);
        QCOMPARE(frmPretraga->DBGrid1->model()->rowCount(), 1);
    }

    // The fault is gone: the same keys store what was kept pending.
    lift.dismiss();
    fault->Remove();
    frmUnos->Show();
    QCOMPARE(frmUnos->DBEdit3->Text(), u"DRUGI"_s);
    QCOMPARE(AnswerBoxes([] { Press(Qt::Key_Enter, Qt::KeypadModifier); }).size(), 0);
    frmRaz->Show();
    QCOMPARE(AnswerBoxes([] { Click(frmRaz->BitBtn1); }).size(), 0);

    // Nothing stored was lost or changed; the two new values are there, and the file is sound.
    QList<QStringList> expected = before;
    for (QStringList &row : expected) {
        if (row[4] == u"8"_s && row[1] == u"1"_s)
            row[8] = u"Urucena"_s;
    }
    QList<QStringList> after = reg.Select(AllColumns);
    QCOMPARE(after.size(), before.size() + 1);
    const QStringList added = after.takeLast();
    QCOMPARE(after, expected);
    QCOMPARE(added.mid(1, 8), (QStringList{u"2"_s, today, u"R"_s, u"7"_s, u"222"_s, u"21000"_s,
                                           u"DRUGI"_s, u"Zaduzena"_s}));
    QCOMPARE(reg.Select(u"PRAGMA integrity_check"_s).value(0).value(0), u"ok"_s);
    program.reset();
}

QTEST_MAIN(tst_FileFaults)
#include "tst_filefaults.moc"
