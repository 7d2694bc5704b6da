#pragma once

#include <QString>

struct sqlite3;

// Raises EDatabaseError for an SQLite result code: clear words for the cases an operator can do
// something about (locked, read-only, disk full, folder gone), then SQLite's own message.
[[noreturn]] void RaiseStoreError(sqlite3 *db, int rc);

// The clear words for a result code, without SQLite's message; empty when there are none.
QString StoreErrorText(int rc, const QString &fileName);
