/*
 * Delivers a result row by row from one of two sources, chosen in the constructor: a register
 * server, whose rows arrive together in m_rows, or a local statement that is stepped. Start runs
 * the query once, at the first Fetch or when ColumnTypes needs a value. From then on m_hasRow says
 * whether a row is waiting, and Fetch hands that row out and looks one ahead.
 */
#include "ResultCursor.h"

#include "ColumnValue.h"
#include "Database.h"
#include "PgStore.h"

using namespace Qt::StringLiterals;

ResultCursor::ResultCursor(TDatabase &database, const TranslatedSql &sql)
    : m_database(database)
    , m_sql(sql)
{
    if ((m_server = m_database.Server())) {
        // The server declares every result column's type, expressions' too.
        PgStore::ResultColumns columns =
            m_server->Describe(m_sql.sql, static_cast<int>(m_sql.literals.size()));
        m_names = columns.names;
        m_declared = columns.types;
        // All false, so ColumnTypes returns the described types without running the query.
        m_fromValue.fill(false, m_names.size());
        m_types = m_declared;
        return;
    }
    // Checked before preparing, so that a table another program dropped fails the prepare.
    m_database.CheckReadable();
    m_statement = m_database.Prepare(m_sql.sql);
    Bind();
    for (int i = 0; i < m_statement->ColumnCount(); ++i) {
        const QString name = m_statement->ColumnName(i);
        const QString declared = m_statement->DeclaredType(i);
        m_names << name;
        // Only matters without a declared type: "COUNT OF ID" becomes Integer, another expression
        // String until its first value is seen.
        const bool counted = name.startsWith(u"COUNT OF "_s, Qt::CaseInsensitive);
        m_declared << (!declared.isEmpty() ? FieldTypeOfDeclared(declared)
                       : counted           ? TFieldType::Integer
                                           : TFieldType::String);
        m_fromValue << (declared.isEmpty() && !counted);
    }
    m_types = m_declared;
    Finish();
}

ResultCursor::~ResultCursor()
{
    Finish();
}

void ResultCursor::Bind()
{
    // SQLite numbers parameters from 1, so literals[0] goes to parameter 1.
    for (int i = 0; i < m_sql.literals.size(); ++i)
        m_statement->Bind(i + 1, m_sql.literals[i]);
}

void ResultCursor::Finish()
{
    m_database.Keep(std::move(m_statement));
}

QVector<TFieldType> ResultCursor::ColumnTypes()
{
    QVector<TFieldType> types = m_declared;
    if (!m_fromValue.contains(true))
        return types;
    Start();
    for (int i = 0; i < types.size(); ++i) {
        // Looks at the waiting row, so ask before the first Fetch; text, NULL or an empty result
        // leaves String.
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
    if (m_server) {
        m_rows =
            m_server->Select(m_sql.sql, QVariantList(m_sql.literals.begin(), m_sql.literals.end()));
        m_hasRow = !m_rows.empty();
        return;
    }
    m_statement = m_database.Prepare(m_sql.sql);
    Bind();
    m_hasRow = m_statement->Step();
    if (!m_hasRow)
        Finish();
}

bool ResultCursor::Fetch(TRecord &row)
{
    Start();
    if (!m_hasRow)
        return false;
    if (m_server) {
        row = std::move(m_rows[m_next++]);
        for (int i = 0; i < row.size(); ++i)
            row[i] = StoredToField(row[i], m_types.value(i));
        m_hasRow = m_next < m_rows.size();
        return true;
    }
    // The values must be taken out before the next Step, which moves the statement off this row.
    row.resize(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        row[i] = StoredToField(m_statement->Value(i), m_types[i]);
    // Stepping on at once ends the statement as soon as its last row is read.
    m_hasRow = m_statement->Step();
    if (!m_hasRow)
        Finish();
    return true;
}
