#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// The store driver (store_driver.cpp): a program of its own that stores letters as the entry form
// does, for tests of several programs at once and of a program killed while it stores.

// Starts it in the folder with the arguments (none: store until killed). When `storing`, waits
// until its loop runs and gives its output so far in `output`. Empty when it runs; otherwise what
// went wrong, with the driver's own words, for the test to check.
QString StartStoreDriver(QProcess &driver, const QString &folder, const QStringList &arguments,
                         QByteArray *output = nullptr);
