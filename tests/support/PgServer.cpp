/*
 * Runs a throwaway PostgreSQL cluster for the tests and gives them SQL access to it. The
 * constructor makes the folder, hands it to the postgres user, runs initdb and starts the server;
 * the destructor stops it before the folder is removed. Server commands go through Run, which
 * switches user, while Select and Exec each open a libpq connection of their own for a single
 * call. Failures are thrown as std::runtime_error.
 */
#include "support/PgServer.h"

#include "LibPq.h"

#include <QDir>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A full path, because these server tools are usually not on the PATH; it ties the tests to major
// version 15.
const QString Bin = u"/usr/lib/postgresql/15/bin/"_s;

// A connection by the connection string, through the same library the program loads.
PGconn *Connect(const QString &connection)
{
    // The whole connection string is passed as dbname, and the final 1 tells libpq to expand it
    // into host, user and the rest. Both arrays must end with a null pointer.
    const QByteArray text = connection.toUtf8();
    const char *keywords[] = {"dbname", nullptr};
    const char *values[] = {text.constData(), nullptr};
    return Pq().PQconnectdbParams(keywords, values, 1);
}

// These deleters let unique_ptr release connections and results also when an error is thrown
// halfway.
struct ConnFree {
    void operator()(PGconn *conn) const { Pq().PQfinish(conn); }
};
struct ResultFree {
    void operator()(PGresult *result) const { Pq().PQclear(result); }
};

} // namespace

PgServer &PgServer::Shared()
{
    // Built on the first call and destroyed at normal exit. If the constructor throws, the next
    // call tries again.
    static PgServer server;
    return server;
}

bool PgServer::Chosen()
{
    return qgetenv("DOSTAVA_TEST_STORE") == "pg";
}

PgServer::PgServer()
    : m_dir(QDir::tempPath() + u"/dostava-pg-XXXXXX"_s)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the server");
    const passwd *postgres = getpwnam("postgres");
    if (!postgres)
        throw std::runtime_error("the postgres user is missing: install postgresql");
    // The server runs as postgres and must own its folder; the socket lies in it.
    if (chown(QFile::encodeName(m_dir.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0)
        throw std::runtime_error("the server's folder cannot be given to postgres");
    // With trust, connections need no password. The C locale makes text sort by byte value,
    // whatever the machine's settings.
    Run({Bin + u"initdb"_s, u"-D"_s, m_dir.filePath(u"data"_s), u"-U"_s, u"postgres"_s, u"-A"_s,
         u"trust"_s, u"-E"_s, u"UTF8"_s, u"--locale=C"_s, u"--no-sync"_s});
    Start();
}

PgServer::~PgServer()
{
    // An exception leaving a destructor would end the process, so a failed stop is ignored.
    try {
        Stop();
    } catch (...) {
    }
}

void PgServer::Run(const QStringList &command) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends runuser's own options, so that -D and the like reach the command.
    QStringList arguments{u"-u"_s, u"postgres"_s, u"--"_s};
    arguments << command;
    process.start(u"runuser"_s, arguments);
    // Allows two minutes. A timeout, a crash or a nonzero exit code throws, with the command and
    // its merged output as the message.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(QString(command.join(u' ') + u": "_s).toStdString() +
                                 process.readAll().toStdString());
}

void PgServer::Start()
{
    if (m_running)
        return;
    // The empty listen_addresses turns TCP off. Syncing is off for speed, as the data need not
    // survive a crash.
    const QString options =
        u"-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off "
        u"-c synchronous_commit=off -c full_page_writes=off -c max_connections=40"_s.arg(
            m_dir.path());
    // With -w, pg_ctl returns only once the server accepts connections, so m_running is set for a
    // server that can be used.
    Run({Bin + u"pg_ctl"_s, u"-D"_s, m_dir.filePath(u"data"_s), u"-l"_s,
         m_dir.filePath(u"server.log"_s), u"-o"_s, options, u"-w"_s, u"start"_s});
    m_running = true;
}

void PgServer::Stop()
{
    if (!m_running)
        return;
    // Fast mode disconnects open sessions instead of waiting for them to end.
    Run({Bin + u"pg_ctl"_s, u"-D"_s, m_dir.filePath(u"data"_s), u"-m"_s, u"fast"_s, u"-w"_s,
         u"stop"_s});
    m_running = false;
}

QString PgServer::ConnectionString(const QString &database, const QString &user) const
{
    // A host that begins with a slash is taken by libpq as the folder of the socket. The values
    // are not quoted, so they must not contain spaces.
    return u"host=%1 dbname=%2 user=%3"_s.arg(m_dir.path(), database,
                                              user.isEmpty() ? u"postgres"_s : user);
}

QString PgServer::NewDatabase()
{
    // Process number and counter keep names apart: process 4711 gets dostava_4711_1, then
    // dostava_4711_2.
    const QString name = u"dostava_%1_%2"_s.arg(getpid()).arg(++m_databases);
    Exec(u"postgres"_s, u"CREATE DATABASE "_s + name);
    return name;
}

QList<QStringList> PgServer::Select(const QString &database, const QString &sql,
                                    const QVariantList &values) const
{
    std::unique_ptr<PGconn, ConnFree> conn(Connect(ConnectionString(database)));
    if (Pq().PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(Pq().PQerrorMessage(conn.get()));
    // Owns the bytes that the pointers refer to, so it has to live until PQexecParams returns.
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    texts.reserve(static_cast<size_t>(values.size()));
    for (const QVariant &value : values) {
        texts.push_back(value.toString().toUtf8());
        // A null value is sent as SQL NULL, while an empty text stays an empty text.
        pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    std::unique_ptr<PGresult, ResultFree> result(
        Pq().PQexecParams(conn.get(), sql.toUtf8().constData(), static_cast<int>(values.size()),
                          nullptr, pointers.data(), nullptr, nullptr, 0));
    const ExecStatusType status = Pq().PQresultStatus(result.get());
    // A statement that gives no rows, such as an UPDATE, is also accepted and returns an empty
    // list.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error(Pq().PQerrorMessage(conn.get()));
    QList<QStringList> rows;
    for (int r = 0; r < Pq().PQntuples(result.get()); ++r) {
        QStringList row;
        for (int c = 0; c < Pq().PQnfields(result.get()); ++c)
            row << (Pq().PQgetisnull(result.get(), r, c)
                        ? QString()
                        : QString::fromUtf8(Pq().PQgetvalue(result.get(), r, c)));
        rows << row;
    }
    return rows;
}

void PgServer::Exec(const QString &database, const QString &sql) const
{
    std::unique_ptr<PGconn, ConnFree> conn(Connect(ConnectionString(database)));
    if (Pq().PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(Pq().PQerrorMessage(conn.get()));
    // PQexec, unlike PQexecParams, takes several statements separated by semicolons; it stops at
    // the first that fails.
    std::unique_ptr<PGresult, ResultFree> result(Pq().PQexec(conn.get(), sql.toUtf8().constData()));
    const ExecStatusType status = Pq().PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error(Pq().PQerrorMessage(conn.get()));
}
