/*
 * Keeps the register in a PostgreSQL table through libpq. Statements written for the register file
 * are rewritten and prepared by Prepare; Select runs them, and Read repeats one whose connection
 * was lost. Store, Apply and Remove go through Write, which wraps their work in a transaction and
 * asks how a COMMIT ended when its answer was lost. m_conn, m_prepared and m_inTransaction tie
 * these together: dropping the connection forgets the prepared statements, and the flag keeps Read
 * from repeating a statement in the middle of a transaction. CreateRegister stands apart, with a
 * connection of its own.
 */
#include "PgStore.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SqlTokenizer.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include "LibPq.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Type oids of the built-in types the register uses.
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid DateOid = 1082;

// How long a write whose outcome is asked waits for the lost connection's transaction to end.
constexpr int OutcomeWaitMs = 100;
// Up to 100 waits of 100 ms: a write in doubt can block its thread for about ten seconds, besides
// the time the queries take.
constexpr int MaxOutcomeWaits = 100;

struct ResultFree {
    void operator()(PGresult *result) const { Pq().PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// libpq prints server notices to stderr unless a processor is set; this one drops them.
void IgnoreNotice(void *, const char *) {}

// The register's spelling of a column name the server gives in lower case.
QString RegisterName(const StoreDescription &description, const QString &name)
{
    for (const QString &column : description.columns) {
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    // A name that is no register column passes through as the server gave it.
    return name;
}

TFieldType FieldTypeOfOid(Oid type)
{
    switch (type) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return TFieldType::Integer;
    case DateOid:
        return TFieldType::Date;
    default:
        return TFieldType::String;
    }
}

// Values arrive in text format, so numbers are parsed here by the column's oid. DateOid has no
// case: a date stays the ISO text that the connection's datestyle asks for, such as 2024-05-01,
// although FieldTypeOfOid declares the column a Date.
QVariant ValueOf(const PGresult *result, int row, int column)
{
    // PQgetvalue gives an empty string for NULL too, so NULL has to be told apart first.
    if (Pq().PQgetisnull(result, row, column))
        return QVariant();
    const char *text = Pq().PQgetvalue(result, row, column);
    switch (Pq().PQftype(result, column)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return QVariant::fromValue<qint64>(QByteArray(text).toLongLong());
    case Float4Oid:
    case Float8Oid:
        return QByteArray(text).toDouble();
    default:
        return QString::fromUtf8(text, Pq().PQgetlength(result, row, column));
    }
}

std::vector<TRecord> Rows(const PGresult *result)
{
    std::vector<TRecord> rows;
    const int count = Pq().PQntuples(result);
    const int columns = Pq().PQnfields(result);
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        TRecord row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = ValueOf(result, r, c);
        rows.push_back(std::move(row));
    }
    return rows;
}

QByteArray TextOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate).toUtf8();
    // toString would spell a bool as true or false.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? "1" : "0";
    return value.toString().toUtf8();
}

// A statement's values as libpq takes them: texts, and a null pointer for NULL.
class ParameterTexts {
public:
    // The pointers lead into the byte arrays of m_texts, so the object has to live until the libpq
    // call that uses Values() has returned.
    explicit ParameterTexts(const QVariantList &values)
    {
        m_texts.reserve(static_cast<size_t>(values.size()));
        for (const QVariant &value : values) {
            // A null value leaves an empty placeholder and a null pointer; an empty string gets a
            // pointer to an empty text, so the server can tell the two apart.
            m_texts.push_back(value.isNull() ? QByteArray() : TextOf(value));
            m_pointers.push_back(value.isNull() ? nullptr : m_texts.back().constData());
        }
    }
    int Count() const { return static_cast<int>(m_pointers.size()); }
    const char *const *Values() const { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char *> m_pointers;
};

// Doubles inner quotes, so a"b becomes "a""b". The server keeps the case of a quoted name, so the
// name has to arrive in the server's own spelling, which is lower case for the register.
QString QuotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// The lock of one group of a running number: the same 64 bits in every process (FNV-1a of the
// texts).
qint64 GroupKey(const QVariantList &values)
{
    QByteArray text;
    // The separator keeps neighbouring values apart: without it the groups (1, 23) and (12, 3)
    // would both hash the text 123.
    for (qsizetype i = 0; i < values.size(); ++i)
        text += (i > 0 ? QByteArray("\x1f") : QByteArray()) + TextOf(values[i]);
    quint64 hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // The server's bigint is signed, so hashes in the upper half become negative keys; the 64 bits
    // stay the same.
    return static_cast<qint64>(hash);
}

QString ServerMessage(const PGconn *conn)
{
    return QString::fromUtf8(Pq().PQerrorMessage(conn)).trimmed();
}

} // namespace

