#pragma once

#include <QApplication>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// A private X server (Xvfb, its display number chosen by the server itself) with the openbox
// window manager, for the behaviours only a real window system shows. Start it before the
// application object: it points the platform at the new display. Both processes end with it.
class PrivateWindowSystem {
public:
    PrivateWindowSystem();
    ~PrivateWindowSystem();
    PrivateWindowSystem(const PrivateWindowSystem &) = delete;
    PrivateWindowSystem &operator=(const PrivateWindowSystem &) = delete;

    // Empty when both run; else what went wrong.
    QString Error() const { return m_error; }
    QString Display() const { return m_display; }

    // Runs an X client (xdotool, xprop) on the display; its standard output.
    QString Run(const QString &program, const QStringList &arguments) const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QString m_error;
};

// A test program's main on a private window system, as QTEST_MAIN is on the default one: the
// system starts before the application object, which connects to it, and `system` points at it
// while the tests run.
template <typename Test> int RunOnWindowSystem(int argc, char *argv[], PrivateWindowSystem *&system)
{
    PrivateWindowSystem started;
    if (!started.Error().isEmpty()) {
        qCritical("%s", qPrintable(started.Error()));
        return 1;
    }
    system = &started;
    QApplication platform(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
