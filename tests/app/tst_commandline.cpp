// The program reads no command line: arguments meant for the toolkit change nothing.
#include "Startup.h"

#include <QApplication>
#include <QtTest>

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void toolkitArgumentsAreNotRead()
    {
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(QCoreApplication::arguments().size(), 1);
        QVERIFY(QCoreApplication::arguments().constFirst().endsWith(u"tst_commandline"));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    }
};

int main(int argc, char *argv[])
{
    // The program's start with arguments an operator might have given, as the toolkit reads them.
    char reverse[] = "-reverse";
    char platformName[] = "-platform";
    char minimal[] = "minimal";
    char *given[] = {argv[0], reverse, platformName, minimal, nullptr};
    const std::unique_ptr<QApplication> platform = CreatePlatform(4, given);
    tst_CommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
