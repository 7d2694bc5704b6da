/*
 * Brings up an X server and then a window manager on it, each step waiting for proof that the last
 * one took effect. The server proves itself by printing its display number, the manager by
 * creating a file in the temporary folder. The first failure sets m_error and ends the start; the
 * destructor stops whatever is running by then.
 */
#include "support/WindowSystem.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// How long a start may take before it counts as failed; no test measures it.
constexpr int StartLimitMs = 30000;

} // namespace

PrivateWindowSystem::PrivateWindowSystem()
{
    // -displayfd 1: the server picks a free display and writes its number to standard output,
    // so runs in parallel never collide on a fixed number.
    m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                               u"-nolisten"_s, u"tcp"_s});
    if (!m_server.waitForStarted(StartLimitMs)) {
        m_error = u"Xvfb did not start: "_s + m_server.errorString();
        return;
    }
    QByteArray number;
    // This one deadline also covers the later wait for openbox's file: if the number takes 10
    // seconds, at most 20 remain for the rest.
    const QDeadlineTimer deadline(StartLimitMs);
    // Only the newline shows that the number is complete: "1" may be the first half of "12\n",
    // which becomes display ":12".
    while (!number.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_error = u"Xvfb gave no display number: "_s +
                  QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_display = u":"_s + QString::fromLatin1(number.trimmed());
    // Set in this process's own environment, where the application object reads them when it is
    // constructed.
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");

    // openbox runs its start-up command once it manages the screen.
    const QString ready = m_dir.filePath(u"ready"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    environment.insert(u"HOME"_s, m_dir.path());
    m_manager.setProcessEnvironment(environment);
    m_manager.start(u"openbox"_s, {u"--sm-disable"_s, u"--startup"_s, u"touch "_s + ready});
    if (!m_manager.waitForStarted(StartLimitMs)) {
        m_error = u"openbox did not start: "_s + m_manager.errorString();
        return;
    }
    while (!QFile::exists(ready) && !deadline.hasExpired() &&
           m_manager.state() == QProcess::Running)
        QThread::msleep(20);
    if (!QFile::exists(ready))
        m_error = u"openbox did not take the screen: "_s +
                  QString::fromLocal8Bit(m_manager.readAllStandardError());
}

PrivateWindowSystem::~PrivateWindowSystem()
{
    // The manager is a client of the server, so it is stopped first. Each process is asked to end
    // and killed only if it outlasts the limit.
    for (QProcess *process : {&m_manager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(StartLimitMs)) {
            process->kill();
            process->waitForFinished();
        }
    }
}

QString PrivateWindowSystem::Run(const QString &program, const QStringList &arguments) const
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    client.setProcessEnvironment(environment);
    client.start(program, arguments);
    // The result is not checked: a client that fails to start gives an empty string, one that
    // overruns the limit gives its output so far.
    client.waitForFinished(StartLimitMs);
    return QString::fromLocal8Bit(client.readAllStandardOutput());
}
