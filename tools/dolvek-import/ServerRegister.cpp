/*
 * Fills an empty PostgreSQL register through a single COPY. The constructor connects, locks the
 * table, checks that it is empty and leaves the connection in COPY mode, in which no other
 * statement can run. Insert() gathers rows in a buffer and sends it when it is large enough.
 * Publish() sends the rest, ends the COPY, reads the server's verdict and commits; before that the
 * server's objections to a row may not have surfaced. Destroying the object earlier drops the
 * connection and with it the transaction.
 */
#include "ServerRegister.h"

#include "ImportError.h"

#include "PgStore.h"

#include <QDir>
#include <QScopeGuard>

#include "LibPq.h"

using namespace Qt::StringLiterals;

namespace {

// One MiB, 1048576 bytes. Insert() tests after adding a row, so the buffer can exceed this by part
// of that row.
constexpr qsizetype FlushBytes = 1 << 20;

// A value of COPY's text format: \N for none, the escapes for backslash and the separators.
void AppendValue(QByteArray &row, const std::optional<QString> &value)
{
    if (!value) {
        row += "\\N";
        return;
    }
    // Escaping the backslash also keeps a text that reads \N apart from a missing value, as it
    // goes out as \\N. Going byte by byte is sound because the bytes of a longer UTF-8 character
    // never equal these ASCII ones.
    for (const char c : value->toUtf8()) {
        switch (c) {
        case '\\':
            row += "\\\\";
            break;
        case '\t':
            row += "\\t";
            break;
        case '\n':
            row += "\\n";
            break;
        case '\r':
            row += "\\r";
            break;
        default:
            row += c;
        }
    }
}

} // namespace

ServerRegister::ServerRegister(const QString &folder)
{
    const QString file = QDir(folder).filePath(FileName());
    if (!QFile::exists(file))
        throw ImportError(u"The folder %1 holds no %2 naming the server register"_s.arg(
            QDir::toNativeSeparators(QDir(folder).absolutePath()), FileName()));
    const QByteArray connection = PgStore::ReadConnectionString(file).toUtf8();
    const char *keywords[] = {"dbname", "client_encoding", "options", nullptr};
    const char *values[] = {connection.constData(), "UTF8", "-c datestyle=ISO,YMD", nullptr};
    // The final 1 lets libpq expand dbname as a whole connection string. The entries after it
    // override the same settings in that string: the rows are sent as UTF-8 and their dates in ISO
    // form.
    m_conn = Pq().PQconnectdbParams(keywords, values, 1);
    // A refused register leaves no connection behind: the destructor does not run.
    auto finish = qScopeGuard([this] { Pq().PQfinish(m_conn); });
    if (Pq().PQstatus(m_conn) != CONNECTION_OK)
        Fail(u"The register server named in %1 cannot be reached"_s.arg(FileName()));
    Exec("BEGIN");
    // Other writers wait until the import is committed or rolled back; readers go on.
    Exec("LOCK TABLE dolvek IN EXCLUSIVE MODE");
    // Asked after the lock is held, so no other writer can add a letter between this check and the
    // COPY. If the query itself fails, letters is false, but the transaction is then aborted and
    // the COPY below is refused.
    PGresult *result = Pq().PQexec(m_conn, "SELECT EXISTS (SELECT 1 FROM dolvek)");
    const bool letters = Pq().PQresultStatus(result) == PGRES_TUPLES_OK &&
                         qstrcmp(Pq().PQgetvalue(result, 0, 0), "t") == 0;
    Pq().PQclear(result);
    if (letters)
        throw ImportError(u"The server register named in %1 already holds letters; it was left "
                          u"untouched. Import only into an empty register"_s.arg(FileName()));
    // Insert() writes its values in this order: ID, date, then the texts as TextColumns() lists
    // them.
    QStringList columns{u"id"_s, u"datum"_s};
    for (const QString &column : Letter::TextColumns())
        columns << column.toLower();
    const QByteArray copy = u"COPY dolvek (%1) FROM STDIN"_s.arg(columns.join(u", "_s)).toUtf8();
    result = Pq().PQexec(m_conn, copy.constData());
    const bool copying = Pq().PQresultStatus(result) == PGRES_COPY_IN;
    Pq().PQclear(result);
    if (!copying)
        Fail(u"The server register cannot take the letters"_s);
    // The object is complete from here, and closing the connection passes to the destructor.
    finish.dismiss();
}

ServerRegister::~ServerRegister()
{
    // Ending the connection with the transaction open rolls it back.
    Pq().PQfinish(m_conn);
}

void ServerRegister::Fail(const QString &doing)
{
    throw ImportError(
        u"%1: %2"_s.arg(doing, QString::fromUtf8(Pq().PQerrorMessage(m_conn)).trimmed()));
}

void ServerRegister::Exec(const char *sql)
{
    PGresult *result = Pq().PQexec(m_conn, sql);
    const ExecStatusType status = Pq().PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    // The result can be cleared before Fail(), which takes its message from the connection.
    Pq().PQclear(result);
    if (!ok)
        Fail(u"The server register refused %1"_s.arg(QString::fromUtf8(sql)));
}

void ServerRegister::Insert(const Letter &letter)
{
    // A row is its values with tabs between and a line feed at the end; letter 7 without a date
    // begins with 7, a tab and \N.
    m_buffer += QByteArray::number(letter.id) + '\t';
    AppendValue(m_buffer, letter.datum ? std::optional<QString>(letter.datum->toString(Qt::ISODate))
                                       : std::nullopt);
    for (const std::optional<QString> &text : letter.texts) {
        m_buffer += '\t';
        AppendValue(m_buffer, text);
    }
    m_buffer += '\n';
    if (m_buffer.size() >= FlushBytes) {
        if (Pq().PQputCopyData(m_conn, m_buffer.constData(), static_cast<int>(m_buffer.size())) !=
            1)
            Fail(u"The letters could not be sent to the server"_s);
        m_buffer.clear();
    }
}

// The order is fixed: the COPY must be ended and its results read before the connection takes
// another statement. The sequence is set with false, so the next ID is the very number given: 121
// after a highest ID of 120, and 1 when there are no letters.
void ServerRegister::Publish()
{
    if (!m_buffer.isEmpty() &&
        Pq().PQputCopyData(m_conn, m_buffer.constData(), static_cast<int>(m_buffer.size())) != 1)
        Fail(u"The letters could not be sent to the server"_s);
    m_buffer.clear();
    if (Pq().PQputCopyEnd(m_conn, nullptr) != 1)
        Fail(u"The letters could not be sent to the server"_s);
    PGresult *result = Pq().PQgetResult(m_conn);
    const bool copied = Pq().PQresultStatus(result) == PGRES_COMMAND_OK;
    Pq().PQclear(result);
    // libpq accepts a new command only after PQgetResult() has returned null.
    while ((result = Pq().PQgetResult(m_conn)))
        Pq().PQclear(result);
    if (!copied)
        Fail(u"The server register refused the letters"_s);
    // New letters take IDs after the imported ones.
    Exec("SELECT setval(pg_get_serial_sequence('dolvek', 'id'), "
         "coalesce((SELECT max(id) FROM dolvek), 0) + 1, false)");
    Exec("COMMIT");
}
