#include "Database.h"

#include "DatabaseError.h"
#include "ParadoxHeader.h"
#include "PgStore.h"
#include "Statement.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int BusyTimeoutMs = 2000;
// The program runs a few dozen different statements; more than this are not worth keeping.
constexpr int MaxKeptStatements = 64;
const QString ReadableCheckSql = u"SELECT 1 FROM sqlite_schema LIMIT 1"_s;

// Refuses, before SQLite sees it, a file that is a Paradox table or no SQLite database at all.
void CheckFileKind(const QString &path, const QString &name, const QString &paradoxRefusal)
{
    QFile file(path);
    // Unbuffered: the header is all that is read, not a buffer's worth of the file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EDatabaseError(u"The register %1 cannot be read: %2"_s.arg(name, file.errorString()));
    const QByteArray head = file.read(100);
    if (IsParadoxHeader(head))
        throw EDatabaseError(paradoxRefusal.arg(name));
    if (!head.isEmpty() && !head.startsWith(QByteArray("SQLite format 3", 16)))
        throw EDatabaseError(
            u"%1 is not a Dostava register: it is not an SQLite database"_s.arg(name));
}

// A file without any write permission is treated as read-only even for a user (root) whom the
// system would let write it anyway.
bool MarkedReadOnly(const QFileInfo &file)
{
    // The mode bits only: the "User" flags ask the system, which lets root write anything.
    return !file.permission(QFile::WriteOwner) && !file.permission(QFile::WriteGroup) &&
           !file.permission(QFile::WriteOther);
}

} // namespace

