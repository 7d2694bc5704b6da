/*
 * A table cursor that holds one row in memory and reaches other rows by small queries in rowid
 * order. DoOpen reads the table's columns and its first row; moves, posts and deletes then replace
 * the current rowid, values and record number together. Each query goes to the register server
 * when the database has one, and to the SQLite connection otherwise, with the same SQL text for
 * reading. The record number may be left unknown after a post or delete, and RecNo counts it when
 * it is next asked for.
 */
#include "Table.h"

#include "ColumnValue.h"
#include "Database.h"
#include "DatabaseError.h"
#include "PgStore.h"
#include "Statement.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Quotes inside a name are doubled, so a"b becomes "a""b" and stays one identifier.
QString QuotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// A table named as its file: "Name.DB" is the table Name.
QString SqlTableName(const QString &tableName)
{
    // The suffix matches in any letter case and takes three characters: "Goods.db" gives "Goods".
    if (tableName.endsWith(u".DB"_s, Qt::CaseInsensitive))
        return tableName.chopped(3);
    return tableName;
}

} // namespace

// The cursor keeps only its current row: its rowid and values. Positions are computed from the
// rowid order when asked for, so opening costs the same on any size of table.
struct TTable::Private {
    QString table;
    QStringList columns;
    QVector<TFieldType> types;
    QString selectList;
    // -1 stands for no current row. RecNo, HasRowAfterCurrent and Delete test for a negative
    // value, so a row's key must not be negative.
    qint64 currentId = -1;
    mutable int recNo = 0; // -1: not known yet
    TRecord current;
    // A store on a register server whose outcome was not learnt, settled at the next post.
    std::optional<PgStore::InDoubt> inDoubt;

    sqlite3 *Db() const { return TDatabase::Default().Handle(); }
    PgStore *Server() const { return TDatabase::Default().Server(); }

