#pragma once

#include "LocalSql.h"
#include "StoreDescription.h"
#include "TableColumns.h"

#include <QDir>
#include <QHash>
#include <QString>

#include <memory>

class PgStore;
class Statement;
struct sqlite3;
struct sqlite3_stmt;

// Opens an SQLite connection to path with flags (SQLITE_OPEN_*) as every connection to a register
// is opened: extended result codes, no double-quoted texts, a brief wait on a busy file, the
// journal on (for a writable file) and full synchronous writes. Raises EDatabaseError and leaves
// nothing open when that fails.
sqlite3 *OpenStoreConnection(const QString &path, int flags);

// The one connection to the register file, opened on first use in the working directory and kept
// for the whole run. Opened with the journal on and full synchronous writes; a busy or locked file
// waits briefly, then raises a clear error. The file is never created here; a file that is not a
// register is refused with a message that says so.
class TDatabase {
public:
    static TDatabase &Default();
    ~TDatabase();

    // The store this connection holds, described by its owner before the first use; closes the
    // connection. FileName and ServerFileName take the description's names.
    void Describe(const StoreDescription &description);
    const StoreDescription &Description() const { return m_description; }

    // Opens the register file if it is not open yet and returns the connection. A connection
    // opened read-only because the file had no write permission is opened anew, between
    // statements, once the file may be written again.
    sqlite3 *Handle();
    bool IsOpen() const { return m_db != nullptr; }
    void Close();

    // A prepared statement of this text on the connection: one kept from an earlier use when
    // there is one (taken out of the keeping, so no two users share it), else prepared anew.
    std::unique_ptr<Statement> Prepare(const QString &sql);
    // Gives a statement from Prepare back for its next use; one of another connection (the
    // register was opened anew meanwhile) or whose text is kept already is finalized.
    void Keep(std::unique_ptr<Statement> statement);
    // Fails when the file cannot be read now (locked by another writer), and brings in a schema
    // that another connection changed, so that a statement of a dropped table fails its
    // preparing; the kept statements are then dropped, as they were prepared on the old schema.
    void CheckReadable();

    // Opens that belong together and read nothing, like the start-up's: while one of these
    // lives, the file is checked once, at the first check or at the opening of the file, and the
    // statements opened after that are not checked again.
    class CheckOnce {
    public:
        CheckOnce();
        ~CheckOnce();
        CheckOnce(const CheckOnce &) = delete;
        CheckOnce &operator=(const CheckOnce &) = delete;
    };
    // A write transaction of the connection (BEGIN IMMEDIATE) over what a store depends on: the
    // reads made in it stay true until the next store of a dataset, which runs in it and commits
    // it, so that no other program writes in between. Ended without a store (or by End), it rolls
    // back. It holds the register against other writers: end it before waiting for the operator.
    class WriteTransaction {
    public:
        // Raises when the register cannot be locked for writing.
        WriteTransaction();
        ~WriteTransaction();
        WriteTransaction(const WriteTransaction &) = delete;
        WriteTransaction &operator=(const WriteTransaction &) = delete;
        void End();

    private:
        sqlite3 *m_db;
    };
    // A statement of the local SQL as translated for the store. The same statements come back
    // again and again, and translating reads day texts against the locale's names, so the
    // translations are kept by their text until the connection closes. A text that fails to
    // translate raises and is not kept.
    TranslatedSql Translate(const QString &localSql);

    // The columns of a table of the open register as the file declares them; read once for the
    // connection and its schema (the register's own table is read by the check at opening).
    const QList<TTableColumn> &Columns(const QString &table);

    // File name of the register, relative to the working directory.
    QString FileName;
    // The file that names a register on a database server instead.
    QString ServerFileName;

    // The register on a database server when the working directory names one instead of holding
    // the register file, connected on first use; null for the register file. Both present is
    // refused. Asked before any use of the file: once the file is open, costs nothing.
    PgStore *Server();

private:
    void FinalizeKept();

    void RefuseBoth(const QDir &folder) const;

    StoreDescription m_description;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<PgStore> m_server;
    QHash<QString, sqlite3_stmt *> m_kept;         // prepared statements of m_db by their text
    QHash<QString, QList<TTableColumn>> m_columns; // tables of m_db by lower-case name
    QHash<QString, TranslatedSql> m_translated;    // local SQL texts as translated
    QString m_readOnlyPath;     // the file, while it is open read-only for its permissions
    int m_checkOnce = 0;        // CheckOnce scopes alive
    bool m_checkedOnce = false; // checked within them
};
