// The road of one district's day through the real windows of one running program: charging,
// the charge print, the charge half of the summary book, the discharge with every outcome, the
// overprint, the discharge half and the search. The register file and the laid-out pages are
// checked at each step. CTest runs it on the register file and again on the server register.
#include "support/MessageBoxes.h"
#include "support/Operator.h"
#include "support/ReportRun.h"
#include "support/RunningProgram.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include "Application.h"
#include "BitBtn.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DayText.h"
#include "Edit.h"
#include "MainMenu.h"
#include "Query.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_Road : public QObject {
    Q_OBJECT

private slots:
    void oneDistrictsDay()
    {
        RunningProgram program;
        TempRegister &reg = program.Register();
        const QString today = TodayDayText();

        // Charging: the district, then four letters from the keypad.
        frmNavigator->Unos1->trigger();
        QCOMPARE(QApplication::focusWidget(), frmIzborUnosa->Edit2);
        Type(u"7+"_s);
        QCOMPARE(Application->ActiveWindow(), frmUnos);
        QCOMPARE(QApplication::focusWidget(), frmUnos->DBEdit1);
        Click(frmUnos->CheckBox1);
        Type(u"1001+11000+PERA PERIC\n"_s);
        Type(u"1002+21000+MIKA\n"_s);
        Click(frmUnos->CheckBox1);
        Click(frmUnos->CheckBox2);
        Type(u"1003+11000+ZIKA\n"_s);
        Click(frmUnos->CheckBox2);
        Click(frmUnos->CheckBox3);
        Type(u"1004+11000+LAZA\n"_s);
        // Plain SQL that reads the same on the register file and on the server register.
        const QString iso = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(reg.Select(u"select RedBr, Vrsta, Reon, Broj, Ars, Ar, R, Status, Datum "
                            u"from dolvek order by ID"_s),
                 (QList<QStringList>{
                     {u"1"_s, u"ARS"_s, u"7"_s, u"1001"_s, u"ARS"_s, {}, {}, u"Zaduzena"_s, iso},
                     {u"2"_s, u"ARS"_s, u"7"_s, u"1002"_s, u"ARS"_s, {}, {}, u"Zaduzena"_s, iso},
                     {u"3"_s, u"AR"_s, u"7"_s, u"1003"_s, {}, u"AR"_s, {}, u"Zaduzena"_s, iso},
                     {u"4"_s, u"R"_s, u"7"_s, u"1004"_s, {}, {}, u"R"_s, u"Zaduzena"_s, iso}}));

        // The charge print from the print dialog: district, "+", Enter.
        frmNavigator->Stampazaduzenja1->trigger();
        QCOMPARE(frmIzborStampa->Edit1->Text(), today);
        Type(u"7+"_s);
        QCOMPARE(QApplication::focusWidget(), frmIzborStampa->BitBtn1);
        PreviewRun book = RunToPreview(
            *frmStampaDostava, [] { QTest::keyClick(frmIzborStampa->BitBtn1, Qt::Key_Return); });
        QVERIFY(book.shown);
        QCOMPARE(book.document.PageCount(), 1);
        QCOMPARE(Texts(book.document, u"QRLabel1"_s), QStringList{u"Dostavna knjiga reona : "_s});
        QCOMPARE(Texts(book.document, u"QRLabel9"_s), QStringList{u"7"_s});
        QCOMPARE(Texts(book.document, u"QRDBText1"_s),
                 (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(Texts(book.document, u"QRDBText3"_s),
                 (QStringList{u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s}));
        // Each row's date rule, under which the signature box of that row stands.
        const QVector<const TPrimitive *> rules = book.document.pages[0].FindAll(u"QRShape1"_s);
        QCOMPARE(rules.size(), 4);

        // The charge half of the summary book.
        PreviewRun charged =
            RunToPreview(*frmKnjigaZadRaz, [] { frmNavigator->Knjigazaduzenja1->trigger(); });
        QCOMPARE(Texts(charged.document, u"QRDBText4"_s), QStringList{u"7"_s});
        QCOMPARE(Texts(charged.document, u"QRDBText1"_s), QStringList{u"4"_s});
        QCOMPARE(Texts(charged.document, u"QRDBText2"_s), QStringList{u"2"_s});
        QCOMPARE(Texts(charged.document, u"QRDBText3"_s), QStringList{u"1"_s});

        // The discharge: every outcome, one letter after the other.
        frmNavigator->Razduzenjedostavljaca1->trigger();
        QCOMPARE(QApplication::focusWidget(), frmRaz->Edit2);
        Type(u"7+"_s);
        QCOMPARE(frmRaz->Query1->RecordCount(), 4);
        // "Stampa" refuses while letters are charged.
        QList<AnsweredBox> boxes = AnswerBoxes([] { Click(frmRaz->BitBtn4); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, u"Nisu razduzena sva pisma"_s);
        Click(frmRaz->BitBtn1); // letter 1 delivered
        Click(frmRaz->BitBtn3); // letter 2 handed over
        Click(frmRaz->BitBtn2); // letter 3 returned
        QCOMPARE(Application->ActiveWindow(), frmRazlog);
        frmRazlog->ComboBox1->setCurrentIndex(1);
        QCOMPARE(frmRazlog->ComboBox1->Text(), u"Odseljen"_s);
        Click(frmRazlog->BitBtn1);
        QCOMPARE(Application->ActiveWindow(), frmRaz);
        QCOMPARE(QApplication::focusWidget(), frmRaz->Edit2);
        Click(frmRaz->BitBtn1); // letter 4, the one shown current
        const QString returned = QString(u"Odseljen vr"_s + today).left(30);
        QCOMPARE(reg.Select(u"select RedBr, Status from dolvek order by ID"_s),
                 (QList<QStringList>{{u"1"_s, u"Urucena"_s},
                                     {u"2"_s, u"Isporuka"_s},
                                     {u"3"_s, returned},
                                     {u"4"_s, u"Urucena"_s}}));

        // The overprint: only the statuses, inside the signature boxes of the charge print.
        PreviewRun overprint = RunToPreview(*frmStampaDostava, [] { Click(frmRaz->BitBtn4); });
        QVERIFY(overprint.shown);
        QCOMPARE(Texts(overprint.document, u"QRDBText7"_s),
                 (QStringList{u"Urucena"_s, u"Isporuka"_s, returned, u"Urucena"_s}));
        QVERIFY(Texts(overprint.document, u"QRDBText3"_s).isEmpty());
        QVERIFY(Texts(overprint.document, u"QRLabel1"_s).isEmpty());
        const QVector<const TPrimitive *> statuses =
            overprint.document.pages[0].FindAll(u"QRDBText7"_s);
        QCOMPARE(statuses.size(), rules.size());
        for (int i = 0; i < statuses.size(); ++i) {
            // The signature box: 141.82 mm into the band, 2.12 mm down, 38.36 x 5.03 mm; the
            // rule lies 6.35 mm down the same band.
            const qreal bandTop = rules[i]->rect.top() - 6.35;
            const QRectF signature(12.7 + 141.82, bandTop + 2.12, 38.36, 5.03);
            QVERIFY2(signature.adjusted(-0.01, -0.01, 0.01, 0.01).contains(statuses[i]->rect),
                     qPrintable(statuses[i]->text));
        }

        // The discharge half lines up with the charge half.
        PreviewRun discharged =
            RunToPreview(*frmKnjigaZadRaz, [] { frmNavigator->Knjigarazduzenja1->trigger(); });
        QCOMPARE(Texts(discharged.document, u"QRDBText5"_s), QStringList{u"4"_s});
        QCOMPARE(Texts(discharged.document, u"QRDBText6"_s), QStringList{u"2"_s});
        QCOMPARE(Texts(discharged.document, u"QRDBText7"_s), QStringList{u"1"_s});
        QCOMPARE(discharged.document.pages[0].FindAll(u"QRDBText5"_s)[0]->rect.top(),
                 charged.document.pages[0].FindAll(u"QRDBText1"_s)[0]->rect.top());

        // The search finds the returned letter with its status.
        frmNavigator->Pretraga1->trigger();
        Type(u"1003"_s);
        Click(frmPretraga->BitBtn1);
        QCOMPARE(frmPretraga->Query1->RecordCount(), 1);
        QCOMPARE(frmPretraga->Query1->FieldByName(u"Status"_s)->AsString(), returned);
        QCOMPARE(frmPretraga->Query1->FieldByName(u"Datum"_s)->AsString(), today);
    }
};

QTEST_MAIN(tst_Road)
#include "tst_road.moc"
