// Charging as the operator does it: the charge selection dialog and the letter entry form of the
// running program, driven through their controls, with the stored letters read back from the
// register file itself.
#include "support/MessageBoxes.h"
#include "support/Operator.h"
#include "support/RegisterLock.h"
#include "support/RunningProgram.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include "ActiveWindow.h"
#include "Application.h"
#include "BitBtn.h"
#include "CheckBox.h"
#include "DBEdit.h"
#include "DataSet.h"
#include "Database.h"
#include "DayText.h"
#include "Dialogs.h"
#include "Edit.h"
#include "MainMenu.h"
#include "Table.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString KindMessage = u"MORATE OBELEZITI KOJA JE VRSTA POSILJKE U PITANJU!!!"_s;
const QString FieldsMessage = u"MORATE POPUNITI SVA POLJA!!!"_s;
// How a NULL reads in the rows below, unlike any stored text.
const QString Null = u"<null>"_s;

QString RegisterPath()
{
    return QDir::current().absoluteFilePath(u"Dolvek.DB"_s);
}

// The register of the program the current test runs.
const TempRegister *Register = nullptr;

// Rows of a plain statement on the register file, each value as text.
QList<QStringList> Sql(const QString &statement)
{
    QList<QStringList> rows = Register->Select(statement);
    for (QStringList &row : rows) {
        for (QString &value : row) {
            if (value.isNull())
                value = Null;
        }
    }
    return rows;
}

// The stored letters in the order they were stored, as far as charging writes them.
QList<QStringList> Letters()
{
    return Sql(u"select Vrsta, Ars, Ar, R, Reon, RedBr, Status, Datum, Broj, Pbroj, Primalac "
               "from dolvek order by ID"_s);
}

int LetterCount()
{
    return Sql(u"select count(*) from dolvek"_s).value(0).value(0).toInt();
}

// The day that the dialog shows, as the file keeps it.
QString DayIso()
{
    return ParseDayText(frmIzborUnosa->Edit1->Text()).toString(Qt::ISODate);
}

// A letter as it must be stored: the kind in Vrsta and in its own marker column only.
QStringList Letter(const QString &kind, const QString &district, const QString &redBr,
                   const QString &broj, const QString &pbroj, const QString &primalac)
{
    return {kind,
            kind == u"ARS"_s ? kind : Null,
            kind == u"AR"_s ? kind : Null,
            kind == u"R"_s ? kind : Null,
            district,
            redBr,
            u"Zaduzena"_s,
            DayIso(),
            broj,
            pbroj,
            primalac};
}

// Keys that may open message boxes; returns the boxes' texts in order.
QStringList KeysWithBoxes(const QString &keys)
{
    QStringList texts;
    for (const AnsweredBox &box : AnswerBoxes([&] { TypeOnKeypad(keys); }))
        texts << box.text;
    return texts;
}

// The operator clicks into another window: the window system activates it.
void SwitchTo(QWidget *window)
{
    window->raise();
    SetActiveWindowNow(window);
    QCoreApplication::processEvents();
}

// Menu "Zaduzenje", "Unos", the district and "+": the entry form takes over.
void OpenEntry(const QString &district)
{
    frmNavigator->Unos1->trigger();
    QCOMPARE(Application->ActiveWindow(), frmIzborUnosa);
    QCOMPARE(Focused(), frmIzborUnosa->Edit2);
    TypeOnKeypad(district + u'+');
    QCOMPARE(frmIzborUnosa->Edit2->Text(), district);
    QCOMPARE(Application->ActiveWindow(), frmUnos);
    QCOMPARE(Focused(), frmUnos->DBEdit1);
}

QStringList FieldTexts()
{
    return {frmUnos->DBEdit1->Text(), frmUnos->DBEdit2->Text(), frmUnos->DBEdit3->Text()};
}