QString PgStore::ReadConnectionString(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EDatabaseError(u"%1 cannot be read: %2"_s.arg(fileName, file.errorString()));
    // Lines are joined with spaces, and blank lines and # lines are left out: "host=db", "#
    // office", "dbname=reg" on three lines give "host=db dbname=reg".
    QStringList parts;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'#'))
            parts << trimmed;
    }
    const QString connection = parts.join(u' ');
    if (connection.isEmpty())
        throw EDatabaseError(u"%1 names no register server: it is empty"_s.arg(fileName));
    // Parsed by libpq itself, so that only a real password keyword is refused.
    char *error = nullptr;
    PQconninfoOption *options = Pq().PQconninfoParse(connection.toUtf8().constData(), &error);
    if (!options) {
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QString();
        Pq().PQfreemem(error);
        throw EDatabaseError(u"%1 is not a connection string: %2"_s.arg(fileName, reason));
    }
    bool password = false;
    // The parsed array holds the keywords libpq knows, with a null val for those not given, and
    // ends at a null keyword. A password keyword with an empty value is let through.
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            password = true;
    }
    Pq().PQconninfoFree(options);
    if (password)
        throw EDatabaseError(u"%1 holds a password; passwords belong in ~/.pgpass or the file "
                             u"named by PGPASSFILE, never in %1"_s.arg(fileName));
    return connection;
}

PgStore::PgStore(const QString &fileName, const StoreDescription &description)
    : m_fileName(fileName)
    , m_description(description)
    , m_connectionString(ReadConnectionString(fileName))
{
    // Connecting here makes an unreachable server fail in the constructor and not at the first
    // statement.
    Connection();
    // A refused register leaves no connection behind: the destructor does not run.
    auto disconnect = qScopeGuard([this] { Disconnect(); });
    if (m_description.checkServer)
        m_description.checkServer(Columns(m_description.table), m_fileName);
    disconnect.dismiss();
}

PgStore::~PgStore()
{
    Disconnect();
}

// Returns the live connection or makes a new one, which starts with no prepared statements and
// outside any transaction. Raises EDatabaseError when the server cannot be reached.
PGconn *PgStore::Connection()
{
    // PQstatus does not ask the server; it tells what the last traffic showed. A dropped
    // connection is therefore noticed only once a statement on it has failed.
    if (m_conn && Pq().PQstatus(m_conn) == CONNECTION_OK)
        return m_conn;
    Disconnect();
    const QByteArray connection = m_connectionString.toUtf8();
    // Our settings after the file's: dates read and written as ISO text, texts as UTF-8.
    const char *keywords[] = {"dbname", "client_encoding", "options", "application_name", nullptr};
    const char *values[] = {connection.constData(), "UTF8", "-c datestyle=ISO,YMD", "dostava",
                            nullptr};
    // The final 1 lets libpq expand dbname as a whole connection string; keywords listed after it
    // override what the string sets.
    PGconn *conn = Pq().PQconnectdbParams(keywords, values, 1);
    ++m_roundTrips;
    if (!conn || Pq().PQstatus(conn) != CONNECTION_OK) {
        const QString reason = conn ? ServerMessage(conn) : u"out of memory"_s;
        Pq().PQfinish(conn);
        throw EDatabaseError(
            u"The register server named in %1 cannot be reached: %2"_s.arg(m_fileName, reason));
    }
    Pq().PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    // Kept only once it is usable, so a failed attempt leaves m_conn null and Lost() true.
    m_conn = conn;
    return m_conn;
}

void PgStore::Disconnect()
{
    // Prepared statements belong to the connection.
    m_prepared.clear();
    if (m_conn) {
        Pq().PQfinish(m_conn);
        m_conn = nullptr;
    }
}

