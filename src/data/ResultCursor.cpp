#include "data/ResultCursor.h"

#include "data/ColumnValue.h"

using namespace Qt::StringLiterals;

ResultCursor::ResultCursor(sqlite3 *db, const TranslatedSql &sql)
    : m_statement(db, sql.sql) {
    for (int i = 0; i < sql.literals.size(); ++i)
        m_statement.Bind(i + 1, sql.literals[i]);
    m_hasRow = m_statement.Step();
    for (int i = 0; i < m_statement.ColumnCount(); ++i) {
        const QString name = m_statement.ColumnName(i);
        const QString declared = m_statement.DeclaredType(i);
        m_names << name;
        if (!declared.isEmpty())
            m_types << FieldTypeOfDeclared(declared);
        else if (name.startsWith(u"COUNT OF "_s, Qt::CaseInsensitive) ||
                 (m_hasRow && m_statement.ColumnIsInteger(i)))
            m_types << TFieldType::Integer;
        else
            m_types << TFieldType::String;
    }
}

bool ResultCursor::Fetch(TRecord &row) {
    if (!m_hasRow)
        return false;
    row.resize(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        row[i] = StoredToField(m_statement.Value(i), m_types[i]);
    m_hasRow = m_statement.Step();
    return true;
}