// Makes one statement of the program's own connection fail, chosen by the start of its text,
// the first time it runs while this lives: a statement before the commit is interrupted as it
// starts; "COMMIT" meets a reader of a second connection that keeps it from completing; "after
// COMMIT" lets the commit complete and then holds the register locked against everything, as
// another program would just then.
class FailAt {
public:
    explicit FailAt(const QByteArray &statement)
        : m_statement(statement)
        , m_db(TDatabase::Default().Handle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &FailAt::Traced, this);
    }
    ~FailAt()
    {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        Release();
    }
    FailAt(const FailAt &) = delete;
    FailAt &operator=(const FailAt &) = delete;
    bool Struck() const { return m_struck; }
    void Release() { m_locker.reset(); }

private:
    static int Traced(unsigned event, void *context, void *statement, void *x)
    {
        auto *self = static_cast<FailAt *>(context);
        if (self->m_struck)
            return 0;
        const bool after = self->m_statement.startsWith("after ");
        if (event == SQLITE_TRACE_STMT && !after) {
            const QByteArray sql(static_cast<const char *>(x));
            if (!sql.startsWith(self->m_statement))
                return 0;
            self->m_struck = true;
            if (self->m_statement == "COMMIT")
                self->Lock("BEGIN; SELECT count(*) FROM dolvek");
            else
                sqlite3_interrupt(self->m_db);
        } else if (event == SQLITE_TRACE_PROFILE && after) {
            const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
            if (!sql || !QByteArray(sql).startsWith(self->m_statement.mid(6)))
                return 0;
            self->m_struck = true;
            self->Lock("BEGIN EXCLUSIVE");
        }
        return 0;
    }
    void Lock(const char *begin)
    {
        m_locker = std::make_unique<RegisterLock>(RegisterPath(), begin);
        QVERIFY(m_locker->Held());
    }

    QByteArray m_statement;
    sqlite3 *m_db;
    std::unique_ptr<RegisterLock> m_locker;
    bool m_struck = false;
};

} // namespace

