#include "data/Register.h"

#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "data/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

QString Schema()
{
    QStringList columns;
    columns << u"ID INTEGER PRIMARY KEY CHECK (ID BETWEEN -2147483648 AND 2147483647)"_s;
    for (const QString &name : Register::ColumnNames()) {
        if (name == u"ID"_s)
            continue;
        if (name == u"Datum"_s) {
            // ISO text of a real day, or NULL: julianday() carries '2026-02-31' into March, so
            // only a real day reads back as itself.
            columns << u"Datum DATE DEFAULT (date('now','localtime')) "
                       u"CHECK (Datum IS date(julianday(Datum)))"_s;
            continue;
        }
        QString column = u"%1 TEXT"_s.arg(name);
        if (name == u"Status"_s)
            column += u" DEFAULT 'Zaduzena'"_s;
        column += u" CHECK (length(%1) <= %2)"_s.arg(name).arg(Register::TextWidth);
        columns << column;
    }
    return u"CREATE TABLE dolvek (\n  "_s + columns.join(u",\n  "_s) +
           u"\n);\n"
           // Count, list and overprint of a district's day, in running-number order.
           u"CREATE INDEX dolvek_reon_datum ON dolvek (Reon, Datum, RedBr);\n"
           // The summary book: one day grouped by district, counted from the index alone.
           u"CREATE INDEX dolvek_datum ON dolvek (Datum, Reon, Status, Vrsta, Ars, Ar);\n"
           // The search by letter number.
           u"CREATE INDEX dolvek_broj ON dolvek (Broj);\n"
           // Lists of the whole register in running-number order, without sorting it.
           u"CREATE INDEX dolvek_redbr ON dolvek (RedBr);\n"_s;
}

// Makes the new file under the final name without ever replacing one that appeared meanwhile.
void MoveIntoPlace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0)
        return;
    if (errno == EEXIST)
        throw EDatabaseError(u"The register %1 already exists; it was left untouched"_s.arg(to));
    // File systems without hard links.
    if (!QFile::rename(from, to))
        throw EDatabaseError(u"The register %1 could not be created"_s.arg(to));
}

} // namespace

namespace Register {

QStringList ColumnNames()
{
    return {u"ID"_s,       u"RedBr"_s, u"Datum"_s,    u"Vrsta"_s,  u"Reon"_s,
            u"Broj"_s,     u"Pbroj"_s, u"Primalac"_s, u"Status"_s, u"Potpis"_s,
            u"Napomena"_s, u"Ars"_s,   u"Ar"_s,       u"R"_s};
}

QSet<QString> DateColumns()
{
    return {u"datum"_s};
}

void Create(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        throw EDatabaseError(
            u"The register %1 already exists; it was left untouched"_s.arg(info.fileName()));

    QTemporaryFile temp(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX.new"_s);
    if (!temp.open())
        throw EDatabaseError(u"The register %1 cannot be created in %2: %3"_s.arg(
            info.fileName(), QDir::toNativeSeparators(info.absolutePath()), temp.errorString()));
    temp.close();
    temp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                        QFile::ReadGroup | QFile::ReadOther);

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(temp.fileName()).constData(), &db,
                                   SQLITE_OPEN_READWRITE, nullptr);
    try {
        if (rc != SQLITE_OK)
            RaiseStoreError(db, rc);
        sqlite3_extended_result_codes(db, 1);
        ExecSql(db, u"PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL"_s);
        ExecSql(db, u"BEGIN;\n"_s + Schema() + u"COMMIT;"_s);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
    MoveIntoPlace(temp.fileName(), info.absoluteFilePath());
}

QList<TTableColumn> Verify(sqlite3 *db)
{
    const QString name = [&] {
        const char *path = sqlite3_db_filename(db, "main");
        return path && *path ? QFileInfo(QString::fromUtf8(path)).fileName() : u"Dolvek.DB"_s;
    }();
    QList<TTableColumn> columns;
    try {
        columns = ReadTableColumns(db, QString::fromUtf16(TableName));
    } catch (const EDatabaseError &error) {
        throw EDatabaseError(u"%1 is not a Dostava register: %2"_s.arg(name, error.Message()));
    }
    if (columns.isEmpty())
        throw EDatabaseError(u"%1 is not a Dostava register: it has no table dolvek"_s.arg(name));
    QSet<QString> present;
    for (const TTableColumn &column : std::as_const(columns))
        present.insert(column.name.toLower());
    QStringList missing;
    for (const QString &column : ColumnNames()) {
        if (!present.contains(column.toLower()))
            missing << column;
    }
    if (!missing.isEmpty())
        throw EDatabaseError(
            u"%1 is not a Dostava register: the table dolvek lacks the column%2 %3"_s.arg(
                name, missing.size() > 1 ? u"s"_s : QString(), missing.join(u", "_s)));
    return columns;
}

} // namespace Register
