#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private CUPS scheduler with its own configuration, spool and log folders, reached through
// its own socket: the program's printing meets real queues, and no test touches the machine's
// printers. Its queues keep the documents they were sent, so a test reads back what came out.
// Start it before anything asks for printers: it points the CUPS library at its socket.
class PrivatePrintServer {
public:
    // `queues` in order; the last becomes the default.
    explicit PrivatePrintServer(const QStringList &queues);
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer &) = delete;
    PrivatePrintServer &operator=(const PrivatePrintServer &) = delete;

    // Empty when the scheduler runs with its queues; else what went wrong.
    QString Error() const { return m_error; }

    // The jobs a queue has completed, oldest first, by their ids.
    QList<int> CompletedJobs(const QString &queue) const;
    // The document job `id` was sent, as the scheduler spooled it.
    QByteArray JobDocument(int id) const;
    // Waits until the scheduler has no job left to print.
    bool WaitUntilIdle() const;

    // Runs a CUPS client (lpstat, lpadmin) against the scheduler; its standard output.
    QString Run(const QString &program, const QStringList &arguments,
                int *exitCode = nullptr) const;

private:
    bool WriteFile(const QString &name, const QByteArray &text);
    // Runs lpadmin until it succeeds or the deadline passes; a null text on success, else its
    // last output.
    QString Administer(const QStringList &arguments, const QDeadlineTimer &deadline) const;

    QTemporaryDir m_dir;
    QProcess m_scheduler;
    QString m_socket;
    QString m_error;
};