class tst_Charging : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_program = std::make_unique<RunningProgram>();
        Register = &m_program->Register();
    }
    void cleanup()
    {
        Register = nullptr;
        m_program.reset();
    }

    // The whole road from the keypad: district, then per letter number, post office, recipient,
    // Enter. Each letter gets the next running number; the tenth is "10".
    void keypadFlowStoresLetters()
    {
        OpenEntry(u"12"_s);
        QCOMPARE(frmIzborUnosa->Edit1->Text(), TodayDayText());
        Tick(frmUnos->CheckBox1);
        QCOMPARE(Focused(), frmUnos->DBEdit1);

        QList<QStringList> expected;
        for (int i = 1; i <= 10; ++i) {
            const QString broj = QString::number(4000 + i);
            const QString recipient = u"Petar Petrovic %1"_s.arg(i);
            // Enter in the recipient field, or "+" to "Unesi" and Enter there.
            const QString end = i % 2 ? u"\r"_s : u"+\r"_s;
            QCOMPARE(KeysWithBoxes(broj + u"+11000+"_s + recipient + end), QStringList());
            QCOMPARE(Focused(), frmUnos->DBEdit1);
            QCOMPARE(FieldTexts(), QStringList({QString(), QString(), QString()}));
            QVERIFY(frmUnos->CheckBox1->Checked());
            expected << Letter(u"ARS"_s, u"12"_s, QString::number(i), broj, u"11000"_s,
                               recipient.toUpper());
        }
        QCOMPARE(Letters(), expected);
    }

    // Each district and day counts on its own; changing the district in the dialog between two
    // letters gives the next letter the new district and its next number.
    void runningNumbersPerDistrictAndDay()
    {
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Another day of the same district, another district whose text differs only by a zero,
        // and a row without running number: none of them is counted.
        Register->Exec(
            u"insert into dolvek (RedBr, Datum, Vrsta, Reon, R) values "
            "('1', '%1', 'R', '5', 'R'), ('2', '%1', 'R', '5', 'R'), "
            "('1', '%2', 'R', '05', 'R'), (NULL, '%2', 'R', '5', 'R')"_s.arg(yesterday, today));
        const int before = LetterCount();

        OpenEntry(u"5"_s);
        Tick(frmUnos->CheckBox2);
        QCOMPARE(KeysWithBoxes(u"1+2+A\r"_s), QStringList());
        QCOMPARE(KeysWithBoxes(u"3+4+B\r"_s), QStringList());

        OpenEntry(u"7"_s);
        // Another kind for the letters of district 7.
        Tick(frmUnos->CheckBox2);
        Tick(frmUnos->CheckBox3);
        QCOMPARE(KeysWithBoxes(u"5+6+C\r"_s), QStringList());

        OpenEntry(u"5"_s);
        QCOMPARE(KeysWithBoxes(u"7+8+D\r"_s), QStringList());

        const QList<QStringList> stored = Letters().mid(before);
        QCOMPARE(stored, (QList<QStringList>{
                             Letter(u"AR"_s, u"5"_s, u"1"_s, u"1"_s, u"2"_s, u"A"_s),
                             Letter(u"AR"_s, u"5"_s, u"2"_s, u"3"_s, u"4"_s, u"B"_s),
                             Letter(u"R"_s, u"7"_s, u"1"_s, u"5"_s, u"6"_s, u"C"_s),
                             Letter(u"R"_s, u"5"_s, u"3"_s, u"7"_s, u"8"_s, u"D"_s),
                         }));
    }

    // A district longer than a stored district can be is not typed past its 30 digits, and the
    // empty district is kept as NULL; either way its letters count on from each other.
    void districtCountsOn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString digits = u"12345678901234567890123456789012345"_s;
        QTest::newRow("longer than stored") << digits << digits.left(30);
        QTest::newRow("empty") << QString() << Null;
    }
    void districtCountsOn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frmNavigator->Unos1->trigger();
        TypeOnKeypad(typed + u'+');
        QCOMPARE(frmIzborUnosa->Edit2->Text(), stored == Null ? QString() : stored);
        QCOMPARE(Application->ActiveWindow(), frmUnos);
        Tick(frmUnos->CheckBox3);
        QCOMPARE(KeysWithBoxes(u"1+2+A\r"_s), QStringList());
        QCOMPARE(KeysWithBoxes(u"3+4+B\r"_s), QStringList());
        QCOMPARE(KeysWithBoxes(u"5+6+C\r"_s), QStringList());
        QCOMPARE(Letters(), (QList<QStringList>{
                                Letter(u"R"_s, stored, u"1"_s, u"1"_s, u"2"_s, u"A"_s),
                                Letter(u"R"_s, stored, u"2"_s, u"3"_s, u"4"_s, u"B"_s),
                                Letter(u"R"_s, stored, u"3"_s, u"5"_s, u"6"_s, u"C"_s),
                            }));
    }

    // A letter is stored on the day its number was counted for: the day the dialog shows, also
    // when midnight has passed since it was opened.
    void letterCarriesTheDayCounted()
    {
        const QDate yesterday = QDate::currentDate().addDays(-1);
        Register->Exec(
            u"insert into dolvek (RedBr, Datum, Vrsta, Reon, R) values ('1', '%1', 'R', '5', 'R')"_s
                .arg(yesterday.toString(Qt::ISODate)));
        OpenEntry(u"5"_s);
        frmIzborUnosa->Edit1->SetText(DayText(yesterday));
        Tick(frmUnos->CheckBox3);
        QCOMPARE(KeysWithBoxes(u"1+2+NOC\r"_s), QStringList());
        QCOMPARE(Letters().value(1), Letter(u"R"_s, u"5"_s, u"2"_s, u"1"_s, u"2"_s, u"NOC"_s));
        QCOMPARE(Letters().value(1).value(7), yesterday.toString(Qt::ISODate));
    }

    // The kind check warns and goes on; the field check warns and ends "Unesi". Enter is pressed
    // in the recipient field each time.
    void checksBeforeStoring_data()
    {
        QTest::addColumn<int>("kind"); // the box to tick, 0 for none
        QTest::addColumn<QString>("broj");
        QTest::addColumn<QString>("pbroj");
        QTest::addColumn<QString>("primalac");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("stored");

        QTest::newRow("no kind") << 0 << u"1"_s << u"2"_s << u"X"_s << QStringList{KindMessage}
                                 << false;
        QTest::newRow("no kind, post office empty")
            << 0 << u"1"_s << QString() << u"X"_s << QStringList{KindMessage, FieldsMessage}
            << false;
        QTest::newRow("letter number empty")
            << 1 << QString() << u"2"_s << u"X"_s << QStringList{FieldsMessage} << false;
        QTest::newRow("recipient empty")
            << 3 << u"1"_s << u"2"_s << QString() << QStringList{FieldsMessage} << false;
        QTest::newRow("recipient of spaces")
            << 2 << u"1"_s << u"2"_s << u"   "_s << QStringList() << true;
    }
    void checksBeforeStoring()
    {
        QFETCH(int, kind);
        QFETCH(QString, broj);
        QFETCH(QString, pbroj);
        QFETCH(QString, primalac);
        QFETCH(QStringList, messages);
        QFETCH(bool, stored);

        OpenEntry(u"3"_s);
        const QList<TCheckBox *> boxes{frmUnos->CheckBox1, frmUnos->CheckBox2, frmUnos->CheckBox3};
        if (kind > 0)
            Tick(boxes[kind - 1]);
        TypeOnKeypad(broj + u'+' + pbroj + u'+' + primalac);
        QCOMPARE(Focused(), frmUnos->DBEdit3);

        const QList<AnsweredBox> shown = AnswerBoxes([] { TypeOnKeypad(u"\r"_s); });
        QStringList texts;
        for (const AnsweredBox &box : shown) {
            texts << box.text;
            QCOMPARE(box.title, ApplicationTitle());
        }
        QCOMPARE(texts, messages);

        if (stored) {
            QCOMPARE(Letters(),
                     QList<QStringList>{Letter(u"AR"_s, u"3"_s, u"1"_s, broj, pbroj, primalac)});
            QCOMPARE(FieldTexts(), QStringList({QString(), QString(), QString()}));
            QCOMPARE(Focused(), frmUnos->DBEdit1);
            return;
        }
        QCOMPARE(LetterCount(), 0);
        QCOMPARE(FieldTexts(), QStringList({broj, pbroj, primalac}));
        // Only a letter that passed the field check has its focus moved.
        QCOMPARE(Focused(), messages.contains(FieldsMessage)
                                ? static_cast<QWidget *>(frmUnos->DBEdit3)
                                : frmUnos->DBEdit1);
    }

    // The letter refused for want of a kind stays typed; ticking one and "Unesi" stores it.
    void kindTickedAfterTheWarning()
    {
        OpenEntry(u"8"_s);
        QCOMPARE(KeysWithBoxes(u"123+456+ANA\r"_s), QStringList{KindMessage});
        QCOMPARE(LetterCount(), 0);
        Tick(frmUnos->CheckBox1);
        QCOMPARE(Focused(), frmUnos->DBEdit1);
        QCOMPARE(KeysWithBoxes(u"\r"_s), QStringList());
        QCOMPARE(Letters(), QList<QStringList>{
                                Letter(u"ARS"_s, u"8"_s, u"1"_s, u"123"_s, u"456"_s, u"ANA"_s)});
    }

    // "+" is never typed; the number fields take digits only, the recipient everything in upper
    // case; Delete and Home edit as usual.
    void entryKeys_data()
    {
        QTest::addColumn<int>("field"); // 1..3
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus"); // object name of the control focused afterwards

        QTest::newRow("number: digits only") << 1 << u"1a-/.,2 \b3"_s << u"123"_s << u"DBEdit1"_s;
        QTest::newRow("number: plus moves on") << 1 << u"12+"_s << u"12"_s << u"DBEdit2"_s;
        QTest::newRow("number: delete and home")
            << 1 << u"123\x02\x7f"_s << u"23"_s << u"DBEdit1"_s;
        QTest::newRow("post office: digits only") << 2 << u"9x8\b"_s << u"98"_s << u"DBEdit2"_s;
        QTest::newRow("post office: plus moves on") << 2 << u"7+"_s << u"7"_s << u"DBEdit3"_s;
        QTest::newRow("recipient: all typed") << 3 << u"ab1-c\b"_s << u"AB1-"_s << u"DBEdit3"_s;
        QTest::newRow("recipient: plus to Unesi") << 3 << u"ab+"_s << u"AB"_s << u"BitBtn1"_s;
    }
    void entryKeys()
    {
        QFETCH(int, field);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, focus);

        OpenEntry(u"1"_s);
        const QList<TDBEdit *> edits{frmUnos->DBEdit1, frmUnos->DBEdit2, frmUnos->DBEdit3};
        const QHash<QString, QWidget *> controls{{u"DBEdit1"_s, frmUnos->DBEdit1},
                                                 {u"DBEdit2"_s, frmUnos->DBEdit2},
                                                 {u"DBEdit3"_s, frmUnos->DBEdit3},
                                                 {u"BitBtn1"_s, frmUnos->BitBtn1}};
        edits[field - 1]->SetFocus();
        TypeOnKeypad(keys);
        QCOMPARE(edits[field - 1]->Text(), text);
        QCOMPARE(Focused(), controls.value(focus));
        QCOMPARE(Application->ActiveWindow(), frmUnos);
    }

    // The dialog's fields take digits only; Enter does nothing; Delete and Home edit as usual.
    void dialogKeys()
    {
        frmNavigator->Unos1->trigger();
        const QString today = TodayDayText();
        QCOMPARE(frmIzborUnosa->Edit1->Text(), today);
        QCOMPARE(Focused(), frmIzborUnosa->Edit2);
        TypeOnKeypad(u"4a-/.\b\r5"_s);
        QCOMPARE(frmIzborUnosa->Edit2->Text(), u"45"_s);
        QCOMPARE(Application->ActiveWindow(), frmIzborUnosa);
        QVERIFY(!frmUnos->isVisible());
        TypeOnKeypad(u"\x02\x7f"_s);
        QCOMPARE(frmIzborUnosa->Edit2->Text(), u"5"_s);

        // The day field has the same filter: its separators can be kept but not typed.
        for (const char key : {'a', '-', '/', '.', '+'})
            QTest::keyClick(frmIzborUnosa->Edit1, key);
        QTest::keyClick(frmIzborUnosa->Edit1, Qt::Key_Backspace);
        QTest::keyClick(frmIzborUnosa->Edit1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(frmIzborUnosa->Edit1->Text(), today);
    }

    // Leaving the district field in any way opens the entry form, also with an empty district;
    // the district keeps its text and is selected whole when the dialog comes back.
    void leavingTheDistrict_data()
    {
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("leave"); // keys, or "click" for a mouse click into the day
        QTest::newRow("plus") << u"21"_s << u"+"_s;
        QTest::newRow("tab") << u"21"_s << u"\t"_s;
        QTest::newRow("shift tab") << u"21"_s << u"\x19"_s;
        QTest::newRow("click into the day") << u"21"_s << u"click"_s;
        QTest::newRow("empty district") << QString() << u"+"_s;
    }
    void leavingTheDistrict()
    {
        QFETCH(QString, district);
        QFETCH(QString, leave);

        frmNavigator->Unos1->trigger();
        TypeOnKeypad(district);
        if (leave == u"click"_s)
            QTest::mouseClick(frmIzborUnosa->Edit1, Qt::LeftButton);
        else
            TypeOnKeypad(leave);
        QVERIFY(frmUnos->isVisible());
        QCOMPARE(Application->ActiveWindow(), frmUnos);
        QCOMPARE(Focused(), frmUnos->DBEdit1);
        QCOMPARE(frmIzborUnosa->Edit2->Text(), district);

        // Back to the dialog: the day is today's again, the district selected whole.
        frmIzborUnosa->Edit1->SetText(u"1.1.99."_s);
        frmNavigator->Unos1->trigger();
        QCOMPARE(frmIzborUnosa->Edit1->Text(), TodayDayText());
        QCOMPARE(Focused(), frmIzborUnosa->Edit2);
        QCOMPARE(frmIzborUnosa->Edit2->selectedText(), district);
        TypeOnKeypad(u"6"_s);
        QCOMPARE(frmIzborUnosa->Edit2->Text(), u"6"_s);
    }

    // Ticking a kind disables the two others, which focus navigation then skips; unticking
    // enables them again and leaves the focus where it was.
    void kindBoxes_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::newRow("ARS") << 0;
        QTest::newRow("AR") << 1;
        QTest::newRow("R") << 2;
    }
    void kindBoxes()
    {
        QFETCH(int, ticked);
        OpenEntry(u"2"_s);
        const QList<TCheckBox *> boxes{frmUnos->CheckBox1, frmUnos->CheckBox2, frmUnos->CheckBox3};
        TCheckBox *box = boxes[ticked];

        Tick(box);
        QVERIFY(box->Checked());
        QCOMPARE(Focused(), frmUnos->DBEdit1);
        for (TCheckBox *other : boxes) {
            if (other == box)
                continue;
            QVERIFY(!other->isEnabled());
            Tick(other);
            QVERIFY(!other->Checked());
        }
        // Tab from "Otkazi" reaches the ticked box and goes on past the disabled ones.
        frmUnos->BitBtn2->SetFocus();
        TypeOnKeypad(u"\t"_s);
        QCOMPARE(Focused(), box);
        TypeOnKeypad(u"\t"_s);
        QCOMPARE(Focused(), frmUnos->DBEdit1);

        // Unticked with Space while it has the focus.
        box->SetFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->Checked());
        QCOMPARE(Focused(), box);
        for (TCheckBox *other : boxes)
            QVERIFY(other->isEnabled());
    }

    // Closing with a letter half typed stores nothing; shown again, the form is empty and the
    // kind boxes are as they were left.
    void closingDropsTheTypedLetter_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter on Otkazi") << u"enter"_s;
        QTest::newRow("click on Otkazi") << u"click"_s;
        QTest::newRow("close box") << u"close box"_s;
    }
    void closingDropsTheTypedLetter()
    {
        QFETCH(QString, how);
        OpenEntry(u"4"_s);
        Tick(frmUnos->CheckBox3);
        TypeOnKeypad(u"55+66+HALF"_s);
        if (how == u"enter"_s) {
            TypeOnKeypad(u"+\t"_s);
            QCOMPARE(Focused(), frmUnos->BitBtn2);
            QCOMPARE(KeysWithBoxes(u"\r"_s), QStringList());
        } else if (how == u"click"_s) {
            QTest::mouseClick(frmUnos->BitBtn2, Qt::LeftButton);
        } else {
            frmUnos->close();
        }
        QVERIFY(!frmUnos->isVisible());
        QCOMPARE(LetterCount(), 0);

        OpenEntry(u"4"_s);
        QCOMPARE(FieldTexts(), QStringList({QString(), QString(), QString()}));
        QVERIFY(frmUnos->CheckBox3->Checked());
        QVERIFY(!frmUnos->CheckBox1->isEnabled());
        QVERIFY(!frmUnos->CheckBox2->isEnabled());
        QCOMPARE(KeysWithBoxes(u"1+2+WHOLE\r"_s), QStringList());
        QCOMPARE(Letters(),
                 QList<QStringList>{Letter(u"R"_s, u"4"_s, u"1"_s, u"1"_s, u"2"_s, u"WHOLE"_s)});
    }

    // Texts are stored cut to 30 characters; quotes in the recipient are stored as typed.
    void storedTexts()
    {
        OpenEntry(u"9"_s);
        Tick(frmUnos->CheckBox1);
        const QString digits = u"12345678901234567890123456789012345"_s;
        const QString longName = u"JOVANA JOVANOVIC-PETROVIC IZ NOVOG SADA"_s;
        QCOMPARE(KeysWithBoxes(digits + u'+' + digits + u'+' + longName + u'\r'), QStringList());
        const QString quoted = u"D'ARCY \"MALI\" O''NEIL"_s;
        QCOMPARE(KeysWithBoxes(u"1+2+"_s + quoted + u'\r'), QStringList());
        QCOMPARE(Letters(),
                 (QList<QStringList>{Letter(u"ARS"_s, u"9"_s, u"1"_s, digits.left(30),
                                            digits.left(30), longName.left(30)),
                                     Letter(u"ARS"_s, u"9"_s, u"2"_s, u"1"_s, u"2"_s, quoted)}));
    }

    // Pasted text meets the fields' rules as typed text does: digits only in the district, the
    // number and the post office fields, capitals and one line in the recipient's.
    void pastedTextsStored()
    {
        const auto paste = [](const QString &text, bool shiftInsert) {
            QApplication::clipboard()->setText(text);
            if (shiftInsert)
                Press(Qt::Key_Insert, Qt::ShiftModifier);
            else
                Press(Qt::Key_V, Qt::ControlModifier);
        };
        frmNavigator->Unos1->trigger();
        QCOMPARE(Focused(), frmIzborUnosa->Edit2);
        paste(u"AB'C+1 X"_s, false);
        QCOMPARE(frmIzborUnosa->Edit2->Text(), u"1"_s);
        TypeOnKeypad(u"+"_s);
        QCOMPARE(Focused(), frmUnos->DBEdit1);
        Tick(frmUnos->CheckBox1);
        paste(u"RR 12-34 RS"_s, true);
        TypeOnKeypad(u"+"_s);
        paste(u"11 000"_s, false);
        TypeOnKeypad(u"+"_s);
        paste(u"pera\tperic\n"_s, false);
        QCOMPARE(KeysWithBoxes(u"\r"_s), QStringList());
        QCOMPARE(Letters(), (QList<QStringList>{Letter(u"ARS"_s, u"1"_s, u"1"_s, u"1234"_s,
                                                       u"11000"_s, u"PERA PERIC "_s)}));
    }

    // Going to another window and back keeps what was typed and stores nothing; a click on
    // "Unesi" while the form is not active stores the letter once, whole.
    void switchingWindowsKeepsTheTypedLetter()
    {
        OpenEntry(u"6"_s);
        Tick(frmUnos->CheckBox2);
        TypeOnKeypad(u"77+88+MIL"_s);
        SwitchTo(frmNavigator);
        SwitchTo(frmUnos);
        // The activation ran: the focus is back in the letter number field.
        QCOMPARE(Focused(), frmUnos->DBEdit1);
        QCOMPARE(FieldTexts(), QStringList({u"77"_s, u"88"_s, u"MIL"_s}));
        // Through the dialog and back by "+".
        frmNavigator->Unos1->trigger();
        TypeOnKeypad(u"+"_s);
        QCOMPARE(Application->ActiveWindow(), frmUnos);
        QCOMPARE(FieldTexts(), QStringList({u"77"_s, u"88"_s, u"MIL"_s}));
        QCOMPARE(LetterCount(), 0);

        frmUnos->DBEdit3->setFocus(Qt::MouseFocusReason);
        frmUnos->DBEdit3->end(false);
        TypeOnKeypad(u"AN"_s);
        SwitchTo(frmNavigator);
        QCOMPARE(LetterCount(), 0);
        const QList<AnsweredBox> boxes = AnswerBoxes([] {
            SwitchTo(frmUnos);
            QTest::mouseClick(frmUnos->BitBtn1, Qt::LeftButton);
        });
        QVERIFY(boxes.isEmpty());
        QCOMPARE(Letters(),
                 QList<QStringList>{Letter(u"AR"_s, u"6"_s, u"1"_s, u"77"_s, u"88"_s, u"MILAN"_s)});
    }

    // A failing data layer is reported in the error box and loses nothing: the letter stays
    // typed and "Unesi" stores it once the register is free again.
    void failingStore_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("recipient");
        // Another writer: the count runs, both checks pass, the store fails.
        QTest::newRow("store fails") << QByteArray("BEGIN IMMEDIATE") << true << u"ZORA"_s;
        // Nobody may read: the count query fails before either check could complain.
        QTest::newRow("count fails") << QByteArray("BEGIN EXCLUSIVE") << false << QString();
    }
    void failingStore()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, ticked);
        QFETCH(QString, recipient);
        OpenEntry(u"11"_s);
        if (ticked)
            Tick(frmUnos->CheckBox1);
        TypeOnKeypad(u"31+32+"_s + recipient);
        QCOMPARE(Focused(), frmUnos->DBEdit3);

        RegisterLock holder(RegisterPath(), lock.constData());
        QVERIFY(holder.Held());
        const QList<AnsweredBox> boxes = AnswerBoxes([] { TypeOnKeypad(u"\r"_s); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes[0].text.contains(u"locked"_s), qPrintable(boxes[0].text));
        QCOMPARE(Focused(), frmUnos->DBEdit3);
        QCOMPARE(FieldTexts(), QStringList({u"31"_s, u"32"_s, recipient}));
        holder.Release();
        QCOMPARE(LetterCount(), 0);

        if (!ticked)
            Tick(frmUnos->CheckBox1);
        frmUnos->DBEdit3->SetFocus();
        const QString rest = ticked ? u"\r"_s : u"ZORA\r"_s;
        QCOMPARE(KeysWithBoxes(rest), QStringList());
        QCOMPARE(Letters(), QList<QStringList>{
                                Letter(u"ARS"_s, u"11"_s, u"1"_s, u"31"_s, u"32"_s, u"ZORA"_s)});
        QCOMPARE(Focused(), frmUnos->DBEdit1);
    }

    // A store that fails at any of its statements stores nothing and reports it; one that fails
    // after its commit is stored, unreported, and the next letter is opened. Either way each
    // letter is stored once, on its own row, with only the marker of the kind ticked when it was
    // stored, though another kind was ticked for the store that failed.
    void storeFailingAtEachStatement_data()
    {
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<bool>("stored");
        QTest::newRow("begin") << QByteArray("BEGIN IMMEDIATE") << false;
        QTest::newRow("count") << QByteArray("select count(redbr)") << false;
        QTest::newRow("insert") << QByteArray("INSERT INTO") << false;
        QTest::newRow("read back") << QByteArray("SELECT rowid,") << false;
        QTest::newRow("commit") << QByteArray("COMMIT") << false;
        QTest::newRow("after the commit") << QByteArray("after COMMIT") << true;
    }
    void storeFailingAtEachStatement()
    {
        QFETCH(QByteArray, statement);
        QFETCH(bool, stored);
        OpenEntry(u"21"_s);
        Tick(frmUnos->CheckBox1);
        TypeOnKeypad(u"41+42+VERA"_s);

        FailAt failure(statement);
        const QList<AnsweredBox> boxes = AnswerBoxes([] { TypeOnKeypad(u"\r"_s); });
        QVERIFY(failure.Struck());
        failure.Release();
        if (stored) {
            QCOMPARE(boxes.size(), 0);
            QCOMPARE(FieldTexts(), QStringList({QString(), QString(), QString()}));
            QCOMPARE(frmUnos->Table1->State(), TDataSetState::Insert);
            QCOMPARE(Letters(), QList<QStringList>{Letter(u"ARS"_s, u"21"_s, u"1"_s, u"41"_s,
                                                          u"42"_s, u"VERA"_s)});
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].icon, QMessageBox::Critical);
            QCOMPARE(FieldTexts(), QStringList({u"41"_s, u"42"_s, u"VERA"_s}));
            QCOMPARE(LetterCount(), 0);
        }

        // The operator changes the kind and stores again, then types the next letter.
        Tick(frmUnos->CheckBox1);
        Tick(frmUnos->CheckBox2);
        frmUnos->DBEdit1->SetFocus();
        if (stored)
            TypeOnKeypad(u"41+42+VERA"_s);
        else
            frmUnos->DBEdit3->SetFocus();
        QCOMPARE(KeysWithBoxes(u"\r"_s), QStringList());
        QCOMPARE(KeysWithBoxes(u"51+52+MIRA\r"_s), QStringList());
        QList<QStringList> expected;
        if (stored)
            expected << Letter(u"ARS"_s, u"21"_s, u"1"_s, u"41"_s, u"42"_s, u"VERA"_s);
        const auto number = [&] { return QString::number(expected.size() + 1); };
        expected << Letter(u"AR"_s, u"21"_s, number(), u"41"_s, u"42"_s, u"VERA"_s);
        expected << Letter(u"AR"_s, u"21"_s, number(), u"51"_s, u"52"_s, u"MIRA"_s);
        QCOMPARE(Letters(), expected);
    }

private:
    std::unique_ptr<RunningProgram> m_program;
};

QTEST_MAIN(tst_Charging)
#include "tst_charging.moc"