sqlite3 *OpenStoreConnection(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    try {
        if (rc != SQLITE_OK)
            RaiseStoreError(db, rc);
        sqlite3_extended_result_codes(db, 1);
        // A double-quoted name must never turn into a text.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        if (!sqlite3_db_readonly(db, "main"))
            ExecSql(db, u"PRAGMA journal_mode=DELETE"_s);
        ExecSql(db, u"PRAGMA synchronous=FULL"_s);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

TDatabase::~TDatabase() = default;

TDatabase &TDatabase::Default()
{
    static TDatabase database;
    return database;
}

void TDatabase::Describe(const StoreDescription &description)
{
    Close();
    m_description = description;
    FileName = description.fileName;
    ServerFileName = description.serverFileName;
}

sqlite3 *TDatabase::Handle()
{
    if (m_db && !m_readOnlyPath.isEmpty() && !MarkedReadOnly(QFileInfo(m_readOnlyPath)) &&
        sqlite3_get_autocommit(m_db)) {
        // Kept statements only wait for their next use; statements in use keep the connection.
        FinalizeKept();
        if (!sqlite3_next_stmt(m_db, nullptr))
            Close();
    }
    if (m_db)
        return m_db;

    const QFileInfo info(QDir::current(), FileName);
    const QString name = info.fileName();
    RefuseBoth(QDir::current());
    if (!info.exists())
        throw EDatabaseError(u"The register %1 was not found in %2"_s.arg(
            name, QDir::toNativeSeparators(info.absolutePath())));
    if (!m_description.checkFile)
        throw EDatabaseError(u"No register was described to the program"_s);
    CheckFileKind(info.absoluteFilePath(), name, m_description.paradoxRefusal);

    const bool readOnly = MarkedReadOnly(info);
    sqlite3 *db = OpenStoreConnection(info.absoluteFilePath(),
                                      readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    try {
        m_columns.insert(m_description.table.toLower(), m_description.checkFile(db, name));
    } catch (...) {
        m_columns.clear();
        sqlite3_close_v2(db);
        throw;
    }
    m_db = db;
    m_readOnlyPath = readOnly ? info.absoluteFilePath() : QString();
    // The check of the register's table has just read the file.
    m_checkedOnce = m_checkOnce > 0;
    return m_db;
}

void TDatabase::RefuseBoth(const QDir &folder) const
{
    if (QFileInfo::exists(folder.filePath(FileName)) &&
        QFileInfo::exists(folder.filePath(ServerFileName)))
        throw EDatabaseError(
            u"%1 holds both the register %2 and %3, which names a register "
            u"server; remove the one not in use"_s.arg(
                QDir::toNativeSeparators(folder.absolutePath()), FileName, ServerFileName));
}

PgStore *TDatabase::Server()
{
    if (m_db)
        return nullptr;
    if (m_server)
        return m_server.get();
    const QDir folder = QDir::current();
    if (!QFileInfo::exists(folder.filePath(ServerFileName)))
        return nullptr;
    RefuseBoth(folder);
    m_server = std::make_unique<PgStore>(ServerFileName, m_description);
    return m_server.get();
}

std::unique_ptr<Statement> TDatabase::Prepare(const QString &sql)
{
    sqlite3 *db = Handle();
    if (sqlite3_stmt *kept = m_kept.take(sql))
        return std::make_unique<Statement>(db, sql, kept);
    return std::make_unique<Statement>(db, sql);
}

void TDatabase::Keep(std::unique_ptr<Statement> statement)
{
    if (!statement || !statement->Handle())
        return;
    const QString &sql = statement->Sql();
    if (statement->Db() != m_db || m_kept.contains(sql))
        return; // finalized with the statement
    if (m_kept.size() >= MaxKeptStatements)
        FinalizeKept();
    m_kept.insert(sql, statement->Release());
}

TDatabase::CheckOnce::CheckOnce()
{
    TDatabase &database = Default();
    if (database.m_checkOnce++ == 0)
        database.m_checkedOnce = false;
}

TDatabase::CheckOnce::~CheckOnce()
{
    --Default().m_checkOnce;
}

void TDatabase::CheckReadable()
{
    if (m_checkedOnce && m_checkOnce > 0 && m_db)
        return;
    // Stepping takes the read lock; a schema changed on the file makes the step prepare the
    // check anew, which reads the new schema in.
    std::unique_ptr<Statement> check = Prepare(ReadableCheckSql);
    const int before = sqlite3_stmt_status(check->Handle(), SQLITE_STMTSTATUS_REPREPARE, 0);
    check->Step();
    const bool schemaChanged =
        sqlite3_stmt_status(check->Handle(), SQLITE_STMTSTATUS_REPREPARE, 0) != before;
    if (schemaChanged)
        FinalizeKept();
    Keep(std::move(check));
    m_checkedOnce = m_checkOnce > 0;
}

// On the server register a store serialises itself with the others of its group (PgStore), so
// there is no file-wide write lock to take here.
TDatabase::WriteTransaction::WriteTransaction()
    : m_db(Default().Server() ? nullptr : Default().Handle())
{
    if (m_db)
        ExecSql(m_db, u"BEGIN IMMEDIATE"_s);
}

TDatabase::WriteTransaction::~WriteTransaction()
{
    End();
}

void TDatabase::WriteTransaction::End()
{
    // A store in it has committed it already; otherwise only reads were made.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_db = nullptr;
}

TranslatedSql TDatabase::Translate(const QString &localSql)
{
    if (const auto found = m_translated.constFind(localSql); found != m_translated.constEnd())
        return *found;
    TranslatedSql sql = TranslateLocalSql(localSql, m_description.dateColumns);
    if (m_translated.size() >= MaxKeptStatements)
        m_translated.clear();
    m_translated.insert(localSql, sql);
    return sql;
}

const QList<TTableColumn> &TDatabase::Columns(const QString &table)
{
    PgStore *server = Server();
    sqlite3 *db = server ? nullptr : Handle();
    const QString key = table.toLower();
    auto found = m_columns.constFind(key);
    if (found == m_columns.constEnd())
        found =
            m_columns.insert(key, server ? server->Columns(table) : ReadTableColumns(db, table));
    return *found;
}

void TDatabase::FinalizeKept()
{
    // Whatever was read of the old schema goes with the statements prepared on it.
    m_columns.clear();
    for (sqlite3_stmt *statement : std::as_const(m_kept))
        sqlite3_finalize(statement);
    m_kept.clear();
}

void TDatabase::Close()
{
    FinalizeKept();
    m_translated.clear();
    m_server.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_readOnlyPath.clear();
    m_checkedOnce = false;
}
