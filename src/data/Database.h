#pragma once

#include <QString>

struct sqlite3;

// The one connection to the register file, opened on first use in the working directory and kept
// for the whole run. Opened with the journal on and full synchronous writes; a busy or locked file
// waits briefly, then raises a clear error. The file is never created here; a file that is not a
// register is refused with a message that says so.
class TDatabase {
public:
    static TDatabase &Default();

    // Opens the register file if it is not open yet and returns the connection. A connection
    // opened read-only because the file had no write permission is opened anew, between
    // statements, once the file may be written again.
    sqlite3 *Handle();
    bool IsOpen() const { return m_db != nullptr; }
    void Close();

    // File name of the register, relative to the working directory.
    QString FileName = QStringLiteral("Dolvek.DB");

private:
    sqlite3 *m_db = nullptr;
    QString m_readOnlyPath; // the file, while it is open read-only for its permissions
};