bool PgStore::Lost() const
{
    return !m_conn || Pq().PQstatus(m_conn) != CONNECTION_OK;
}

void PgStore::RaiseLost(const QString &doing)
{
    // The message belongs to the connection and has to be copied before Disconnect frees it.
    const QString reason = m_conn ? ServerMessage(m_conn) : QString();
    Disconnect();
    throw EDatabaseError(u"The connection to the register server named in %1 was lost%2. %3"_s.arg(
        m_fileName, reason.isEmpty() ? QString() : u" (%1)"_s.arg(reason), doing));
}

// Turns a failed result into an exception. A lost connection is looked for first, because Read and
// Write repeat their work only when Lost() holds; the doing text is used in that case alone and
// tells the user what became of the work.
void PgStore::Raise(PGresult *result, const QString &doing)
{
    if (Lost())
        RaiseLost(doing);
    // The SQLSTATE is the same in each server language, while the message text is not, so cases
    // are chosen by the code. Class 23 covers constraint violations such as a duplicate key, and
    // 22001 a text too long for its column.
    const QString state = QString::fromUtf8(Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE));
    const QString own = QString::fromUtf8(Pq().PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (state == u"42501"_s)
        throw EDatabaseError(u"The register server named in %1 does not allow this work (%2)"_s.arg(
            m_fileName, own));
    if (state.startsWith(u"23"_s) || state == u"22001"_s)
        throw EDatabaseError(u"The register %1 refused the values (%2)"_s.arg(m_fileName, own));
    // A result without a primary message, such as a null one, leaves only the connection's own
    // message to show.
    throw EDatabaseError(own.isEmpty() ? ServerMessage(m_conn) : own);
}

PGresult *PgStore::Exec(const QByteArray &sql, const QVariantList &values)
{
    const ParameterTexts parameters(values);
    ++m_roundTrips;
    return Pq().PQexecParams(Connection(), sql.constData(), parameters.Count(), nullptr,
                             parameters.Values(), nullptr, nullptr, 0);
}

// Builds the server's text token by token. Named parameters are numbered after the literals in
// order of first use, and a repeated name keeps its number: with literalCount 1, "rowid == ?1 AND
// a = :X OR b = :X" becomes "id = $1 AND a = $2 OR b = $2". Values have to be bound in that same
// order.
PgStore::Rewritten PgStore::Rewrite(const QString &sql, int literalCount) const
{
    const QVector<SqlToken> tokens = TokenizeSql(sql);
    Rewritten rewritten;
    QString out;
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken &token = tokens[i];
        if (token.kind == SqlToken::Operator && token.text == u"?"_s && i + 1 < tokens.size() &&
            tokens[i + 1].kind == SqlToken::Number) {
            // The number is a token of its own, so the index steps past it here.
            out += u'$' + tokens[++i].text;
        } else if (token.kind == SqlToken::Parameter) {
            const QString name = token.text.mid(1);
            qsizetype index = rewritten.names.indexOf(name);
            if (index < 0) {
                index = rewritten.names.size();
                rewritten.names << name;
            }
            out += u'$' + QString::number(literalCount + index + 1);
        } else if (token.kind == SqlToken::Name &&
                   token.text.compare(u"rowid"_s, Qt::CaseInsensitive) == 0) {
            out += u"id"_s;
        } else if (token.kind == SqlToken::QuotedName && token.text.startsWith(u'"') &&
                   RegisterName(m_description, token.value) != token.value.toLower()) {
            // A register column as the server names it; other quoted names stay as written.
            out += QuotedName(token.value.toLower());
        } else if (token.kind == SqlToken::Operator && token.text == u"=="_s) {
            out += u'=';
        } else {
            out += token.text;
        }
    }
    rewritten.sql = out.toUtf8();
    return rewritten;
}

