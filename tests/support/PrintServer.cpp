/*
 * Runs a private CUPS scheduler so that print tests can look at real jobs without a printer. The
 * constructor writes the configuration into a temporary folder, points this process at the
 * scheduler's socket, starts cupsd, waits for it to answer and then adds the queues. If a step
 * fails, it leaves a text in m_error and stops there. Afterwards the CUPS command-line tools,
 * started through Run, report on jobs, and printed documents are read straight from the spool
 * folder.
 */
#include "support/PrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// How long a start or a job may take before it counts as failed; no test measures it.
constexpr int LimitMs = 30000;

} // namespace

PrivatePrintServer::PrivatePrintServer(const QStringList &queues)
{
    if (!m_dir.isValid()) {
        m_error = u"no folder for the scheduler: "_s + m_dir.errorString();
        return;
    }
    for (const char *folder : {"spool", "tmp", "cache", "state", "log", "ppd"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    m_socket = m_dir.filePath(u"cups.sock"_s);
    const QByteArray root = m_dir.path().toLocal8Bit();
    // Anyone may do anything: the socket is in a private folder, and no queue reaches a device.
    const bool written =
        WriteFile(u"cupsd.conf"_s,
                  "Listen " + m_socket.toLocal8Bit() +
                      "\n"
                      "LogLevel info\n"
                      "Browsing No\n"
                      "WebInterface No\n"
                      "DefaultAuthType None\n"
                      "PreserveJobFiles Yes\n"
                      "PreserveJobHistory Yes\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                      "  </Limit>\n</Policy>\n") &&
        WriteFile(u"cups-files.conf"_s,
                  "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root +
                      "/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog " +
                      root + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " +
                      root + "/log/page_log\nFileDevice Yes\n");
    if (!written) {
        m_error = u"could not write the scheduler's configuration"_s;
        return;
    }
    // The CUPS library reads the server once, at its first use.
    qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
    // CUPS programs take a default queue from these variables, ahead of the one set below with
    // lpadmin -d.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    qputenv("CUPS_USER_CONFIG", m_dir.filePath(u"user"_s).toLocal8Bit());

    m_scheduler.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f cupsd stays in the foreground. Otherwise it would detach itself, and m_scheduler
    // could neither watch nor stop it.
    m_scheduler.start(u"cupsd"_s, {u"-f"_s, u"-c"_s, m_dir.filePath(u"cupsd.conf"_s), u"-s"_s,
                                   m_dir.filePath(u"cups-files.conf"_s)});
    if (!m_scheduler.waitForStarted(LimitMs)) {
        m_error = u"cupsd did not start: "_s + m_scheduler.errorString();
        return;
    }
    // One deadline covers both the wait for an answer and the adding of all queues.
    const QDeadlineTimer deadline(LimitMs);
    int status = -1;
    // Asks again every 50 ms until lpstat -r succeeds, and gives up early if the scheduler has
    // ended.
    while (!deadline.hasExpired() && m_scheduler.state() == QProcess::Running) {
        Run(u"lpstat"_s, {u"-r"_s}, &status);
        if (status == 0)
            break;
        QThread::msleep(50);
    }
    if (status != 0) {
        // The scheduler's own log usually tells why it does not answer, so it becomes the error
        // text.
        QFile log(m_dir.filePath(u"log/error_log"_s));
        log.open(QIODevice::ReadOnly);
        m_error = u"cupsd does not answer: "_s + QString::fromLocal8Bit(log.readAll());
        return;
    }
    for (const QString &queue : queues) {
        // Here -E enables the queue and lets it accept jobs, and /dev/null swallows what is
        // printed.
        const QString output =
            Administer({u"-p"_s, queue, u"-E"_s, u"-v"_s, u"file:///dev/null"_s}, deadline);
        if (!output.isNull()) {
            m_error = u"lpadmin could not add %1: %2"_s.arg(queue, output);
            return;
        }
    }
    // The last queue becomes the default: with First and Second, that is Second. An empty list
    // leaves none.
    if (!queues.isEmpty()) {
        const QString output = Administer({u"-d"_s, queues.last()}, deadline);
        if (!output.isNull())
            m_error = u"lpadmin could not make %1 the default: %2"_s.arg(queues.last(), output);
    }
}

// Repeats lpadmin until it succeeds, the deadline passes or the scheduler ends, and always tries
// at least once. A null string means success, anything else is the output of the last try.
QString PrivatePrintServer::Administer(const QStringList &arguments,
                                       const QDeadlineTimer &deadline) const
{
    // A scheduler that has just started, or that writes its printers' files after a change, now
    // and then drops a client's connection ("Bad file descriptor"); what counts is that the change
    // is made before the deadline.
    QString output;
    int status = -1;
    do {
        output = Run(u"lpadmin"_s, arguments, &status);
        if (status == 0)
            return QString();
        QThread::msleep(50);
    } while (!deadline.hasExpired() && m_scheduler.state() == QProcess::Running);
    // A failure without output must not look like success, so a null string is turned into an
    // empty one; callers test isNull, not isEmpty.
    return output.isNull() ? u""_s : output;
}

PrivatePrintServer::~PrivatePrintServer()
{
    // Also the case when the constructor gave up before starting cupsd.
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    // Asks politely first, so that cupsd can end its own child processes, and kills it only after
    // the time limit.
    m_scheduler.terminate();
    if (!m_scheduler.waitForFinished(LimitMs)) {
        m_scheduler.kill();
        m_scheduler.waitForFinished();
    }
}

bool PrivatePrintServer::WriteFile(const QString &name, const QByteArray &text)
{
    QFile file(m_dir.filePath(name));
    // A file written only in part counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString PrivatePrintServer::Run(const QString &program, const QStringList &arguments,
                                int *exitCode) const
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the client itself, so it reaches this scheduler even if the process environment has
    // changed since. The C locale keeps the output in the form that CompletedJobs parses.
    environment.insert(u"CUPS_SERVER"_s, m_socket);
    environment.insert(u"LC_ALL"_s, u"C"_s);
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, arguments);
    const bool finished = client.waitForFinished(LimitMs);
    // A client that did not start, crashed or ran out of time gives -1, which no caller can
    // mistake for success.
    if (exitCode)
        *exitCode =
            finished && client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    return QString::fromLocal8Bit(client.readAllStandardOutput());
}

QList<int> PrivatePrintServer::CompletedJobs(const QString &queue) const
{
    // "Second-7   root   1024   <date>", one line a job.
    const QRegularExpression line(u"^"_s + QRegularExpression::escape(queue) + u"-(\\d+)\\s"_s,
                                  QRegularExpression::MultilineOption);
    QList<int> jobs;
    const QString output = Run(u"lpstat"_s, {u"-W"_s, u"completed"_s, u"-o"_s, queue});
    for (const QRegularExpressionMatch &match : line.globalMatch(output))
        jobs.append(match.captured(1).toInt());
    // Ascending by number, whatever order lpstat lists them in, so the newest job is last.
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}

QByteArray PrivatePrintServer::JobDocument(int id) const
{
    // The spool name has the job number padded to five digits and then the document's number: job
    // 7 is d00007-001. Only a job's first document is read, and an unreadable file gives an empty
    // array.
    QFile file(m_dir.filePath(u"spool/d%1-001"_s.arg(id, 5, 10, QChar(u'0'))));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PrivatePrintServer::WaitUntilIdle() const
{
    const QDeadlineTimer deadline(LimitMs);
    while (!deadline.hasExpired()) {
        // Without -W, lpstat -o lists only unfinished jobs, so empty output means that none is
        // left. An error message is output too and keeps the wait going until the limit, when
        // false is returned.
        if (Run(u"lpstat"_s, {u"-o"_s}).trimmed().isEmpty())
            return true;
        QThread::msleep(50);
    }
    return false;
}
