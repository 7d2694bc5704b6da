/*
 * Shows the result of a SELECT from memory and caches changes to it. DoOpen only sets up a cursor;
 * the first access that needs rows reads them all through Private::Start. Edits and deletions
 * merely mark rows, and visible lists the positions of those still shown. ApplyUpdates sends the
 * marked rows through the update object's statements in one transaction, to the server or to
 * SQLite, and CancelUpdates puts the values as read back.
 */
#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "LocalSql.h"
#include "PgStore.h"
#include "ResultCursor.h"
#include "Statement.h"
#include "UpdateSQL.h"

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

enum class Change { None, Modified, Deleted };

struct Row {
    TRecord original; // as read, or as last applied
    TRecord current;  // as shown
    Change change = Change::None;
    // Identifies a row while positions shift; numbering starts at 1, so 0 stands for no row.
    quint64 serial = 0;
};

} // namespace

struct TQuery::Private {
    QStringList columns;
    std::vector<Row> rows;    // removed rows stay here, marked, until applied or cancelled
    std::vector<int> visible; // indexes into rows of the rows shown
    int current = 0;          // 1-based in visible; 0: none
    quint64 nextSerial = 1;
    // The result, until it is first needed and read.
    std::unique_ptr<ResultCursor> cursor;

    // Has to run after each change to rows or to a Deleted mark, since visible holds positions in
    // rows.
    void Rebuild()
    {
        visible.clear();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (rows[static_cast<size_t>(i)].change != Change::Deleted)
                visible.push_back(i);
        }
    }
    // Reads the result, once it is needed, and makes its first row current.
    void Start()
    {
        // No cursor means closed or already read, so callers may call this each time.
        if (!cursor)
            return;
        TRecord values;
        while (cursor->Fetch(values))
            rows.push_back(Row{values, values, Change::None, nextSerial++});
        cursor.reset();
        Rebuild();
        current = visible.empty() ? 0 : 1;
    }
    // Needs current to be at least 1; callers check this or rely on an open edit.
    Row &CurrentRow()
    {
        return rows[static_cast<size_t>(visible[static_cast<size_t>(current - 1)])];
    }
    int ColumnOf(const QString &name) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // Current row number of the row with this serial; 0 when it is gone.
    int RecNoOf(quint64 serial) const
    {
        for (size_t k = 0; k < visible.size(); ++k) {
            if (rows[static_cast<size_t>(visible[k])].serial == serial)
                return static_cast<int>(k) + 1;
        }
        return 0;
    }
};

TQuery::TQuery(QObject *parent)
    : TDataSet(parent)
    , d(std::make_unique<Private>())
{
    SQL.OnChange = [this] { Close(); };
}

TQuery::~TQuery() = default;

void TQuery::DoOpen()
{
    if (SQL.Text().trimmed().isEmpty())
        throw EDatabaseError(u"The query has no SQL statement"_s);
    TDatabase &database = TDatabase::Default();
    if (!database.Server())
        database.Handle();
    auto cursor = std::make_unique<ResultCursor>(database, database.Translate(SQL.Text()));
    // Persistent fields bring their types, so only fields made here may need a first row.
    QVector<TFieldType> types =
        m_persistentFields ? cursor->DeclaredTypes() : cursor->ColumnTypes();
    BindFields(cursor->ColumnNames(), types);
    // A persistent field's type decides how its column's values are read.
    for (const auto &field : m_fields)
        types[field->Index()] = field->DataType();
    cursor->SetColumnTypes(types);

    // The old state is replaced only once the new one is complete.
    Private opened;
    opened.columns = cursor->ColumnNames();
    opened.cursor = std::move(cursor);
    *d = std::move(opened);
    // Controls showing the query read it as soon as it opens: read the first row here, so
    // that a store that cannot be read fails in Open rather than while a control draws.
    if (HasControls())
        d->Start();
}

// Drops the rows with their unapplied changes, and a cursor not yet read.
void TQuery::DoClose()
{
    *d = Private();
}

// The first call after opening reads the whole result, so even this const method can take time or
// raise an error.
int TQuery::RecordCount() const
{
    d->Start();
    return static_cast<int>(d->visible.size());
}

int TQuery::RecNo() const
{
    d->Start();
    return d->current;
}

void TQuery::SetRecNo(int recNo)
{
    MoveTo(recNo);
}

void TQuery::InternalMove(int recNo)
{
    d->Start();
    d->current = recNo;
}

QVariant TQuery::ValueAt(int recNo, int index) const
{
    d->Start();
    if (recNo < 1 || recNo > static_cast<int>(d->visible.size()))
        return QVariant();
    return d->rows[static_cast<size_t>(d->visible[static_cast<size_t>(recNo - 1)])].current.value(
        index);
}

// Without a current row the record still has one null value per column.
TRecord TQuery::InternalRecord() const
{
    d->Start();
    return d->current > 0 ? d->CurrentRow().current : TRecord(d->columns.size());
}

int TQuery::RecordSize() const
{
    return static_cast<int>(d->columns.size());
}

void TQuery::Edit()
{
    CheckActive();
    if (!CachedUpdates)
        throw EDatabaseError(u"Cannot modify a read-only dataset"_s);
    TDataSet::Edit();
}

void TQuery::Insert()
{
    CheckActive();
    if (!CachedUpdates)
        throw EDatabaseError(u"Cannot modify a read-only dataset"_s);
    throw EDatabaseError(u"A query takes no new rows; they are stored through a table"_s);
}

void TQuery::Post()
{
    TDataSet::Post();
}