// Prepares a statement once per connection and reads its result columns without running it. The
// cache is keyed by the text alone, so a text has to come with the same literalCount each time,
// since :Name numbering depends on it. The returned reference lies in m_prepared and ends with the
// next change to that hash.
const PgStore::Prepared &PgStore::Prepare(const QString &sql, int literalCount)
{
    const auto found = m_prepared.constFind(sql);
    if (found != m_prepared.constEnd())
        return *found;
    const Rewritten rewritten = Rewrite(sql, literalCount);
    Prepared prepared;
    prepared.name = "dostava_" + QByteArray::number(m_nextPrepared++);
    PGconn *conn = Connection();
    ++m_roundTrips;
    Result made(
        Pq().PQprepare(conn, prepared.name.constData(), rewritten.sql.constData(), 0, nullptr));
    if (Pq().PQresultStatus(made.get()) != PGRES_COMMAND_OK)
        Raise(made.get(), u"Nothing was read or stored; try again"_s);
    ++m_roundTrips;
    Result described(Pq().PQdescribePrepared(conn, prepared.name.constData()));
    if (Pq().PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        Raise(described.get(), u"Nothing was read or stored; try again"_s);
    for (int i = 0; i < Pq().PQnfields(described.get()); ++i) {
        // The server reports lower-case names; fields are bound by the register's spelling.
        prepared.columns.names << RegisterName(m_description,
                                               QString::fromUtf8(Pq().PQfname(described.get(), i)));
        prepared.columns.types << FieldTypeOfOid(Pq().PQftype(described.get(), i));
    }
    return *m_prepared.insert(sql, prepared);
}

template <typename Work> auto PgStore::Read(Work work)
{
    // A connection lost since the last statement (a restarted server) is made again and the
    // read runs once more: a read changes nothing.
    for (int attempt = 0;; ++attempt) {
        try {
            return work();
        } catch (const EDatabaseError &) {
            // Within a transaction the lost statement was part of it: the write decides.
            if (!Lost() || attempt > 0 || m_inTransaction)
                throw;
            Disconnect();
        }
    }
}

PgStore::ResultColumns PgStore::Describe(const QString &sql, int literalCount)
{
    return Read([&] { return Prepare(sql, literalCount).columns; });
}

std::vector<TRecord> PgStore::Select(const QString &sql, const QVariantList &values)
{
    return Read([&] {
        const Prepared &prepared = Prepare(sql, static_cast<int>(values.size()));
        const ParameterTexts parameters(values);
        ++m_roundTrips;
        Result result(Pq().PQexecPrepared(Connection(), prepared.name.constData(),
                                          parameters.Count(), parameters.Values(), nullptr, nullptr,
                                          0));
        if (Pq().PQresultStatus(result.get()) != PGRES_TUPLES_OK)
            Raise(result.get(), u"Nothing was read; try again"_s);
        return Rows(result.get());
    });
}

// to_regclass gives NULL for an unknown table, which matches no row, so the list comes back empty
// instead of an error. System columns have attnum below 1, and dropped columns keep their
// pg_attribute row, hence the two filters.
QList<TTableColumn> PgStore::Columns(const QString &table)
{
    const std::vector<TRecord> rows = Select(
        u"SELECT CAST(a.attname AS text), format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
        u"WHERE a.attrelid = to_regclass(CAST(?1 AS text)) AND a.attnum > 0 "
        u"AND NOT a.attisdropped ORDER BY a.attnum"_s,
        {table.toLower()});
    QList<TTableColumn> columns;
    for (const TRecord &row : rows) {
        const QString type = row[1].toString();
        // format_type spells types out: smallint, integer and bigint contain "int" and become
        // INTEGER, while "character varying(50)" falls through to TEXT.
        columns.append(
            {RegisterName(m_description, row[0].toString()), type.contains(u"int"_s) ? u"INTEGER"_s
                                                             : type == u"date"_s     ? u"DATE"_s
                                                                                     : u"TEXT"_s});
    }
    return columns;
}

// The server answers "in progress", "committed" or "aborted", or NULL for a transaction too old to
// be known, which becomes an empty string here.
QString PgStore::TxidStatus(qint64 txid)
{
    const std::vector<TRecord> rows = Select(u"SELECT txid_status(CAST(?1 AS bigint))"_s, {txid});
    return rows.empty() ? QString() : rows.front().value(0).toString();
}

// Makes at most two attempts. An error on a live connection rolls back and is passed on at once; a
// lost connection leads to a second attempt, unless the COMMIT turns out to have gone through. The
// work can therefore run twice and has to start afresh each time, overwriting what it left in its
// captures.
template <typename Work> void PgStore::Write(Work work, std::optional<InDoubt> *inDoubt)
{
    const QString notStored = u"Nothing was stored; try again"_s;
    for (int attempt = 0;; ++attempt) {
        qint64 txid = 0;
        bool commitSent = false;
        try {
            // Inside the try, so a failed connection attempt is repeated once as well.
            Connection();
            {
                ++m_roundTrips;
                Result begun(Pq().PQexec(m_conn, "BEGIN"));
                if (Pq().PQresultStatus(begun.get()) != PGRES_COMMAND_OK)
                    Raise(begun.get(), notStored);
            }
            m_inTransaction = true;
            // Cleared for each attempt, so that a row number from a rolled back attempt is never
            // reported as in doubt.
            m_pendingId = -1;
            txid = work();
            m_inTransaction = false;
            // Set before sending: from here on a lost connection no longer tells whether the
            // transaction was stored.
            commitSent = true;
            ++m_roundTrips;
            Result committed(Pq().PQexec(m_conn, "COMMIT"));
            if (Pq().PQresultStatus(committed.get()) != PGRES_COMMAND_OK)
                Raise(committed.get(), notStored);
            return;
        } catch (const EDatabaseError &error) {
            // Has to be off before TxidStatus below, or Read would refuse to run that query again
            // on a new connection.
            m_inTransaction = false;
            if (!Lost()) {
                ++m_roundTrips;
                // After a refused COMMIT no transaction is open any more, and this ROLLBACK only
                // draws a warning, which IgnoreNotice drops.
                Pq().PQclear(Pq().PQexec(m_conn, "ROLLBACK"));
                throw;
            }
            Disconnect();
            if (commitSent && txid != 0) {
                // The COMMIT went out and its answer never came: ask how it ended.
                QString status;
                try {
                    status = TxidStatus(txid);
                    // The old connection's server process may still be ending the transaction.
                    for (int wait = 0; status == u"in progress"_s && wait < MaxOutcomeWaits;
                         ++wait) {
                        QThread::msleep(OutcomeWaitMs);
                        status = TxidStatus(txid);
                    }
                    // Still undecided after all the waits: thrown into the handler just below, so
                    // it is treated like a server that cannot be reached.
                    if (status == u"in progress"_s)
                        throw EDatabaseError(status);
                } catch (const EDatabaseError &) {
                    if (inDoubt)
                        inDoubt->emplace(InDoubt{txid, m_pendingId});
                    // A store of a new row is settled at its next try; a change of values
                    // made twice changes nothing.
                    throw EDatabaseError(
                        u"The register server named in %1 did not confirm the store and cannot "
                        u"be reached now. %2"_s.arg(
                            m_fileName, inDoubt ? u"It is checked at the next try, so it "
                                                  u"is never stored twice"_s
                                                : u"Give it again once the server is back"_s));
                }
                // The work's captures already hold its results, such as the row RETURNING gave, so
                // the caller gets them as after an ordinary COMMIT.
                if (status == u"committed"_s)
                    return;
            }
            if (attempt > 0) {
                // The second try failed too: nothing of this write is stored.
                const QString message = error.Message();
                throw EDatabaseError(message.contains(notStored) ? message
                                                                 : message + u'\n' + notStored);
            }
        }
    }
}

void PgStore::Apply(const std::vector<Change> &changes)
{
    Write(
        [&]() -> qint64 {
            // txid_current gives the transaction an id if it has none yet. It is read before the
            // changes, so the id is known by the time the COMMIT can go astray.
            const std::vector<TRecord> txid = Select(u"SELECT txid_current()"_s, {});
            for (const Change &change : changes) {
                const QVariantList &values = change.values;
                const Prepared &prepared = Prepare(change.sql, static_cast<int>(values.size()));
                const ParameterTexts parameters(values);
                ++m_roundTrips;
                // Uses m_conn and not Connection(), which might answer with a new connection
                // outside the transaction.
                Result result(Pq().PQexecPrepared(m_conn, prepared.name.constData(),
                                                  parameters.Count(), parameters.Values(), nullptr,
                                                  nullptr, 0));
                const ExecStatusType status = Pq().PQresultStatus(result.get());
                if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                    Raise(result.get(), u"Nothing was stored; try again"_s);
                // PQcmdTuples gives the count as text. "0" means the row was not found and "2"
                // that the condition fits too many; either way the exception makes Write roll back
                // the changes before it as well.
                if (qstrcmp(Pq().PQcmdTuples(result.get()), "1") != 0)
                    throw EDatabaseError(u"Update failed"_s);
            }
            return txid.front().value(0).toLongLong();
        },
        nullptr);
}

// Settles an earlier store in doubt, then builds an INSERT of the assigned columns and runs it in
// Write. assigned and values run parallel to columns.
TRecord PgStore::Store(const QStringList &columns, const QVector<bool> &assigned,
                       const TRecord &values, std::optional<InDoubt> &inDoubt)
{
    QStringList all;
    for (const QString &column : columns)
        all << QuotedName(column.toLower());
    const QString returning = u" RETURNING id, "_s + all.join(u", "_s);
    const QString table = QuotedName(m_description.table.toLower());
    const auto readBack = [&](qint64 storedId) {
        const std::vector<TRecord> rows = Select(
            u"SELECT id, %1 FROM %2 WHERE id = ?1"_s.arg(all.join(u", "_s), table), {storedId});
        if (rows.empty())
            throw EDatabaseError(u"The stored row could not be read back"_s);
        return rows.front();
    };

    if (inDoubt) {
        // An earlier try of this row may have been stored after all.
        const QString status = TxidStatus(inDoubt->txid);
        const qint64 storedId = inDoubt->id;
        inDoubt.reset();
        if (status == u"committed"_s && storedId >= 0)
            return readBack(storedId);
    }

    QStringList names, marks;
    QVariantList given;
    const QString &running = m_description.runningColumn;
    int runningMark = -1;
    // The slot (1-based) of each group column's value; 0 while unassigned.
    QList<int> group(m_description.runningGroup.size(), 0);
    for (int i = 0; i < columns.size(); ++i) {
        if (!assigned.value(i))
            continue;
        // given, names and marks grow together, so the value of slot ?N is given[N - 1]. The
        // comparisons below need runningColumn and runningGroup in lower case.
        const QString lower = columns[i].toLower();
        names << QuotedName(lower);
        given << values.value(i);
        marks << u"?"_s + QString::number(given.size());
        if (!running.isEmpty() && lower == running)
            runningMark = static_cast<int>(marks.size() - 1);
        else if (const qsizetype g = m_description.runningGroup.indexOf(lower); g >= 0)
            group[g] = static_cast<int>(given.size());
    }
    // The number is counted only when it is assigned and each group column has a non-null value;
    // otherwise the number is stored as given. Without group columns the count runs over the whole
    // table.
    bool numbered = runningMark >= 0;
    for (const int slot : std::as_const(group))
        numbered = numbered && slot > 0 && !given[slot - 1].isNull();
    QVariantList lock;
    if (numbered) {
        // The running number counted under the lock of its group. The number the window
        // counted stays a parameter (the count always yields a row).
        QStringList same;
        QVariantList groupValues;
        for (qsizetype g = 0; g < group.size(); ++g) {
            const QString &column = m_description.runningGroup[g];
            const QString slot = u"?"_s + QString::number(group[g]);
            same << QuotedName(column) + u" = "_s +
                        (m_description.dateColumns.contains(column)
                             ? u"CAST(%1 AS date)"_s.arg(slot)
                             : slot);
            groupValues << given[group[g] - 1];
        }
        // With the number in slot 1 and a date group column in slot 2, the mark becomes
        // coalesce((SELECT CAST(count("no") + 1 AS text) FROM "t" WHERE "day" = CAST(?2 AS date)),
        // CAST(?1 AS text)). Four numbered rows of that day give 5. Keeping ?1 in use means the
        // other slots need no renumbering.
        marks[runningMark] =
            u"coalesce((SELECT CAST(count(%1) + 1 AS text) FROM %2%3), CAST(?%4 AS text))"_s
                .arg(QuotedName(running), table,
                     same.isEmpty() ? QString() : u" WHERE "_s + same.join(u" AND "_s))
                .arg(runningMark + 1);
        lock << GroupKey(groupValues);
    }
    // PostgreSQL accepts no empty column list, hence DEFAULT VALUES when nothing is assigned.
    const QString sql = (names.isEmpty() ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(table)
                                         : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                                               table, names.join(u", "_s), marks.join(u", "_s))) +
                        returning;

    TRecord stored;
    Write(
        [&]() -> qint64 {
            // The lock waits for another store of the same group and is held until this
            // transaction ends. It has to be a statement of its own before the INSERT: at the
            // default isolation level each statement sees what was committed before it began, so
            // the count then includes the row of the previous holder. Two groups with the same key
            // merely wait for each other.
            const std::vector<TRecord> txid = Select(
                numbered ? u"SELECT txid_current(), pg_advisory_xact_lock(CAST(?1 AS bigint))"_s
                         : u"SELECT txid_current()"_s,
                lock);
            // RETURNING makes the INSERT answer with rows, so Select can run it; m_inTransaction
            // keeps Read from repeating it alone.
            const std::vector<TRecord> rows = Select(sql, given);
            if (rows.size() != 1)
                throw EDatabaseError(u"Update failed"_s);
            stored = rows.front();
            // Noted before the COMMIT, so that Write can name the row if the answer gets lost.
            m_pendingId = stored.value(0).toLongLong();
            return txid.front().value(0).toLongLong();
        },
        &inDoubt);
    return stored;
}

