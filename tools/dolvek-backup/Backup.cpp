#include "Backup.h"

#include "DatabaseError.h"
#include "LetterRegister.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A failed step, as the sentence the tool prints.
struct Failure {
    QString message;
};

class Connection {
public:
    Connection(const QString &path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_db)
            sqlite3_extended_result_codes(m_db, 1);
        if (rc != SQLITE_OK)
            throw Failure{u"%1 cannot be opened: %2"_s.arg(Native(path), Error())};
        // The program holds the file locked for as long as one store takes; wait that out.
        sqlite3_busy_timeout(m_db, 60000);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *Db() const { return m_db; }
    QString Error() const
    {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"out of memory"_s;
    }

    // The first column of the first row; text, or what went wrong in failure's words.
    QString Value(const QString &sql, const QString &failure) const
    {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        QString value;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                value =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        const QString error = Error();
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            throw Failure{failure.arg(error)};
        return value;
    }

    void Verify(const QString &path) const
    {
        try {
            Register::Verify(m_db);
        } catch (const EDatabaseError &error) {
            throw Failure{error.Message() + u" ("_s + Native(path) + u')'};
        }
    }

private:
    sqlite3 *m_db = nullptr;
};

// Gives the checked copy the target's name; without replace, never over a file that appeared
// meanwhile.
void MoveIntoPlace(const QString &from, const QString &to, bool replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (replace) {
        if (::rename(source.constData(), target.constData()) != 0)
            throw Failure{u"%1 cannot be written: %2"_s.arg(
                Native(to), QString::fromLocal8Bit(strerror(errno)))};
    } else if (::link(source.constData(), target.constData()) != 0) {
        if (errno == EEXIST)
            throw Failure{u"%1 exists; nothing was copied (--force replaces it)"_s.arg(Native(to))};
        // File systems without hard links: the name was free a moment ago.
        if (QFileInfo::exists(to) || ::rename(source.constData(), target.constData()) != 0)
            throw Failure{u"%1 cannot be written: %2"_s.arg(
                Native(to), QString::fromLocal8Bit(strerror(errno)))};
    }
    // The new name itself survives a power cut.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Copies source to temp under one read transaction of the source: a consistent picture of the
// register even while another process stores letters. Returns the letters the picture holds.
qint64 CopyPages(const QString &sourcePath, const QString &tempPath)
{
    // Read-write, so that a store cut off by a crash is rolled back before the copy, as the
    // program itself would on opening.
    const Connection source(sourcePath, SQLITE_OPEN_READWRITE);
    source.Verify(sourcePath);
    const Connection copy(tempPath, SQLITE_OPEN_READWRITE);
    copy.Value(u"PRAGMA synchronous=FULL"_s, Native(tempPath) + u" cannot be written: %1"_s);

    const QString unreadable = Native(sourcePath) + u" cannot be read: %1"_s;
    source.Value(u"BEGIN"_s, unreadable);
    const qint64 letters = source.Value(u"SELECT count(*) FROM dolvek"_s, unreadable).toLongLong();
    sqlite3_backup *backup = sqlite3_backup_init(copy.Db(), "main", source.Db(), "main");
    if (!backup)
        throw Failure{u"%1 cannot be written: %2"_s.arg(Native(tempPath), copy.Error())};
    int rc = sqlite3_backup_step(backup, -1);
    while (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        sqlite3_sleep(100);
        rc = sqlite3_backup_step(backup, -1);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finished != SQLITE_OK)
        throw Failure{u"%1 could not be copied to %2: %3"_s.arg(
            Native(sourcePath), Native(tempPath),
            QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finished)))};
    source.Value(u"COMMIT"_s, unreadable);
    return letters;
}

// Opens the finished copy afresh and checks it as a whole register holding letters letters.
void CheckCopy(const QString &tempPath, const QString &target, qint64 letters)
{
    const Connection copy(tempPath, SQLITE_OPEN_READONLY);
    const QString bad = u"the copy for %1 is damaged (%2); nothing was written"_s;
    const QString integrity =
        copy.Value(u"PRAGMA integrity_check"_s, bad.arg(Native(target), u"%1"_s));
    if (integrity != u"ok"_s)
        throw Failure{bad.arg(Native(target), integrity)};
    copy.Verify(target);
    const qint64 counted =
        copy.Value(u"SELECT count(*) FROM dolvek"_s, bad.arg(Native(target), u"%1"_s)).toLongLong();
    if (counted != letters)
        throw Failure{
            bad.arg(Native(target), u"%1 letters instead of %2"_s.arg(counted).arg(letters))};
}

} // namespace

BackupOutcome BackupRegister(const BackupRequest &request)
{
    BackupOutcome outcome;
    const QFileInfo source(request.source);
    QFileInfo target(request.target);
    if (target.isDir())
        target.setFile(
            QDir(target.absoluteFilePath())
                .filePath(u"Dolvek-%1.DB"_s.arg(QDate::currentDate().toString(Qt::ISODate))));
    outcome.source = Native(source.absoluteFilePath());
    outcome.target = Native(target.absoluteFilePath());
    try {
        if (!source.exists())
            throw Failure{u"%1 does not exist; run dolvek-backup in the register's folder"_s.arg(
                outcome.source)};
        if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath())
            throw Failure{u"%1 is the register itself; nothing was copied"_s.arg(outcome.target)};
        if (target.exists() && !request.replace)
            throw Failure{
                u"%1 exists; nothing was copied (--force replaces it)"_s.arg(outcome.target)};
        if (!target.absoluteDir().exists())
            throw Failure{u"the folder %1 does not exist; nothing was copied"_s.arg(
                Native(target.absolutePath()))};

        QTemporaryFile temp(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX.new"_s);
        if (!temp.open())
            throw Failure{u"%1 cannot be written: %2"_s.arg(outcome.target, temp.errorString())};
        temp.close();
        // The register holds people's names and addresses: the copy is the owner's alone.
        temp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                            QFile::WriteUser);
        outcome.letters = CopyPages(source.absoluteFilePath(), temp.fileName());
        CheckCopy(temp.fileName(), target.absoluteFilePath(), outcome.letters);
        MoveIntoPlace(temp.fileName(), target.absoluteFilePath(), request.replace);
    } catch (const Failure &failure) {
        outcome.error = failure.message;
    }
    return outcome;
}
