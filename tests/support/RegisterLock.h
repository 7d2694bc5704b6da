#pragma once

#include <QString>

struct sqlite3;

// Another program's connection to a register file, holding a lock on it while it lives: the
// transaction `begin` starts ("BEGIN EXCLUSIVE" keeps every other connection out, "BEGIN
// IMMEDIATE" the writers) stays open until Release or the end of its scope. The file must exist.
class RegisterLock {
public:
    explicit RegisterLock(const QString &file, const char *begin = "BEGIN EXCLUSIVE");
    ~RegisterLock();
    RegisterLock(const RegisterLock &) = delete;
    RegisterLock &operator=(const RegisterLock &) = delete;

    // False when the file could not be opened or the transaction not begun.
    bool Held() const { return m_held; }
    // Ends the transaction and the connection.
    void Release();

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};
