#include "data/ResultCursor.h"

#include "data/ColumnValue.h"

using namespace Qt::StringLiterals;

namespace {

// The statement runs later, but a file that cannot be read now (locked by another writer) fails
// here: a read of the schema takes the same read lock. Read before preparing, it also
// brings in a schema that another connection changed, so a dropped table fails the prepare.
std::unique_ptr<Statement> Prepared(sqlite3 *db, const QString &sql)
{
    Statement(db, u"SELECT 1 FROM sqlite_schema LIMIT 1"_s).Step();
    return std::make_unique<Statement>(db, sql);
}

} // namespace

ResultCursor::ResultCursor(sqlite3 *db, const TranslatedSql &sql)
    : m_statement(Prepared(db, sql.sql))
{
    for (int i = 0; i < sql.literals.size(); ++i)
        m_statement->Bind(i + 1, sql.literals[i]);
    for (int i = 0; i < m_statement->ColumnCount(); ++i) {
        const QString name = m_statement->ColumnName(i);
        const QString declared = m_statement->DeclaredType(i);
        m_names << name;
        const bool counted = name.startsWith(u"COUNT OF "_s, Qt::CaseInsensitive);
        m_declared << (!declared.isEmpty() ? FieldTypeOfDeclared(declared)
                       : counted           ? TFieldType::Integer
                                           : TFieldType::String);
        m_fromValue << (declared.isEmpty() && !counted);
    }
    m_types = m_declared;
}

QVector<TFieldType> ResultCursor::ColumnTypes()
{
    QVector<TFieldType> types = m_declared;
    if (!m_fromValue.contains(true))
        return types;
    Start();
    for (int i = 0; i < types.size(); ++i) {
        if (m_fromValue[i] && m_hasRow && m_statement->ColumnIsInteger(i))
            types[i] = TFieldType::Integer;
    }
    return types;
}

void ResultCursor::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_hasRow = m_statement->Step();
    if (!m_hasRow)
        m_statement.reset();
}

bool ResultCursor::Fetch(TRecord &row)
{
    Start();
    if (!m_hasRow)
        return false;
    row.resize(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        row[i] = StoredToField(m_statement->Value(i), m_types[i]);
    // Stepping on at once ends the statement as soon as its last row is read.
    m_hasRow = m_statement->Step();
    if (!m_hasRow)
        m_statement.reset();
    return true;
}
