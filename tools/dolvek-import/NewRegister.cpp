/*
 * Builds a new SQLite register beside its final place and gives it its real name once it is
 * complete. The constructor creates the file, opens a transaction and prepares one INSERT, which
 * Insert() reuses for each letter. Publish() must come last, as it finalizes that statement and
 * closes the database. Without a successful Publish() the destructor rolls back and deletes the
 * temporary file.
 */
#include "NewRegister.h"

#include "ImportError.h"

#include "LetterRegister.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

void Exec(sqlite3 *db, const char *sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseStoreError(db, rc);
}

// Numbers the parameters in column order: ID is ?1, Datum ?2 and the texts start at ?3, which is
// where Insert() binds them.
QString InsertStatement()
{
    QStringList columns{u"ID"_s, u"Datum"_s};
    columns << Letter::TextColumns();
    QStringList values;
    for (int i = 1; i <= columns.size(); ++i)
        values << u"?%1"_s.arg(i);
    return u"INSERT INTO dolvek (%1) VALUES (%2)"_s.arg(columns.join(u", "_s),
                                                        values.join(u", "_s));
}

} // namespace

NewRegister::NewRegister(const QString &folder)
    : m_folder(folder)
{
    const QDir dir(folder);
    // The empty name lets the first round through; after that n rises until the name is free.
    // Process 4711 starts with ".Dolvek.DB.import-4711-0".
    for (int n = 0; m_temp.isEmpty() || QFile::exists(m_temp); ++n)
        m_temp = dir.filePath(
            u".%1.import-%2-%3"_s.arg(FileName()).arg(QCoreApplication::applicationPid()).arg(n));
    Register::Create(m_temp);
    try {
        const int rc = sqlite3_open_v2(QFile::encodeName(m_temp).constData(), &m_db,
                                       SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            RaiseStoreError(m_db, rc);
        // Without extended codes sqlite3_step() would report a plain SQLITE_CONSTRAINT, and
        // Insert() could not tell a repeated ID from other violations.
        sqlite3_extended_result_codes(m_db, 1);
        Exec(m_db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN IMMEDIATE");
        const QByteArray sql = InsertStatement().toUtf8();
        const int prc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_insert, nullptr);
        if (prc != SQLITE_OK)
            RaiseStoreError(m_db, prc);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the cleanup is done here.
        Close();
        Remove();
        throw;
    }
}

NewRegister::~NewRegister()
{
    Close();
    if (!m_published)
        Remove();
}

void NewRegister::Insert(const Letter &letter)
{
    sqlite3_reset(m_insert);
    // Bindings survive a reset. Without this a letter lacking a date or text would take over the
    // one of the letter before.
    sqlite3_clear_bindings(m_insert);
    sqlite3_bind_int64(m_insert, 1, letter.id);
    if (letter.datum) {
        const QByteArray day = letter.datum->toString(Qt::ISODate).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone before the statement is
        // stepped.
        sqlite3_bind_text(m_insert, 2, day.constData(), day.size(), SQLITE_TRANSIENT);
    }
    for (int i = 0; i < Letter::TextCount; ++i) {
        if (!letter.texts[i])
            continue;
        const QByteArray text = letter.texts[i]->toUtf8();
        sqlite3_bind_text(m_insert, i + 3, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(m_insert);
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw ImportError(u"the ID %1 is already used by an earlier row"_s.arg(letter.id));
    if (rc != SQLITE_DONE)
        RaiseStoreError(m_db, rc);
}

void NewRegister::Publish()
{
    // sqlite3_close() refuses a connection that still has statements, so the INSERT goes first.
    // Clearing both pointers keeps the destructor's Close() from releasing them again.
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
    Exec(m_db, "COMMIT");
    const int rc = sqlite3_close(m_db);
    m_db = nullptr;
    if (rc != SQLITE_OK)
        throw ImportError(u"The new register could not be closed"_s);

    // A hard link never replaces a register that appeared meanwhile.
    const QString target = QDir(m_folder).filePath(FileName());
    const QByteArray from = QFile::encodeName(m_temp);
    const QByteArray to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) == 0) {
        // From here the destructor must leave the file alone; the temporary name is merely a
        // second name for the finished register.
        m_published = true;
        ::unlink(from.constData());
        return;
    }
    if (errno == EEXIST)
        throw ImportError(u"A register %1 appeared in the folder during the import; it was left "
                          u"untouched"_s.arg(FileName()));
    // File systems without hard links.
    if (QFile::exists(target) || !QFile::rename(m_temp, target))
        throw ImportError(u"The new register could not be named %1"_s.arg(FileName()));
    m_published = true;
}

void NewRegister::Close()
{
    if (m_insert)
        sqlite3_finalize(m_insert);
    m_insert = nullptr;
    // Closing with the transaction open rolls it back.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void NewRegister::Remove()
{
    // SQLite keeps its rollback journal under the database's name with "-journal" added, so both
    // names are cleared; one that does not exist is no error.
    QFile::remove(m_temp);
    QFile::remove(m_temp + u"-journal"_s);
}
