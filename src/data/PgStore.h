#pragma once

#include "DataSet.h"
#include "StoreDescription.h"
#include "TableColumns.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

struct pg_conn;
struct pg_result;

// The register as a table of a PostgreSQL database (as its description gives it), named by a
// libpq connection string in a file of the working directory. Statements come written as for the
// register file (?N for literals, :Name parameters, rowid for the key; casts as CAST, never "::")
// and are rewritten for the server: $N parameters, the key column ID, lower-case names. Every value
// travels as a bound parameter.
//
// The connection is made again by itself before the next statement once it was lost. A read
// that lost its connection is read once more on a new one. A write runs in one transaction whose
// id is read first: when the connection is lost before its COMMIT was answered, the outcome is
// asked on a new connection (txid_status), so a committed write is never made twice and one that
// was not is made once more.
class PgStore {
public:
    // Reads the connection string, connects and checks the register; raises EDatabaseError
    // naming the file and the server's reason.
    PgStore(const QString &fileName, const StoreDescription &description);
    ~PgStore();
    PgStore(const PgStore &) = delete;
    PgStore &operator=(const PgStore &) = delete;

    // The connection string of a file, refused when it holds a password.
    static QString ReadConnectionString(const QString &fileName);
    // Makes the described register's schema (TDatabase's description) in the database of the
    // connection string; refuses when its table exists.
    static void CreateRegister(const QString &connectionString, const QString &fileName);

    const QString &FileName() const { return m_fileName; }
    // The columns of a table as the server declares them, in the register's spelling; none when
    // there is no such table.
    QList<TTableColumn> Columns(const QString &table);

    struct ResultColumns {
        QStringList names;
        QVector<TFieldType> types;
    };
    // The result columns of a statement, prepared on the server without running it.
    ResultColumns Describe(const QString &sql, int literalCount);
    // Runs a read; the rows as qint64, double, QString or null.
    std::vector<TRecord> Select(const QString &sql, const QVariantList &values);

    // One statement of a write: its text as for the register file and the values of its ?N slots.
    struct Change {
        QString sql;
        QVariantList values;
    };
    // Runs the changes in one transaction; each must change exactly one row.
    void Apply(const std::vector<Change> &changes);

    // A write whose COMMIT went out but whose answer never came, and the row it made.
    struct InDoubt {
        qint64 txid = 0;
        qint64 id = -1;
    };
    // Stores a new row of the register (only the assigned columns) and returns it as stored, ID
    // first. It takes its running number as the description counts it. inDoubt: an earlier store
    // of this pending row whose outcome is unknown; it is settled first, and set when this
    // store's outcome cannot be learnt.
    TRecord Store(const QStringList &columns, const QVector<bool> &assigned, const TRecord &values,
                  std::optional<InDoubt> &inDoubt);
    void Remove(qint64 id);

    // Round trips to the server since the connection was made (for the benchmarks).
    qint64 RoundTrips() const { return m_roundTrips; }

private:
    struct Prepared {
        QByteArray name;
        ResultColumns columns;
    };
    struct Rewritten {
        QByteArray sql;
        QStringList names; // of $k beyond the literals
    };
    Rewritten Rewrite(const QString &sql, int literalCount) const;

    pg_conn *Connection();
    void Disconnect();
    bool Lost() const;
    [[noreturn]] void Raise(pg_result *result, const QString &doing);
    [[noreturn]] void RaiseLost(const QString &doing);
    pg_result *Exec(const QByteArray &sql, const QVariantList &values);
    const Prepared &Prepare(const QString &sql, int literalCount);
    template <typename Work> auto Read(Work work);
    // Runs work (which returns the transaction's id) in a transaction; a lost connection before
    // COMMIT runs it once more on a new one, a lost answer to COMMIT asks for the outcome first.
    // When that cannot be learnt, inDoubt gets the transaction and the row it made.
    template <typename Work> void Write(Work work, std::optional<InDoubt> *inDoubt);
    QString TxidStatus(qint64 txid);

    QString m_fileName;
    StoreDescription m_description;
    QString m_connectionString;
    pg_conn *m_conn = nullptr;
    QHash<QString, Prepared> m_prepared;
    int m_nextPrepared = 1;
    qint64 m_roundTrips = 0;
    bool m_inTransaction = false;
    qint64 m_pendingId = -1; // the row the running write made, for a write in doubt
};