void TQuery::Cancel()
{
    TDataSet::Cancel();
}

void TQuery::InternalPost()
{
    d->Start();
    Row &row = d->CurrentRow();
    row.current = m_buffer;
    // original stays untouched, so the OLD_ parameters and CancelUpdates still find the values as
    // read.
    if (row.change == Change::None)
        row.change = Change::Modified;
}

void TQuery::Delete()
{
    CheckActive();
    if (!CachedUpdates)
        throw EDatabaseError(u"Cannot modify a read-only dataset"_s);
    Cancel();
    d->Start();
    if (d->current == 0)
        throw EDatabaseError(u"Cannot delete from an empty dataset"_s);
    const size_t index = static_cast<size_t>(d->visible[static_cast<size_t>(d->current - 1)]);
    // A row modified earlier loses that mark, so only its deletion is sent.
    d->rows[index].change = Change::Deleted;
    d->Rebuild();
    // The next row takes its place; the previous one when it was the last.
    d->current = std::min(d->current, static_cast<int>(d->visible.size()));
    m_eof = m_bof = false;
    m_eofUnknown = false;
    emit rowsReset();
    emit currentChanged();
}

// Stores the changes all together or not at all. The marks are cleared only after the commit, so
// after an error they are still there for another try or for CancelUpdates.
void TQuery::ApplyUpdates()
{
    CheckActive();
    if (m_state == TDataSetState::Edit)
        Post();
    if (!UpdatesPending())
        return;
    if (!UpdateObject)
        throw EDatabaseError(u"The query has no update object to store its changes"_s);

    const auto statementOf = [this](const Row &row) {
        const TStrings &lines =
            row.change == Change::Modified ? UpdateObject->ModifySQL : UpdateObject->DeleteSQL;
        if (lines.Text().trimmed().isEmpty())
            throw EDatabaseError(u"The update object has no statement for this change"_s);
        return TDatabase::Default().Translate(lines.Text());
    };
    // The values of a change's slots: the statement's literals, then its named parameters.
    const auto valuesOf = [this](const Row &row, const TranslatedSql &sql) {
        // PgStore::Rewrite numbers named parameters after the literals in order of first use, so
        // with one literal the first name is slot 2; sql.parameters has to follow the same order.
        QVariantList values(sql.literals.begin(), sql.literals.end());
        for (const QString &name : sql.parameters) {
            // OLD_Name takes Name from the values as read, which lets a WHERE find the stored row
            // even after Name was changed; plain Name takes the value shown.
            const bool old = name.startsWith(u"OLD_"_s, Qt::CaseInsensitive);
            const int column = d->ColumnOf(old ? name.mid(4) : name);
            if (column < 0)
                throw EDatabaseError(u"Field '%1' not found"_s.arg(old ? name.mid(4) : name));
            values << (old ? row.original : row.current).value(column);
        }
        return values;
    };
    if (PgStore *server = TDatabase::Default().Server()) {
        // The list is complete before anything is sent, so an unknown field or a missing statement
        // fails without touching the server.
        std::vector<PgStore::Change> changes;
        for (const Row &row : d->rows) {
            if (row.change == Change::None)
                continue;
            const TranslatedSql sql = statementOf(row);
            changes.push_back({sql.sql, valuesOf(row, sql)});
        }
        server->Apply(changes);
    } else {
        sqlite3 *db = TDatabase::Default().Handle();
        Transaction transaction(db);
        for (const Row &row : d->rows) {
            if (row.change == Change::None)
                continue;
            const TranslatedSql sql = statementOf(row);
            Statement statement(db, sql.sql);
            const QVariantList values = valuesOf(row, sql);
            for (int i = 0; i < values.size(); ++i)
                statement.Bind(i + 1, values[i]);
            statement.Step();
            // 0 when the WHERE found no row, above 1 when it found several; Commit is then not
            // reached.
            if (sqlite3_changes(db) != 1)
                throw EDatabaseError(u"Update failed"_s);
        }
        transaction.Commit();
    }

    // Applied: the new values are now the values as read.
    std::erase_if(d->rows, [](const Row &row) { return row.change == Change::Deleted; });
    for (Row &row : d->rows) {
        row.original = row.current;
        row.change = Change::None;
    }
    // Erasing shifts positions: with row 1 of 0 to 2 deleted, visible goes from {0, 2} to {0, 1}.
    // Count and order of the shown rows stay the same, so current remains right.
    d->Rebuild();
}

void TQuery::CancelUpdates()
{
    if (!Active())
        return;
    Cancel();
    d->Start();
    // Restored rows change the numbering, so the current row is followed by its serial. With row 2
    // of 3 deleted, the third row is shown as 2 and becomes 3 again.
    const quint64 serial = d->current > 0 ? d->CurrentRow().serial : 0;
    const int recNo = d->current;
    for (Row &row : d->rows) {
        row.current = row.original;
        row.change = Change::None;
    }
    d->Rebuild();
    const int found = d->RecNoOf(serial);
    // If all rows had been deleted, serial is 0 and matches none; recNo 0 is then raised to 1.
    d->current = found > 0            ? found
                 : d->visible.empty() ? 0
                                      : std::clamp(recNo, 1, static_cast<int>(d->visible.size()));
    emit rowsReset();
    emit currentChanged();
}

bool TQuery::UpdatesPending() const
{
    // Needs no Start: a result not yet read has no changes.
    return std::any_of(d->rows.begin(), d->rows.end(),
                       [](const Row &row) { return row.change != Change::None; });
}
