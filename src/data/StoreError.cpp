#include "StoreError.h"

#include "Database.h"
#include "DatabaseError.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

int ResultOfErrno(int rc, int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SQLITE_READONLY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SQLITE_FULL;
    default:
        return rc;
    }
}

// SQLite reports most failures of the file as an I/O error; the system's own error tells a
// read-only file or a full disk from a file that cannot be reached. That error is the last of
// the connection, or else the last one of the register file itself (a write refused to the open
// file leaves only the latter).
int ResultOfSystemError(sqlite3 *db, int rc)
{
    // The file was moved or its folder renamed while open: it cannot be reached where it was.
    if (rc == SQLITE_READONLY_DBMOVED)
        return SQLITE_CANTOPEN;
    if ((rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_CANTOPEN)
        return rc;
    const int mapped = ResultOfErrno(rc, sqlite3_system_errno(db));
    if (mapped != rc)
        return mapped;
    int fileError = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &fileError) != SQLITE_OK)
        return rc;
    return ResultOfErrno(rc, fileError);
}

} // namespace

QString StoreErrorText(int rc, const QString &fileName)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"The register %1 is locked by another program. Try again in a moment"_s.arg(
            fileName);
    case SQLITE_READONLY:
        return u"The register %1 is read-only: nothing can be stored in it"_s.arg(fileName);
    case SQLITE_FULL:
        return u"The disk holding the register is full: nothing more can be stored"_s;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return u"The register %1 cannot be reached: is its folder or disk still there?"_s.arg(
            fileName);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return u"%1 is not a Dostava register or is damaged"_s.arg(fileName);
    case SQLITE_CONSTRAINT:
        return u"The register %1 refused the values"_s.arg(fileName);
    default:
        return QString();
    }
}

void RaiseStoreError(sqlite3 *db, int rc)
{
    QString fileName = TDatabase::Default().FileName;
    if (db) {
        if (const char *path = sqlite3_db_filename(db, "main"); path && *path)
            fileName = QFileInfo(QString::fromUtf8(path)).fileName();
    }
    const QString own =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString words = StoreErrorText(db ? ResultOfSystemError(db, rc) : rc, fileName);
    if (words.isEmpty())
        throw EDatabaseError(own);
    throw EDatabaseError(u"%1 (%2)"_s.arg(words, own));
}
