/*
 * Runs the import tool on Paradox tables built from known letters and compares the new SQLite
 * register with those letters. A test shapes columns and rows, writes them with
 * WriteParadoxTable(), calls RunImport() in a folder without a register, and then reads back the
 * report and the stored rows. The expected answers are computed from the OldLetter lists, not from
 * the tool's output. The refusal cases instead record both folders' files before the run and
 * demand that nothing has changed.
 */
#include "LetterFixture.h"
#include "ParadoxFixture.h"
#include "support/TempRegister.h"
#include "support/ToolRun.h"

#include "DayText.h"
#include "Field.h"
#include "LetterRegister.h"
#include "Query.h"
#include "QuotedStr.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

ToolRun RunImport(const QString &folder, const QStringList &arguments)
{
    // The folder is where the new register is to appear; the old table is passed as an argument.
    return RunTool(QStringLiteral(DOLVEK_IMPORT), folder, arguments);
}

QStringList Listing(const QString &folder)
{
    // Takes in folders, hidden and system entries as well, so that anything the tool leaves behind
    // shows up.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Bytes(const QString &path)
{
    // A missing file gives the same empty result as an empty one, so comparing before and after
    // also works where there is no file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of a "name: value" line of the tool's report.
QString ReportLine(const QString &out, const QString &name)
{
    for (const QString &line : out.split(u'\n')) {
        // The colon and space belong to the match, so a name that merely begins another line's
        // name does not hit; "rows read: 12" gives "12".
        if (line.startsWith(name + u": "_s))
            return line.mid(name.size() + 2);
    }
    // A text that says what is missing shows up in the failed comparison, where an empty one would
    // not explain itself.
    return u"(no line '%1')"_s.arg(name);
}

QString Day(const QDate &day)
{
    // The ISO form, quoted for use inside a statement, as Quoted() also expects the day to be
    // stored.
    return QuotedStr(day.toString(Qt::ISODate));
}

// One old table with a few letters of every sort, in code page 1250.
QList<OldLetter> FewLetters()
{
    // The twelve have the IDs 10, 13 and so on to 43, all on 2025-11-01 in districts 1, 2 and 5.
    // The undated letter and the one with the largest ID lie beyond the cut. Index 3 has a
    // Napomena and index 7 a Potpis, both with Serbian letters.
    QList<OldLetter> letters = ManyLetters();
    letters.resize(12);
    return letters;
}

} // namespace

// The tests share nothing but m_oldFolders, which keeps each table that OldTable() wrote until the
// test object goes away.
class tst_DolvekImport : public QObject {
    Q_OBJECT

private slots:
    void importKeepsEveryValue();
    void statementsGiveTheSameAnswers();
    void codePages_data();
    void codePages();
    void longTextsAreCutAndCounted();
    void columnsAreFoundByNameWithoutRegardToCase();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();

private:
    // Writes the letters as an old register named Dolvek.DB in its own folder; returns its path.
    QString OldTable(const QList<OldLetter> &letters, int codePage = 1250);

    // A QTemporaryDir deletes its folder when destroyed, so the paths returned by OldTable() stay
    // valid as long as these are held.
    std::vector<std::unique_ptr<QTemporaryDir>> m_oldFolders;
};

QString tst_DolvekImport::OldTable(const QList<OldLetter> &letters, int codePage)
{
    // A new folder for each call lets the tables share the name Dolvek.DB.
    m_oldFolders.push_back(std::make_unique<QTemporaryDir>());
    const QString path = m_oldFolders.back()->filePath(u"Dolvek.DB"_s);
    const QString error =
        WriteParadoxTable(path, RegisterShape(), AsRows(letters, codePage), codePage);
    // QVERIFY returns without a value and so cannot stand in a function that returns a path; the
    // warning explains the failure that the caller then meets.
    if (!error.isEmpty())
        qWarning("pxlib did not write the fixture: %s", qPrintable(error));
    return path;
}

void tst_DolvekImport::importKeepsEveryValue()
{
    const QList<OldLetter> letters = ManyLetters();
    // Makes sure the fixture is large enough to mean something before it is compared.
    QVERIFY(letters.size() > 2000);
    const QString old = OldTable(letters);
    const QByteArray oldBytes = Bytes(old);
    TempRegister work(false);

    const ToolRun run = RunImport(work.Folder(), {old});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(ReportLine(run.out, u"rows read"_s), QString::number(letters.size()));
    QCOMPARE(ReportLine(run.out, u"rows written"_s), QString::number(letters.size()));
    QCOMPARE(ReportLine(run.out, u"first day"_s), u"2025-11-01"_s);
    // Day 44 counted from 2025-11-01. The undated letter takes no part in first and last day.
    QCOMPARE(ReportLine(run.out, u"last day"_s), u"2025-12-15"_s);
    // The longest text in the fixture has exactly 30 characters, so the limit is reached but not
    // passed.
    QCOMPARE(ReportLine(run.out, u"texts cut to 30 characters"_s), u"0"_s);
    QCOMPARE(ReportLine(run.out, u"code page"_s), u"1250 (from the table's header)"_s);

    // Every row with its ID and every value as it was; nothing else in the folder.
    const QList<QStringList> rows =
        work.Select(u"select %1 from dolvek order by ID"_s.arg(QuotedColumns()));
    // Checked first so that the loop can pair both lists by index. That works because the letters
    // are in ascending ID order, like the select.
    QCOMPARE(rows.size(), letters.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i], Quoted(letters[i]));
    QCOMPARE(Listing(work.Folder()), QStringList{u"Dolvek.DB"_s});
    // The old table is read and not written, byte for byte.
    QCOMPARE(Bytes(old), oldBytes);
}