    // One row by a condition on rowid; false when there is none.
    bool Fetch(const QString &condition, const QVariantList &values, qint64 &id, TRecord &row) const
    {
        // The rowid comes first, so table column i is result column i + 1 in both branches below.
        // The condition is pasted in as SQL, while its values travel apart as parameters.
        const QString sql =
            u"SELECT rowid, %1 FROM %2 %3"_s.arg(selectList, QuotedName(table), condition);
        if (PgStore *server = Server()) {
            const std::vector<TRecord> rows = server->Select(sql, values);
            if (rows.empty())
                return false;
            Take(rows.front(), id, row);
            return true;
        }
        Statement statement(Db(), sql);
        // SQLite counts parameters from 1: values[0] is bound to ?1.
        for (int i = 0; i < values.size(); ++i)
            statement.Bind(i + 1, values[i]);
        // With no row, id and row keep what the caller put in them.
        if (!statement.Step())
            return false;
        id = statement.Value(0).toLongLong();
        row.resize(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = StoredToField(statement.Value(i + 1), types[i]);
        return true;
    }

    // A row read from a register server, its key first.
    void Take(const TRecord &stored, qint64 &id, TRecord &row) const
    {
        id = stored.value(0).toLongLong();
        row.resize(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = StoredToField(stored.value(i + 1), types[i]);
    }

    bool FetchAt(int recNo, qint64 &id, TRecord &row) const
    {
        // Record numbers start at 1 and the offset at 0, so record 5 skips four rows. SQLite has
        // to walk over the skipped rows, which is why InternalMove takes this way only when the
        // target is no neighbour.
        return Fetch(u"ORDER BY rowid LIMIT 1 OFFSET ?1"_s, {recNo - 1}, id, row);
    }

    qint64 Count(const QString &condition, const QVariantList &values) const
    {
        const QString sql = u"SELECT count(*) FROM %1 %2"_s.arg(QuotedName(table), condition);
        // A count yields one row whatever the condition matches, so front() has a row to give even
        // for an empty table.
        if (PgStore *server = Server())
            return server->Select(sql, values).front().value(0).toLongLong();
        Statement statement(Db(), sql);
        for (int i = 0; i < values.size(); ++i)
            statement.Bind(i + 1, values[i]);
        statement.Step();
        return statement.Value(0).toLongLong();
    }
};

TTable::TTable(QObject *parent)
    : TDataSet(parent)
    , d(std::make_unique<Private>())
{
}

TTable::~TTable() = default;

void TTable::DoOpen()
{
    const QString table = SqlTableName(TableName);
    QStringList columns;
    QVector<TFieldType> types;
    for (const TTableColumn &column : TDatabase::Default().Columns(table)) {
        columns << column.name;
        types << FieldTypeOfDeclared(column.declaredType);
    }
    // No columns means no such table; raising here leaves the cursor's own data untouched.
    if (columns.isEmpty())
        throw EDatabaseError(u"Table '%1' not found"_s.arg(TableName));
    BindFields(columns, types);

    // The new state is built aside and moved into d at the end, so a failing first read does not
    // leave d half filled.
    Private opened;
    opened.table = table;
    opened.columns = columns;
    opened.types = types;
    QStringList quoted;
    for (const QString &column : columns)
        quoted << QuotedName(column);
    opened.selectList = quoted.join(u", "_s);
    // An empty table opens as well: currentId stays -1 and recNo 0.
    if (opened.Fetch(u"ORDER BY rowid LIMIT 1"_s, {}, opened.currentId, opened.current))
        opened.recNo = 1;
    *d = std::move(opened);
}

void TTable::DoClose()
{
    *d = Private();
}

int TTable::RecordCount() const
{
    if (!Active())
        return 0;
    return static_cast<int>(d->Count(QString(), {}));
}

int TTable::RecNo() const
{
    if (d->currentId < 0)
        return 0;
    // The count includes the current row itself. With rowids 3, 7 and 9, the row 7 is record 2.
    // The result is kept until a post or delete makes it unknown again.
    if (d->recNo < 0)
        d->recNo = static_cast<int>(d->Count(u"WHERE rowid <= ?1"_s, {d->currentId}));
    return d->recNo;
}

void TTable::SetRecNo(int recNo)
{
    MoveTo(recNo);
}

void TTable::InternalMove(int recNo)
{
    // RecNo() may have to count first. A step to a neighbour then searches from the current rowid,
    // which costs the same anywhere in the table: from record 7 to 8 it takes the next higher
    // rowid. Other targets go by offset.
    const int from = RecNo();
    qint64 id = -1;
    TRecord row;
    bool found = false;
    if (from > 0 && recNo == from + 1)
        found = d->Fetch(u"WHERE rowid > ?1 ORDER BY rowid LIMIT 1"_s, {d->currentId}, id, row);
    else if (from > 0 && recNo == from - 1)
        found =
            d->Fetch(u"WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1"_s, {d->currentId}, id, row);
    else
        found = d->FetchAt(recNo, id, row);
    // Past either end the cursor stays on its row, with all three members unchanged.
    if (!found)
        return;
    d->currentId = id;
    d->current = row;
    d->recNo = recNo;
}

bool TTable::HasRowAfterCurrent() const
{
    if (d->currentId < 0)
        return false;
    const QString sql =
        u"SELECT EXISTS (SELECT 1 FROM %1 WHERE rowid > ?1)"_s.arg(QuotedName(d->table));
    // The server's boolean is compared in its text form, "t", while SQLite gives EXISTS as 0 or 1.
    if (PgStore *server = d->Server())
        return server->Select(sql, {d->currentId}).front().value(0).toString() == u"t"_s;
    Statement statement(d->Db(), sql);
    statement.Bind(1, d->currentId);
    statement.Step();
    return statement.Value(0).toLongLong() != 0;
}

QVariant TTable::ValueAt(int recNo, int index) const
{
    if (recNo == RecNo())
        return d->current.value(index);
    // A row other than the current one is fetched for this single value and not kept, so each call
    // costs a query.
    qint64 id = -1;
    TRecord row;
    return d->FetchAt(recNo, id, row) ? row.value(index) : QVariant();
}

QVariant TTable::BrowseValue(int index) const
{
    return d->current.value(index);
}

TRecord TTable::InternalRecord() const
{
    return d->current;
}

int TTable::RecordSize() const
{
    return static_cast<int>(d->columns.size());
}

void TTable::Edit()
{
    CheckActive();
    throw EDatabaseError(u"A stored row is not changed through the table"_s);
}

void TTable::Insert()
{
    TDataSet::Insert();
}

void TTable::Post()
{
    TDataSet::Post();
}

void TTable::Cancel()
{
    // The pending row is given up, so the doubt about its store must not reach the next post.
    d->inDoubt.reset();
    TDataSet::Cancel();
}

void TTable::InternalPost()
{
    if (PgStore *server = d->Server()) {
        // The doubt is held in d, so it outlives this call and is there when the row is posted
        // again. The returned record has its key first, as Take expects.
        const TRecord stored = server->Store(d->columns, m_assigned, m_buffer, d->inDoubt);
        qint64 storedId = -1;
        TRecord row;
        d->Take(stored, storedId, row);
        // The place of a newly stored row among the others is not known here, so RecNo has to
        // count it.
        if (d->currentId != storedId)
            d->recNo = -1;
        d->currentId = storedId;
        d->current = row;
        return;
    }
    sqlite3 *db = d->Db();
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_assigned.size(); ++i) {
        // An assigned null is still listed and stored as NULL; a column never assigned is left out
        // and gets its default.
        if (m_assigned[i]) {
            names << QuotedName(d->columns[i]);
            values << m_buffer[i];
        }
    }
    // Opened before the insert and committed after the row is read back: if any step between
    // raises, the destructor rolls the insert back.
    Transaction transaction(db);
    QStringList marks;
    // Numbered marks match the order of names: two assigned columns give "?1, ?2".
    for (int i = 0; i < values.size(); ++i)
        marks << u"?"_s + QString::number(i + 1);
    // Only the assigned columns, so the store's defaults fill the others.
    const QString sql = names.isEmpty()
                            ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(QuotedName(d->table))
                            : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                                  QuotedName(d->table), names.join(u", "_s), marks.join(u", "_s));
    Statement statement(db, sql);
    for (int i = 0; i < values.size(); ++i)
        statement.Bind(i + 1, values[i]);
    statement.Step();
    // This is the connection's latest insert, so no other insert may run on it before this line.
    const qint64 id = sqlite3_last_insert_rowid(db);
    qint64 storedId = -1;
    TRecord stored;
    // The row is read back rather than copied from the buffer, because defaults filled by the
    // store are missing there.
    if (!d->Fetch(u"WHERE rowid = ?1 LIMIT 1"_s, {id}, storedId, stored))
        throw EDatabaseError(u"The stored row could not be read back"_s);
    transaction.Commit();
    if (d->currentId != storedId)
        d->recNo = -1;
    d->currentId = storedId;
    d->current = stored;
}

