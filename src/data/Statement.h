#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement; errors raise EDatabaseError with clear words.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql);
    // Takes over a statement prepared earlier (one given back by Release).
    Statement(sqlite3 *db, const QString &sql, sqlite3_stmt *prepared);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // QString as text, QDate as ISO text, whole numbers as integers, null as NULL.
    void Bind(int index, const QVariant &value);

    // Runs one step; true while it yields a row.
    bool Step();
    int ColumnCount() const;
    QString ColumnName(int column) const;
    // Declared type of a result column, upper case; empty for an expression.
    QString DeclaredType(int column) const;
    bool ColumnIsInteger(int column) const;
    // The column's value in the current row: qint64, double, QString or null.
    QVariant Value(int column) const;

    sqlite3 *Db() const { return m_db; }
    sqlite3_stmt *Handle() const { return m_stmt; }
    // The text as given to the constructor.
    const QString &Sql() const { return m_sql; }
    // Ends the statement's run, drops its bound values and hands it over, prepared, to be
    // used again; this object is then empty and finalizes nothing.
    sqlite3_stmt *Release();

private:
    sqlite3 *m_db;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

// Runs statements that take no parameters and return no rows.
void ExecSql(sqlite3 *db, const QString &sql);

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless committed. On a connection that
// is in a transaction already, that transaction is taken over: Commit commits it, and a failure
// rolls it back whole.
class Transaction {
public:
    explicit Transaction(sqlite3 *db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void Commit();

private:
    sqlite3 *m_db;
    bool m_open = false;
};