void tst_DolvekImport::statementsGiveTheSameAnswers()
{
    const QList<OldLetter> letters = ManyLetters();
    TempRegister work(false);
    const ToolRun run = RunImport(work.Folder(), {OldTable(letters)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // The district's day as the old rows have it.
    QMap<QPair<QString, QDate>, QList<OldLetter>> byDistrictDay;
    // QMap keeps districts in text order, 05, 1, 12, 2, 31, 5, 7, which is the order the summary
    // query has to give. 05 and 5 are two districts.
    QMap<QDate, QMap<QString, QList<OldLetter>>> byDay;
    for (const OldLetter &letter : letters) {
        // A NULL Datum equals no day in SQL, so the undated letter must be left out of the
        // expected groups too.
        if (!letter.datum)
            continue;
        byDistrictDay[{*letter.Text(u"Reon"_s), *letter.datum}] << letter;
        byDay[*letter.datum][*letter.Text(u"Reon"_s)] << letter;
    }
    const auto charged = [](const OldLetter &letter) {
        return letter.Text(u"Status"_s) == u"Zaduzena"_s;
    };
    const auto has = [](const QString &column) {
        // The column is captured by value because the inner lambda outlives the outer call. It
        // matches count(column), which passes over NULL.
        return [column](const OldLetter &letter) { return letter.Text(column).has_value(); };
    };

    for (auto it = byDistrictDay.cbegin(); it != byDistrictDay.cend(); ++it) {
        const QString where = u"where REON = %1 and datum = %2"_s.arg(QuotedStr(it.key().first),
                                                                      Day(it.key().second));
        // A copy, since the sort below needs a list it may reorder.
        QList<OldLetter> list = it.value();
        // The count for the next running number.
        QCOMPARE(work.Select(u"select count(redbr) from dolvek "_s + where),
                 QList<QStringList>{{QString::number(
                     std::count_if(list.cbegin(), list.cend(), has(u"RedBr"_s)))}});
        // The discharge list, in running-number order as text.
        std::stable_sort(list.begin(), list.end(), [](const OldLetter &a, const OldLetter &b) {
            // RedBr is text, so 10 to 17 come between 1 and 2. Numbers do not repeat within a
            // district and day, which leaves one possible order.
            return *a.Text(u"RedBr"_s) < *b.Text(u"RedBr"_s);
        });
        QList<QStringList> expected;
        for (const OldLetter &letter : list)
            expected << QStringList{QString::number(letter.id)};
        QCOMPARE(work.Select(u"select ID from dolvek "_s + where + u" order by redbr"_s), expected);
        // The pending check.
        QCOMPARE(work.Select(u"select count(status) from dolvek "_s + where +
                             u" and Status = 'Zaduzena'"_s),
                 QList<QStringList>{
                     {QString::number(std::count_if(list.cbegin(), list.cend(), charged))}});
    }

    // The summary book of each day, both halves.
    for (auto day = byDay.cbegin(); day != byDay.cend(); ++day) {
        // The two halves add up to the whole day only because each letter has a status: with NULL,
        // neither = nor <> would select the row, while charged() would count it as not charged.
        for (const bool chargedHalf : {true, false}) {
            QList<QStringList> expected;
            for (auto district = day->cbegin(); district != day->cend(); ++district) {
                QList<OldLetter> half;
                std::copy_if(district->cbegin(), district->cend(), std::back_inserter(half),
                             [&](const OldLetter &l) { return charged(l) == chargedHalf; });
                // GROUP BY gives no row for a district without matching letters, so none is
                // expected.
                if (half.isEmpty())
                    continue;
                expected << QStringList{
                    district.key(),
                    QString::number(std::count_if(half.cbegin(), half.cend(), has(u"Vrsta"_s))),
                    QString::number(std::count_if(half.cbegin(), half.cend(), has(u"Ars"_s))),
                    QString::number(std::count_if(half.cbegin(), half.cend(), has(u"Ar"_s)))};
            }
            QCOMPARE(work.Select(u"select REON, count(vrsta), count(ARS), count(AR) from dolvek "
                                 u"where DATUM = %1 and status %2 'Zaduzena' "
                                 u"GROUP BY REON ORDER BY REON"_s.arg(
                                     Day(day.key()), chargedHalf ? u"="_s : u"<>"_s)),
                     expected);
        }
    }

    // The program itself opens the register and runs its own statement on a day text.
    const QPair<QString, QDate> key = byDistrictDay.firstKey();
    const QList<OldLetter> list = byDistrictDay.first();
    TQuery query;
    query.SQL.Add(u"select count(redbr) from dolvek"_s);
    query.SQL.Add(u"where REON = "_s + QuotedStr(key.first));
    // The day goes in as DayText() writes it and not through Day(), so this also tests that the
    // program's own day text finds the imported rows.
    query.SQL.Add(u"and datum = "_s + QuotedStr(DayText(key.second)));
    query.Open();
    // The count has no alias in the statement and is fetched under the name "COUNT OF redbr".
    QCOMPARE(query.FieldByName(u"COUNT OF redbr"_s)->AsString(), QString::number(list.size()));
}

void tst_DolvekImport::codePages_data()
{
    // header is the code page the table claims, with 0 for none; written is the one its bytes are
    // really in. Where they differ, the option has to win over the header.
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");

    // The same text under both pages must give the same result, though the bytes differ: Č is 0xC8
    // in one table and 0xAC in the other.
    QTest::newRow("header 1250") << 1250 << 1250 << QStringList() << u"Čačak Đurđevac Šid Žabalj"_s;
    QTest::newRow("header 852") << 852 << 852 << QStringList() << u"Čačak Đurđevac Šid Žabalj"_s;
    QTest::newRow("wrong header, --codepage")
        << 852 << 1250 << QStringList{u"--codepage"_s, u"1250"_s} << u"Čačak Ćuprija"_s;
    // Uses the form with an equals sign, while the row before passes the number as a separate
    // argument.
    QTest::newRow("no code page, --codepage")
        << 0 << 1250 << QStringList{u"--codepage=1250"_s} << u"Čačak Ćuprija"_s;
    // ASCII bytes mean the same in both pages, so no option is needed.
    QTest::newRow("no code page, plain ASCII") << 0 << 1250 << QStringList() << u"Cacak"_s;
}

void tst_DolvekImport::codePages()
{
    QFETCH(int, header);
    QFETCH(int, written);
    QFETCH(QStringList, options);
    QFETCH(QString, text);

    QList<OldLetter> letters = FewLetters();
    for (OldLetter &letter : letters) {
        letter.SetText(u"Primalac"_s, text);
        // Letters 3 and 7 carry Serbian letters in these columns, which would spoil the plain
        // ASCII case.
        letter.SetText(u"Potpis"_s, std::nullopt);
        letter.SetText(u"Napomena"_s, std::nullopt);
    }
    QTemporaryDir oldFolder;
    const QString old = oldFolder.filePath(u"Dolvek.DB"_s);
    // For header 0 the table is first written with 1252, because pxlib does not write 0, and is
    // patched afterwards.
    QCOMPARE(
        WriteParadoxTable(old, RegisterShape(), AsRows(letters, written), header ? header : 1252),
        QString());
    if (header == 0)
        QVERIFY(PatchHeaderCodePage(old, 0));

    TempRegister work(false);
    // The old table's path comes after the options.
    const ToolRun run = RunImport(work.Folder(), options << old);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(work.Select(u"select Primalac from dolvek where ID = %1"_s.arg(letters[3].id)),
             QList<QStringList>{{text}});
    QCOMPARE(work.Select(u"select count(*) from dolvek"_s),
             QList<QStringList>{{QString::number(letters.size())}});
}

void tst_DolvekImport::longTextsAreCutAndCounted()
{
    // A table whose designer made two columns wider than the register's.
    QList<ParadoxColumn> columns = RegisterShape();
    // The names are compared as RegisterShape() spells them; 40 leaves room for texts longer than
    // the register takes.
    for (ParadoxColumn &column : columns) {
        if (column.name == "Primalac" || column.name == "Napomena")
            column.length = 40;
    }
    QList<OldLetter> letters = FewLetters();
    // Exactly 30 characters: it must arrive whole and must not be counted as cut.
    const QString exact = u"ŽIVKOVIĆ-ČAČAK 30 CHARACTERS!!"_s;
    letters[0].SetText(u"Primalac"_s, exact);
    // One character too many, so the X is lost and the result equals the text of the letter
    // before.
    letters[1].SetText(u"Primalac"_s, exact + u'X');
    // Fills the 40 bytes of the widened column. The limit is 30 characters, not UTF-8 bytes: Đ
    // takes two bytes there and still counts once.
    letters[2].SetText(u"Napomena"_s, u"Đ234567890123456789012345678901234567890"_s);
    QCOMPARE(exact.size(), 30);
    QTemporaryDir oldFolder;
    const QString old = oldFolder.filePath(u"OLD.DB"_s);
    QCOMPARE(WriteParadoxTable(old, columns, AsRows(letters, 1250), 1250), QString());

    TempRegister work(false);
    const ToolRun run = RunImport(work.Folder(), {old});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Letters 1 and 2; letter 0 fits.
    QCOMPARE(ReportLine(run.out, u"texts cut to 30 characters"_s), u"2"_s);
    QCOMPARE(work.Select(u"select Primalac, Napomena from dolvek where ID in (%1, %2, %3) "
                         u"order by ID"_s.arg(letters[0].id)
                             .arg(letters[1].id)
                             .arg(letters[2].id)),
             (QList<QStringList>{
                 {exact, QString()},
                 {exact, QString()},
                 {*letters[2].Text(u"Primalac"_s), u"Đ23456789012345678901234567890"_s}}));
}

void tst_DolvekImport::columnsAreFoundByNameWithoutRegardToCase()
{
    // Names in other cases, in another order, ID a plain long, and a column the register lacks.
    const QList<OldLetter> letters = FewLetters();
    QList<ParadoxColumn> columns = RegisterShape();
    // The order becomes R, Ar, Ars, Napomena and so on, with ID last.
    std::reverse(columns.begin(), columns.end());
    for (ParadoxColumn &column : columns) {
        // Names of odd length go to upper case and the others to lower: Datum becomes DATUM and
        // Reon becomes reon.
        column.name = column.name.size() % 2 ? column.name.toUpper() : column.name.toLower();
        if (column.type == ParadoxType::AutoInc)
            column.type = ParadoxType::Long;
    }
    // Lands between ARS and napomena. It is added after the renaming, so the report shows it in
    // this spelling.
    columns.insert(3, ParadoxColumn{"Tezina", ParadoxType::Short});
    QList<ParadoxRow> rows = AsRows(letters, 1250);
    // A named value, copied in: GCC 12 at -O3 takes the moved-from temporary variant for one
    // that may be read uninitialized.
    const ParadoxValue weight = qint32(250);
    for (ParadoxRow &row : rows) {
        // Values belong to columns by position alone, so the rows need the same reversal and the
        // same insertion at index 3.
        std::reverse(row.begin(), row.end());
        row.insert(3, weight);
    }
    QTemporaryDir oldFolder;
    const QString old = oldFolder.filePath(u"dolvek.db"_s);
    QCOMPARE(WriteParadoxTable(old, columns, rows, 1250), QString());

    TempRegister work(false);
    const ToolRun run = RunImport(work.Folder(), {old});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(ReportLine(run.out, u"columns not imported (the register has no place for them)"_s),
             u"Tezina"_s);
    const QList<QStringList> stored =
        work.Select(u"select %1 from dolvek order by ID"_s.arg(QuotedColumns()));
    QCOMPARE(stored.size(), letters.size());
    // The expected values are in the register's order and spelling, whatever order the old table
    // had.
    for (qsizetype i = 0; i < stored.size(); ++i)
        QCOMPARE(stored[i], Quoted(letters[i]));
}

void tst_DolvekImport::refusalsChangeNothing_data()
{
    // Each fixture name is matched by a branch of the test; names without one, such as "good", get
    // an ordinary table, so that the option or the folder is the reason to refuse.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");

    QTest::newRow("a register is already there")
        << u"register here"_s << QStringList() << u"already holds a register Dolvek.DB"_s;
    QTest::newRow("the old table is the working directory's Dolvek.DB")
        << u"old here"_s << QStringList() << u"from the folder of the new register"_s;
    QTest::newRow("not Paradox: text") << u"text"_s << QStringList() << u"not a Paradox table"_s;
    QTest::newRow("not Paradox: empty") << u"empty"_s << QStringList() << u"not a Paradox table"_s;
    QTest::newRow("not Paradox: an SQLite register")
        << u"sqlite"_s << QStringList() << u"it is an SQLite file"_s;
    QTest::newRow("no such file") << u"absent"_s << QStringList() << u"does not exist"_s;
    // The two names are expected in the register's order, although the test removes R first.
    QTest::newRow("columns missing")
        << u"missing"_s << QStringList() << u"it lacks the columns Pbroj, R"_s;
    QTest::newRow("column of another type")
        << u"wrong type"_s << QStringList() << u"the column Datum is alpha, not a date"_s;
    QTest::newRow("truncated") << u"truncated"_s << QStringList() << u"cannot be read"_s;
    QTest::newRow("damaged block") << u"damaged"_s << QStringList() << u"cannot be read"_s;
    // The ID comes from row 6: 10 + 3 * 6 = 28.
    QTest::newRow("byte outside the code page")
        << u"undefined byte"_s << QStringList() << u"(ID 28) cannot be read: the column Broj"_s;
    QTest::newRow("no code page, letters not ASCII")
        << u"no code page"_s << QStringList() << u"--codepage N"_s;
    QTest::newRow("a row without ID") << u"no id"_s << QStringList() << u"it has no ID"_s;
    // The ID of letter 2, 10 + 3 * 2 = 16, which the test gives to row 5 as well.
    QTest::newRow("an ID twice") << u"id twice"_s << QStringList()
                                 << u"the ID 16 is already used by an earlier row"_s;
    QTest::newRow("unknown code page") << u"good"_s << QStringList{u"--codepage"_s, u"77777"_s}
                                       << u"code page 77777 is not known"_s;
}

void tst_DolvekImport::refusalsChangeNothing()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, options);
    QFETCH(QString, message);

    TempRegister work(false);
    QTemporaryDir oldFolder;
    QString old = oldFolder.filePath(u"Dolvek.DB"_s);
    const QList<OldLetter> many = ManyLetters();
    QList<OldLetter> letters = FewLetters();
    QList<ParadoxColumn> columns = RegisterShape();
    QList<ParadoxRow> rows;
    int codePage = 1250;

    // The first chain changes the data or the path, the second writes the file. A fixture may pass
    // through both: "old here" moves the path into the working folder and then has a good table
    // written there.
    if (fixture == u"register here"_s) {
        Register::Create(work.FilePath());
    } else if (fixture == u"old here"_s) {
        old = work.FilePath();
    } else if (fixture == u"missing"_s) {
        // From the back, because taking out 6 first would move R to index 12. The rows follow the
        // same order.
        columns.removeAt(13); // R
        columns.removeAt(6);  // Pbroj
        rows = AsRows(letters, codePage);
        for (ParadoxRow &row : rows) {
            row.removeAt(13);
            row.removeAt(6);
        }
    } else if (fixture == u"wrong type"_s) {
        columns[2] = ParadoxColumn{"Datum", ParadoxType::Alpha, 10};
        rows = AsRows(letters, codePage);
        for (ParadoxRow &row : rows)
            row[2] = QByteArray("22.12.26.");
    } else if (fixture == u"undefined byte"_s) {
        rows = AsRows(letters, codePage);
        // The literal is split because a hex escape runs on over the digits that follow it. Index
        // 5 is the column Broj.
        rows[6][5] = QByteArray("4000\x81"
                                "01"); // 0x81 is no character of code page 1250
    } else if (fixture == u"no code page"_s) {
        letters[4].SetText(u"Primalac"_s, u"ČAČAK"_s);
    } else if (fixture == u"no id"_s || fixture == u"id twice"_s) {
        columns[0].type = ParadoxType::Long;
        rows = AsRows(letters, codePage);
        // An empty value leaves the four bytes of the ID at zero.
        rows[5][0] = fixture == u"no id"_s ? ParadoxValue() : ParadoxValue(letters[2].id);
    }

    if (fixture == u"text"_s) {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID;RedBr;Datum\n1;1;22.12.26.\n");
    } else if (fixture == u"empty"_s) {
        // Opening for writing creates the file with no bytes in it, and the temporary object
        // closes it at once.
        QVERIFY(QFile(old).open(QIODevice::WriteOnly));
    } else if (fixture == u"sqlite"_s) {
        Register::Create(old);
    } else if (fixture == u"truncated"_s || fixture == u"damaged"_s) {
        // The many letters are used here: over 2000 records of 368 bytes fill enough blocks for a
        // cut or a damage well behind the header.
        QCOMPARE(WriteParadoxTable(old, columns, AsRows(many, codePage), codePage), QString());
        const ParadoxLayout layout = ReadParadoxLayout(old);
        // ReadParadoxLayout() gives zeros when it fails, and the seek below would then hit the
        // header.
        QVERIFY(layout.blockSize > 0);
        QFile file(old);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (fixture == u"truncated"_s) {
            QVERIFY(file.resize(file.size() / 2));
        } else {
            // The start of the sixth block; header and earlier blocks stay intact, so the fault is
            // met only while rows are being read.
            QVERIFY(file.seek(layout.headerSize + 5 * layout.blockSize));
            file.write("\xff\xff\xff\xff\xff\x7f", 6);
        }
    } else if (fixture != u"absent"_s) {
        // Fixtures that changed only the letters, the columns or the path have no rows yet.
        if (rows.isEmpty())
            rows = AsRows(letters, codePage);
        QCOMPARE(WriteParadoxTable(old, columns, rows, fixture == u"no code page"_s ? 1252 : 1250),
                 QString());
        if (fixture == u"no code page"_s)
            QVERIFY(PatchHeaderCodePage(old, 0));
    }

    // Everything is recorded after the fixture is complete; from here on a difference can come
    // only from the tool.
    const QStringList before = Listing(work.Folder());
    const QByteArray oldBytes = Bytes(old);
    const QByteArray registerBytes = Bytes(work.FilePath());
    // The time is compared as well, since rewriting the same bytes would escape a comparison of
    // content.
    const QDateTime oldModified = QFileInfo(old).lastModified();

    const ToolRun run = RunImport(work.Folder(), options << old);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused import prints no report, not even a partial one.
    QCOMPARE(run.out, QString());
    // No half-made register or temporary file may remain; for "absent" and the like the folder
    // stays empty.
    QCOMPARE(Listing(work.Folder()), before);
    QCOMPARE(Bytes(old), oldBytes);
    QCOMPARE(QFileInfo(old).lastModified(), oldModified);
    QCOMPARE(Bytes(work.FilePath()), registerBytes);
}

// The test needs no window system. The .moc file has to follow, since the Q_OBJECT class lives in
// this source file.
QTEST_GUILESS_MAIN(tst_DolvekImport)
#include "tst_dolvek_import.moc"
