// dolvek-import: moves a letter register kept as a Paradox table into a new register Dolvek.DB
// in the working directory.

#include "Import.h"

#include "common/CommandLine.h"

#include "Exceptions.h"
#include "LetterRegister.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// An unset day gives "none"; a set one gives the ISO form, so 5 March 2024 reads 2024-03-05.
QString Day(const std::optional<QDate> &day)
{
    return day ? day->toString(Qt::ISODate) : u"none"_s;
}

void PrintReport(QTextStream &out, const QString &old, const ImportReport &report, bool server)
{
    // Both values go into one arg call, which fills %1 and %2 in a single pass. With chained
    // calls, a path that itself contains "%2" would have the target text put inside it.
    out << u"Imported %1 into %2"_s.arg(QDir::toNativeSeparators(old),
                                        server ? u"the server register named in Dolvek.pg"_s
                                               : QDir::toNativeSeparators(QDir::current().filePath(
                                                     QString::fromUtf16(Register::FileName))))
        << Qt::endl;
    out << u"rows read: %1"_s.arg(report.rowsRead) << Qt::endl;
    out << u"rows written: %1"_s.arg(report.rowsWritten) << Qt::endl;
    out << u"first day: %1"_s.arg(Day(report.firstDay)) << Qt::endl;
    out << u"last day: %1"_s.arg(Day(report.lastDay)) << Qt::endl;
    out << u"texts cut to 30 characters: %1"_s.arg(report.textsCut) << Qt::endl;
    // Code page 0 means that none was named, so the line is left out. With --codepage 852 in
    // effect it reads "code page: 852 (from --codepage)".
    if (report.codePage > 0)
        out << u"code page: %1 (%2)"_s.arg(report.codePage)
                   .arg(report.codePageFromHeader ? u"from the table's header"_s
                                                  : u"from --codepage"_s)
            << Qt::endl;
    if (!report.leftOutColumns.isEmpty())
        out << u"columns not imported (the register has no place for them): %1"_s.arg(
                   report.leftOutColumns.join(u", "_s))
            << Qt::endl;
}

} // namespace

// Turns the command line into an ImportRequest and leaves the work to ImportRegister. The result
// is 0 with the report on stdout, or 1 with the message on stderr.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Register::Install();
    ToolCommandLine commandLine(
        u"Moves a letter register kept as a Paradox table (OLD) into a new register Dolvek.DB "
        u"in the working directory. OLD is only read."_s,
        u"[--codepage N] [--server] OLD"_s);
    QCommandLineParser &parser = commandLine.Parser();
    const QCommandLineOption codePage(
        u"codepage"_s,
        u"Read the texts in code page N (e.g. 1250 or 852) instead of the one "
        u"the table's header names."_s,
        u"N"_s);
    parser.addOption(codePage);
    const QCommandLineOption server(
        u"server"_s, u"Import into the empty server register that Dolvek.pg in the working "
                     u"directory names; OLD may then be a register file Dolvek.DB as well."_s);
    parser.addOption(server);
    parser.addPositionalArgument(u"OLD"_s, u"The old register, a Paradox table file."_s);
    // The options and the positional argument must be registered before this call parses the
    // command line. The isSet and value queries, and constFirst, which needs a non-empty list,
    // depend on its result.
    const QStringList arguments = commandLine.Process(1);
    QTextStream out(stdout);
    QTextStream err(stderr);

    ImportRequest request;
    request.oldTable = arguments.constFirst();
    // PrintReport builds the path it shows from QDir::current() again, so the two agree only while
    // the import leaves the working directory unchanged.
    request.folder = QDir::currentPath();
    request.server = parser.isSet(server);
    if (parser.isSet(codePage)) {
        bool ok = false;
        const int n = parser.value(codePage).toInt(&ok);
        // "cp1250" fails the conversion, while "0" and "-5" convert but fail the range test.
        // UsageError must not return, because n is stored right after it.
        if (!ok || n <= 0)
            commandLine.UsageError(u"--codepage takes a code page number, such as 1250, not "
                                   u"\"%1\""_s.arg(parser.value(codePage)));
        request.codePage = n;
    }

    try {
        const ImportReport report = ImportRegister(request);
        PrintReport(out, request.oldTable, report, request.server);
        return 0;
    } catch (const Exception &error) {
        QString message = error.Message();
        // A further sentence follows the message, so "Disk full" becomes "Disk full." and a
        // message that already ends in a full stop stays as it is.
        if (!message.endsWith(u'.'))
            message += u'.';
        // Both closing sentences are true only if ImportRegister leaves no partial result behind
        // when it throws; keep to that when changing the import.
        err << u"dolvek-import: %1"_s.arg(message) << Qt::endl
            << (request.server ? u"Nothing was imported; the server register was left as it was."_s
                               : u"Nothing was imported; no register was made."_s)
            << Qt::endl;
        return 1;
    }
}
