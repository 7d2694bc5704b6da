/*
 * Gives command-line tools one way to parse arguments, print lines and end on bad usage. The
 * constructor prepares the process and the parser, the caller may add options through Parser(),
 * and Process then parses, so options added later are unknown to it. The application object must
 * exist first, since its arguments and name are read here.
 */
#include "CommandLine.h"

#include "NumericLocale.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void PrintLine(std::FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().append('\n').constData(), stream);
    std::fflush(stream);
}

} // namespace

ToolCommandLine::ToolCommandLine(const QString &description, const QString &usage)
    : m_usage(usage)
{
    ToolSetUp();
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
    m_parser.addVersionOption();
}

QStringList ToolCommandLine::Process(qsizetype positionals)
{
    if (!m_parser.parse(QCoreApplication::arguments()))
        UsageError(m_parser.errorText());
    if (m_parser.isSet(u"help"_s))
        m_parser.showHelp(0);
    if (m_parser.isSet(u"version"_s))
        m_parser.showVersion();
    const QStringList arguments = m_parser.positionalArguments();
    if (arguments.size() < positionals)
        UsageError(u"an argument is missing"_s);
    // at(positionals) is the first surplus argument: with positionals 1 and arguments A B, the
    // message names B.
    if (arguments.size() > positionals)
        UsageError(u"unexpected argument \"%1\""_s.arg(arguments.at(positionals)));
    return arguments;
}

void ToolCommandLine::UsageError(const QString &message) const
{
    const QString name = QCoreApplication::applicationName();
    // simplified() folds line breaks inside the message into spaces, which keeps the error on one
    // line.
    PrintLine(stderr,
              u"%1: %2 (usage: %1 %3; see %1 --help)"_s.arg(name, message, m_usage).simplified());
    std::exit(2);
}

void ToolError(const QString &message)
{
    PrintLine(stderr, QCoreApplication::applicationName() + u": "_s + message);
}

void ToolSays(const QString &message)
{
    PrintLine(stdout, message);
}

void ToolSetUp()
{
    KeepCNumbers();
    QCoreApplication::setApplicationVersion(QStringLiteral(DOSTAVA_VERSION));
}
