/*
 * Launches the driver program and, when asked, blocks until its output shows that it stores.
 */
#include "support/StoreDriver.h"

#include <QProcess>

QString StartStoreDriver(QProcess &driver, const QString &folder, const QStringList &arguments,
                         QByteArray *output)
{
    driver.setWorkingDirectory(folder);
    driver.start(QStringLiteral(STORE_DRIVER), arguments);
    if (!driver.waitForStarted())
        return driver.errorString();
    if (!output)
        return {};
    // Output may arrive in pieces, so the marker is sought in all the text gathered. The 30
    // seconds limit each wait, not the whole loop.
    while (!output->contains("storing\n")) {
        if (!driver.waitForReadyRead(30000))
            return QStringLiteral("the driver does not store: ") +
                   QString::fromUtf8(driver.readAllStandardError());
        *output += driver.readAllStandardOutput();
    }
    return {};
}