void TTable::Delete()
{
    CheckActive();
    if (m_state == TDataSetState::Insert) {
        // A pending row is only dropped; nothing stored is touched.
        Cancel();
        return;
    }
    if (d->currentId < 0)
        throw EDatabaseError(u"Cannot delete from an empty table"_s);
    if (PgStore *server = d->Server()) {
        server->Remove(d->currentId);
    } else {
        sqlite3 *db = d->Db();
        Transaction transaction(db);
        {
            // The inner block finalizes the statement before the transaction commits.
            Statement statement(db, u"DELETE FROM %1 WHERE rowid = ?1"_s.arg(QuotedName(d->table)));
            statement.Bind(1, d->currentId);
            statement.Step();
        }
        transaction.Commit();
    }
    qint64 id = -1;
    TRecord row;
    // The deleted row's rowid still marks the place: the row after it becomes current, or else the
    // one before. With rowids 3, 7 and 9, deleting 7 leads to 9, and deleting 9 leads to 7.
    if (d->Fetch(u"WHERE rowid > ?1 ORDER BY rowid LIMIT 1"_s, {d->currentId}, id, row) ||
        d->Fetch(u"WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1"_s, {d->currentId}, id, row)) {
        d->recNo = -1;
        d->currentId = id;
        d->current = row;
    } else {
        // The last row is gone, so the cursor returns to the state of an empty table.
        d->currentId = -1;
        d->current.clear();
        d->recNo = 0;
    }
    // Both signals come after the cursor has its new row, since their receivers may read it at
    // once.
    emit rowsReset();
    emit currentChanged();
}
