// Start-up as the operator meets it: the nine instances, the main window and its menu, the end of
// the program, and each way a start-up fails.
#include "support/MessageBoxes.h"
#include "support/ParadoxHeader.h"
#include "support/RunningProgram.h"

#include "Startup.h"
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
#include "DBEdit.h"
#include "Form.h"
#include "MainMenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Counts the windows of the program that were shown.
class ShowCounter : public QObject {
public:
    // A filter on the application object sees the events of every widget, so windows need not be
    // known beforehand. It counts from construction to destruction, and the application must exist
    // for both.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast leaves out widgets that are not forms, along with the child widgets that get a
        // Show event of their own.
        if (event->type() == QEvent::Show && qobject_cast<TForm *>(watched))
            ++shown;
        // The event goes on to its receiver; the filter only watches.
        return false;
    }
};

// The libraries of this process's maps whose file names hold any of `names`.
QStringList MappedLibraries(const QStringList &names)
{
    // The kernel lists here each file mapped into the process, so libraries loaded later at run
    // time are found as well as linked ones.
    QFile maps(u"/proc/self/maps"_s);
    // An unreadable list gives one entry instead of none, so that a test expecting no libraries
    // fails rather than passes unchecked.
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {u"/proc/self/maps cannot be read"_s};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The path runs from the first slash to the end of the line. Anonymous mappings have no
        // slash and are passed over by the check below.
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        for (const QString &name : names) {
            // Only the file name is compared, by its beginning, so "libpq.so" matches "libpq.so.5"
            // in any directory. A library is mapped in several pieces, hence the check for a path
            // already found.
            if (line.contains('/') && path.section(u'/', -1).startsWith(name) &&
                !found.contains(path))
                found << path;
        }
    }
    return found;
}

