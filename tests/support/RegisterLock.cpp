/*
 * Opens a separate SQLite connection and leaves its transaction open, so the lock lasts until the
 * rollback.
 */
#include "support/RegisterLock.h"

#include <QFile>

#include <sqlite3.h>

RegisterLock::RegisterLock(const QString &file, const char *begin)
{
    m_held = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE,
                             nullptr) == SQLITE_OK &&
             sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
}

RegisterLock::~RegisterLock()
{
    Release();
}

void RegisterLock::Release()
{
    // A null handle marks a lock already released, so the destructor may follow an explicit
    // Release.
    if (!m_db)
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_held = false;
}
