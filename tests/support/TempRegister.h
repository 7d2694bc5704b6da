#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// A register of the test's own: a temporary folder becomes the working directory and gets an
// empty Dolvek.DB made by the register's own creation code; or, when the test runs on the server
// register (PgServer::Chosen), a Dolvek.pg naming a new database of the test's server with the
// register's table, and Select, Exec and AddRow work on that database. On destruction the program's
// connection is closed and the working directory restored.
class TempRegister {
public:
    // create false: the folder only, for tests that bring their own file.
    explicit TempRegister(bool create = true);
    ~TempRegister();
    TempRegister(const TempRegister &) = delete;
    TempRegister &operator=(const TempRegister &) = delete;

    QString Folder() const { return m_dir.path(); }
    QString FilePath() const; // the register file, absolute

    // Plain SQL on the file through a second connection. Select gives the rows as texts, NULL as
    // a null QString; Exec runs statements that return nothing. Both fail the test on error
    // (QFAIL-style: they throw std::runtime_error with SQLite's message).
    QList<QStringList> Select(const QString &sql) const;
    void Exec(const QString &sql) const;
    // Inserts one row with the given columns (others take their defaults); returns its ID.
    qint64 AddRow(const QList<QPair<QString, QVariant>> &values) const;
    // The file's bytes, to show that a refused file stays untouched.
    QByteArray FileBytes() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    QString m_serverDatabase; // empty: the register file
};
