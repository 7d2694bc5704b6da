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

// What the start-up checks of a column, and the creation declares.
struct ColumnKind {
    QString type;
    QString defaultValue; // as the file gives it back; empty for none
};

ColumnKind KindOf(const QString &column)
{
    if (column == u"ID"_s)
        return {u"INTEGER"_s, QString()};
    if (column == u"Datum"_s)
        return {u"DATE"_s, u"date('now','localtime')"_s};
    if (column == u"Status"_s)
        return {u"TEXT"_s, u"'Zaduzena'"_s};
    return {u"TEXT"_s, QString()};
}

QString Schema()
{
    QStringList columns;
    for (const QString &name : Register::ColumnNames()) {
        const ColumnKind kind = KindOf(name);
        QString column = name + u' ' + kind.type;
        if (name == u"ID"_s)
            column += u" PRIMARY KEY"_s;
        // An expression in parentheses, a constant as it is.
        if (!kind.defaultValue.isEmpty())
            column += (kind.defaultValue.startsWith(u'\'') ? u" DEFAULT %1"_s : u" DEFAULT (%1)"_s)
                          .arg(kind.defaultValue);
        if (name == u"ID"_s)
            column += u" CHECK (ID BETWEEN -2147483648 AND 2147483647)"_s;
        else if (name == u"Datum"_s)
            // ISO text of a real day, or NULL: julianday() carries '2026-02-31' into March, so
            // only a real day reads back as itself.
            column += u" CHECK (Datum IS date(julianday(Datum)))"_s;
        else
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

// The kind of object, the key, the declared types and the defaults, as the creation makes them:
// a table that only has the right column names would store letters that nothing finds.
void CheckDeclarations(sqlite3 *db, const QString &file)
{
    const auto refuse = [&](const QString &what) {
        throw EDatabaseError(u"%1 is not a Dostava register: %2"_s.arg(file, what));
    };
    {
        Statement list(db, u"PRAGMA main.table_list(\"dolvek\")"_s);
        if (list.Step()) {
            const QString type = list.Value(2).toString();
            if (type != u"table"_s)
                refuse(u"dolvek is a %1, not a table"_s.arg(type));
            if (list.Value(4).toLongLong() != 0)
                refuse(u"the table dolvek has no row numbers (WITHOUT ROWID)"_s);
        }
    }
    Statement info(db, u"PRAGMA main.table_info(\"dolvek\")"_s);
    QStringList wrong;
    bool idIsKey = false;
    int keyColumns = 0;
    while (info.Step()) {
        const QString column = info.Value(1).toString();
        const QString declared = info.Value(2).toString();
        const QVariant defaultValue = info.Value(4);
        const bool key = info.Value(5).toLongLong() != 0;
        keyColumns += key ? 1 : 0;
        QString expected;
        for (const QString &registerColumn : Register::ColumnNames()) {
            if (registerColumn.compare(column, Qt::CaseInsensitive) == 0)
                expected = registerColumn;
        }
        if (expected.isEmpty())
            continue; // a column of its own is no harm: nothing the program stores goes there
        if (expected == u"ID"_s)
            idIsKey = key;
        const ColumnKind kind = KindOf(expected);
        if (declared.compare(kind.type, Qt::CaseInsensitive) != 0)
            wrong << u"%1 is declared %2, not %3"_s.arg(
                expected, declared.isEmpty() ? u"without a type"_s : declared, kind.type);
        const QString given = defaultValue.isNull() ? QString() : defaultValue.toString();
        if (given != kind.defaultValue)
            wrong << u"%1 defaults to %2, not %3"_s.arg(
                expected, given.isEmpty() ? u"nothing"_s : given,
                kind.defaultValue.isEmpty() ? u"nothing"_s : kind.defaultValue);
    }
    if (!idIsKey || keyColumns != 1)
        refuse(u"the column ID of the table dolvek is not its integer key"_s);
    if (!wrong.isEmpty())
        refuse(u"in the table dolvek "_s + wrong.join(u"; "_s));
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
    CheckDeclarations(db, name);
    return columns;
}

} // namespace Register