// Opening creates the file if there is none, which is how the tests get a new database. The text
// may hold several statements, run in order.
void RunSql(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// The tests of a good start hold a RunningProgram for their length; those of the program's end and
// of failed starts call RunProgram and look at its exit code.
class tst_Startup : public QObject {
    Q_OBJECT

private slots:
    void createsTheNineInstancesAndShowsOnlyTheMainWindow()
    {
        RunningProgram program;
        // The main window stands first, because the checks below skip it with mid(1) and pair
        // titles[i] with windows[i + 1].
        const QList<TForm *> windows{frmNavigator,   frmUnos,   frmIzborUnosa, frmRaz,
                                     frmIzborStampa, frmRazlog, frmPretraga};
        for (TForm *w : windows)
            QVERIFY(w);
        // With the seven windows above, these two make up the nine instances.
        QVERIFY(frmStampaDostava);
        QVERIFY(frmKnjigaZadRaz);
        QVERIFY(frmNavigator->isVisible());
        QCOMPARE(frmNavigator->windowTitle(), u"Navigator"_s);
        QCOMPARE(frmNavigator->pos(), QPoint(120, 150));
        QCOMPARE(Application->MainForm(), frmNavigator);
        for (TForm *w : windows.mid(1))
            QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
        const QStringList titles{u"Unos"_s,   u"IzborUnosa"_s, u"Razduzenje"_s,
                                 u"Stampa"_s, u"frmRazlog"_s,  u"frmPretraga"_s};
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(windows[i + 1]->windowTitle(), titles[i]);
    }

    // The server's client library and what only it pulls in stay out of a program on a register
    // file: they cost memory and start-up time it never uses.
    void registerFileMapsNoServerLibrary()
    {
        RunningProgram program;
        QVERIFY(frmNavigator->isVisible());
        QCOMPARE(MappedLibraries({u"libpq.so"_s, u"libldap"_s, u"libgssapi"_s}), QStringList());
    }

    void mainMenuHasFiveMenusAndSixCommandsInOrder()
    {
        RunningProgram program;
        QStringList seen;
        // Each menu becomes one string, "menu: entry, entry", so a single comparison covers
        // captions, grouping and order.
        for (QAction *menu : frmNavigator->MainMenu1->actions()) {
            QStringList entries;
            for (QAction *entry : menu->menu()->actions())
                entries << entry->text();
            seen << menu->text() + u": "_s + entries.join(u", "_s);
        }
        QCOMPARE(seen, (QStringList{u"Zaduzenje: Unos"_s,
                                    u"Izvestaji zaduzenja: Knjiga zaduzenja, Stampa dost.knjiga"_s,
                                    u"Razduzenje: Razduzenje dostavljaca"_s,
                                    u"Izvestaji razduzenja: Knjiga razduzenja"_s,
                                    u"Servis: Pretraga"_s}));
        // A mnemonic mark would stay in the action's text, so this shows that no caption carries
        // one.
        QVERIFY(!seen.join(QString()).contains(u'&'));
    }

    void aCommandNeverOpensASecondInstance()
    {
        RunningProgram program;
        frmNavigator->Unos1->trigger();
        QVERIFY(frmIzborUnosa->isVisible());
        // The dialog is still open when the command comes for the second time.
        frmNavigator->Show();
        frmNavigator->Unos1->trigger();
        QCOMPARE(Application->ActiveWindow(), frmIzborUnosa);
        int dialogs = 0;
        // Instances are counted by title among all top-level widgets, since the global pointer
        // could not reveal a second one. A hidden window adds 0.
        for (QWidget *w : QApplication::topLevelWidgets())
            dialogs += w->isVisible() && w->windowTitle() == u"IzborUnosa"_s;
        QCOMPARE(dialogs, 1);
    }

    void closingTheMainWindowEndsTheProgramStoringNothing()
    {
        TempRegister reg;
        int closes = 0;
        // The forms exist only while RunProgram runs, so the steps are queued and carried out from
        // its event loop. Closing the main window last lets RunProgram return.
        QTimer::singleShot(0, [&] {
            // The count must stay 0: the end of the program does not go through the OnClose of a
            // window left open.
            frmUnos->OnClose = [&] { ++closes; };
            frmIzborUnosa->Show();
            frmUnos->Show();
            // The typed digits are an entry begun but not stored, which must not reach the
            // register as a row.
            QTest::keyClicks(frmUnos->DBEdit1, u"123"_s);
            frmNavigator->close();
        });
        QCOMPARE(RunProgram(), 0);
        QCOMPARE(closes, 0);
        QCOMPARE(reg.Select(u"select count(*) from dolvek"_s), (QList<QStringList>{{u"0"_s}}));
    }

    void failedStartUp_data()
    {
        // A row fills content or sql, not both; with both empty the start-up finds no register
        // file.
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("sql");        // run on a new SQLite file instead
        QTest::addColumn<QString>("says");
        QTest::newRow("no register") << QByteArray() << QString() << u"Dolvek.DB"_s;
        QTest::newRow("not SQLite")
            << QByteArray("just some text, not a database\n") << QString() << u"Dolvek.DB"_s;
        QTest::newRow("no table dolvek")
            << QByteArray() << u"create table other (x)"_s << u"dolvek"_s;
        // The message must name the missing column, here Vrsta.
        QTest::newRow("a column missing")
            << QByteArray()
            << u"create table dolvek (ID integer primary key, RedBr text, Datum date)"_s
            << u"Vrsta"_s;
        QTest::newRow("Paradox table") << ParadoxHeader() << QString() << u"dolvek-import"_s;
        // The table behind the view has the Vrsta column that the row above lacks, so the refusal
        // rests on dolvek being a view.
        QTest::newRow("a view named dolvek")
            << QByteArray()
            << u"create table t (ID integer primary key, RedBr text, Datum date, Vrsta text, "
               "Reon text, Broj text, Pbroj text, Primalac text, Status text default 'Zaduzena', "
               "Potpis text, Napomena text, Ars text, Ar text, R text); "
               "create view dolvek as select * from t"_s
            << u"dolvek is a view, not a table"_s;
    }
    void failedStartUp()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sql);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        // The program is started inside the temporary directory, where Dolvek.DB is the only file
        // a row can have put.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString file = dir.filePath(u"Dolvek.DB"_s);
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (!sql.isEmpty())
            RunSql(file, sql.toUtf8().constData());
        // The bytes before the start, for comparison afterwards. They stay empty when there is no
        // file.
        QByteArray stored;
        if (QFile f(file); f.open(QIODevice::ReadOnly))
            stored = f.readAll();

        // The counter must stand before the program starts, or a window shown briefly would be
        // missed.
        ShowCounter counter;
        // Neither 0 nor 1, so a start that gives no exit code cannot pass as a failure reported
        // properly.
        int code = -1;
        const auto boxes = AnswerBoxes([&] { code = RunProgram(); });
        // Restored before the checks, because a failed check leaves the function at once and later
        // tests would then run in a deleted directory.
        QDir::setCurrent(before);

        QCOMPARE(code, 1);
        QCOMPARE(counter.shown, 0);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, u"Application Error"_s);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes[0].text.contains(u"in module tst_startup"_s), qPrintable(boxes[0].text));
        QVERIFY2(boxes[0].text.contains(says), qPrintable(boxes[0].text));
        QByteArray after;
        if (QFile f(file); f.open(QIODevice::ReadOnly))
            after = f.readAll();
        // A refused file is left byte for byte as it was.
        QCOMPARE(after, stored);
        // With no file at the start none may appear: stored is empty, so the file must not exist.
        QCOMPARE(QFile::exists(file), !stored.isEmpty());
        // After a failed start the global form pointers are null, not left dangling.
        QVERIFY(!frmNavigator && !frmUnos);
    }
};

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