// An id without a row raises "Update failed", since Apply wants exactly one row changed.
void PgStore::Remove(qint64 id)
{
    Apply({Change{u"DELETE FROM %1 WHERE id = ?1"_s.arg(QuotedName(m_description.table.toLower())),
                  {id}}});
}

void PgStore::CreateRegister(const QString &connectionString, const QString &fileName)
{
    const QByteArray connection = connectionString.toUtf8();
    const char *keywords[] = {"dbname", "client_encoding", nullptr};
    const char *values[] = {connection.constData(), "UTF8", nullptr};
    PGconn *conn = Pq().PQconnectdbParams(keywords, values, 1);
    // PQfinish accepts null, so the guard also covers a connection that could not be allocated.
    const auto finish = qScopeGuard([conn] { Pq().PQfinish(conn); });
    if (!conn || Pq().PQstatus(conn) != CONNECTION_OK)
        throw EDatabaseError(u"The register server named in %1 cannot be reached: %2"_s.arg(
            fileName, conn ? ServerMessage(conn) : u"out of memory"_s));
    Pq().PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    const StoreDescription &description = TDatabase::Default().Description();
    // serverSchema is put straight before COMMIT, so its last statement has to end with a
    // semicolon. PQexec stops at the first failing statement and returns the last result, so one
    // status covers the whole script.
    const QByteArray script = (u"BEGIN;\n"_s + description.serverSchema + u"COMMIT;"_s).toUtf8();
    const QString table = description.table.toLower();
    // Made in one transaction, so a table made meanwhile by another makes this one fail whole.
    const QByteArray existsSql =
        u"SELECT to_regclass('%1') IS NOT NULL"_s.arg(QuotedName(table)).toUtf8();
    Result exists(Pq().PQexec(conn, existsSql.constData()));
    if (Pq().PQresultStatus(exists.get()) != PGRES_TUPLES_OK)
        throw EDatabaseError(ServerMessage(conn));
    if (qstrcmp(Pq().PQgetvalue(exists.get(), 0, 0), "t") == 0)
        throw EDatabaseError(
            u"The database named in %1 has a table %2 already; it was left untouched"_s.arg(
                fileName, table));
    Result made(Pq().PQexec(conn, script.constData()));
    if (Pq().PQresultStatus(made.get()) != PGRES_COMMAND_OK) {
        // Read before the ROLLBACK, which replaces the connection's error message.
        const QString reason = ServerMessage(conn);
        Pq().PQclear(Pq().PQexec(conn, "ROLLBACK"));
        throw EDatabaseError(
            u"The register could not be made in the database named in %1: %2"_s.arg(fileName,
                                                                                    reason));
    }
}
