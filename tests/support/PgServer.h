#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// A private PostgreSQL server for the test run: a cluster made with initdb in a temporary
// folder, reached only through a Unix socket in that folder (no TCP), run as the "postgres"
// user (the server refuses root). Started on first use, stopped when the process ends.
class PgServer {
public:
    static PgServer &Shared();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // Whether the tests run on the server register (DOSTAVA_TEST_STORE=pg, set by CTest).
    static bool Chosen();

    void Stop();
    void Start();
    QString SocketFolder() const { return m_dir.path(); }
    // A libpq connection string for a database of the server, as the superuser by default.
    QString ConnectionString(const QString &database, const QString &user = QString()) const;
    // A new empty database; its name.
    QString NewDatabase();

    // Plain SQL through a connection of the test's own: rows as texts (NULL a null QString).
    // Failures throw std::runtime_error with the server's message.
    QList<QStringList> Select(const QString &database, const QString &sql,
                              const QVariantList &values = {}) const;
    void Exec(const QString &database, const QString &sql) const;

private:
    PgServer();
    void Run(const QStringList &command) const;

    QTemporaryDir m_dir;
    bool m_running = false;
    int m_databases = 0;
};
