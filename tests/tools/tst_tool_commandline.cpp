// The command-line conventions every tool keeps: --help and --version on stdout with code 0,
// usage errors as one line on stderr with code 2, nothing done.
#include "support/TempRegister.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Runs each command-line tool in a temporary folder and compares its exit code, stdout and stderr
// with a data row. The rows come from one table of tools and the arguments each needs, so a tool
// added there gets the common checks without further code. An empty expected text means the stream
// must be empty; other texts need only occur in it.
class tst_ToolCommandLine : public QObject {
    Q_OBJECT

private slots:
    void conventions_data();
    void conventions();
};

void tst_ToolCommandLine::conventions_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // The second value holds the arguments a valid call needs. They complete the faulty calls
    // below, so that each contains a single mistake.
    const QList<std::pair<QString, QStringList>> tools{
        {QStringLiteral(DOLVEK_INIT), {}},
        {QStringLiteral(DOLVEK_IMPORT), {u"OLD.DB"_s}},
        {QStringLiteral(DOLVEK_BACKUP), {u"kopija.DB"_s}},
    };
    for (const auto &[tool, needed] : tools) {
        const QString name = QFileInfo(tool).fileName();
        const auto row = [&](const char *what) -> QTestData & {
            // Prefixes the tool's file name, since the same checks repeat for each tool and the
            // row names should differ.
            return QTest::addRow("%s: %s", qPrintable(name), what);
        };
        row("--help") << tool << QStringList{u"--help"_s} << 0 << name + u" [options]"_s
                      << QString();
        row("--version") << tool << QStringList{u"--version"_s} << 0
                         << u"%1 %2\n"_s.arg(name, QStringLiteral(DOSTAVA_VERSION)) << QString();
        row("unknown option") << tool << (QStringList{u"--bogus"_s} + needed) << 2 << QString()
                              << name + u": Unknown option 'bogus'."_s;
        row("extra argument") << tool << (needed + QStringList{u"more"_s}) << 2 << QString()
                              << u"unexpected argument \"more\""_s;
        // A tool that needs no argument cannot lack one, so dolvek-init gets four rows here and
        // the other two get five each.
        if (!needed.isEmpty())
            row("argument missing") << tool << QStringList() << 2 << QString()
                                    << u"an argument is missing (usage: "_s + name;
    }
    QTest::newRow("dolvek-import: code page not a number")
        << QStringLiteral(DOLVEK_IMPORT) << QStringList{u"--codepage"_s, u"cp1250"_s, u"OLD.DB"_s}
        << 2 << QString() << u"--codepage takes a code page number, such as 1250, not \"cp1250\""_s;
}

void tst_ToolCommandLine::conventions()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    TempRegister work(false);
    const ToolRun run = RunTool(tool, work.Folder(), arguments);
    const QString &stdOut = run.out;
    const QString &stdErr = run.err;
    QCOMPARE(run.exitCode, exitCode);
    // Compared exactly because contains() is true for an empty string and would let any output
    // pass.
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // Exactly one line break: a usage text or second message after the error would fail here.
        QCOMPARE(stdErr.count(u'\n'), 1);
    }
    // Nothing was made.
    QCOMPARE(QDir(work.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(tst_ToolCommandLine)
#include "tst_tool_commandline.moc"
