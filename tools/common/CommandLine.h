#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The tools' shared conventions: --help and --version on stdout with exit code 0, a usage error
// (an unknown option, a missing or extra argument) as one line on stderr with exit code 2.
class ToolCommandLine {
public:
    // usage: the arguments after the tool's name, e.g. "[--force] TARGET".
    ToolCommandLine(const QString &description, const QString &usage);

    QCommandLineParser &Parser() { return m_parser; }
    // Parses the application's arguments and handles --help, --version and usage errors (they
    // end the process); afterwards exactly `positionals` arguments are there.
    QStringList Process(qsizetype positionals);
    // A usage error found by the tool itself: prints it and ends the process with code 2.
    [[noreturn]] void UsageError(const QString &message) const;

private:
    QCommandLineParser m_parser;
    QString m_usage;
};

// Prints "<tool>: message" as one line on stderr.
void ToolError(const QString &message);
// Prints message as one line on stdout.
void ToolSays(const QString &message);
// Sets the C library's numbers back to the C notation after the application object has taken
// the user's locale (see NumericLocale.h).
void ToolSetUp();
