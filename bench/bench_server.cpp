// The operator's data actions on the server register: through the program's own dataset layer and
// as bare libpq doing the same statements, on the same database of a private PostgreSQL server
// (initdb, Unix socket only) started by this program. Registers are made server-side with
// generate_series. The counter "trips" is the round trips to the server per action.

#include "Datasets.h"

#include "Database.h"
#include "DayText.h"
#include "Field.h"
#include "LetterRegister.h"
#include "NumericLocale.h"
#include "PgStore.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Table.h"
#include "UpdateSQL.h"
#include "support/PgServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Times each action as a pair: a Program function that works through the dataset classes, and a
// Bare function that runs prepared statements on its own libpq connection. Both call Use first,
// which makes the register of the asked size once and moves the working directory to its folder.
// Program functions take their trips from the difference of Trips around the loop, while the bare
// ones state the number of calls in their loop. main may replace these sizes, and must do so
// before AddBenchmark reads them.
QList<int> g_sizes{10000, 100000, 1000000};

// Letters per district and day in a made register, and districts.
constexpr int PerDistrictDay = 25;
// With 25 letters in each of 40 districts a day holds 1,000 letters, so a register of 10,000 spans
// ten days.
constexpr int Districts = 40;
const QDate FirstDay(2016, 1, 1);

QDate LastDay(int count)
{
    // Letters are numbered from 0, hence count - 1: for 10,000 letters 9999 / 1000 is 9, which
    // gives 10 January 2016. Without the subtraction a full last day would point to the empty day
    // after it.
    return FirstDay.addDays((count - 1) / (PerDistrictDay * Districts));
}

// The folder is held by a shared pointer because QTemporaryDir can't be copied, while values in
// the QHash must be. The directory is deleted with its last owner, so the entry in Use keeps it
// for the whole run.
struct Made {
    QString database;
    std::shared_ptr<QTemporaryDir> folder; // holds its Dolvek.pg
};

// The register of `count` letters, made on first use; its folder becomes the working directory.
const Made &Use(int count)
{
    static QHash<int, Made> made;
    // Starts at a value that is no register size, so the first call always switches to its folder.
    static int current = -1;
    PgServer &server = PgServer::Shared();
    if (!made.contains(count)) {
        Made m;
        m.database = server.NewDatabase();
        // Creates the table first, since the INSERT below fills dolvek.
        PgStore::CreateRegister(server.ConnectionString(m.database),
                                QString::fromUtf16(Register::ServerFileName));
        // Spreads row g over place, district and day: g = 1030 gets redbr 6, reon 2 and 2 January
        // 2016. The days follow g in order, so LastDay can work out the last one from the count
        // alone. ANALYZE gives the planner its statistics before the first timed query. In "g % 3"
        // the space matters, because "%3" would be taken as a place for arg.
        server.Exec(
            m.database,
            u"INSERT INTO dolvek (redbr, datum, vrsta, reon, broj, pbroj, primalac, status, "
            u"ars) SELECT CAST(g % %1 + 1 AS text), DATE '2016-01-01' + g / %2, 'ARS', "
            u"CAST(g / %1 % %3 + 1 AS text), CAST(100000000 + g AS text), '11000', "
            u"'PRIMALAC ' || g, CASE WHEN g % 3 = 0 THEN 'Urucena' ELSE 'Zaduzena' END, "
            u"'ARS' FROM generate_series(0, %4) AS g; ANALYZE dolvek"_s.arg(PerDistrictDay)
                .arg(PerDistrictDay * Districts)
                .arg(Districts)
                .arg(count - 1));
        m.folder = std::make_shared<QTemporaryDir>();
        // Local to this block, so the file is flushed and closed before its folder becomes the
        // working directory.
        QFile file(m.folder->filePath(QString::fromUtf16(Register::ServerFileName)));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(server.ConnectionString(m.database).toUtf8());
        made.insert(count, m);
    }
    // The default database is closed before the directory changes, so that the program's next
    // access does not go on with the connection to the previous register. Repeated calls with the
    // same size leave the connection open.
    if (current != count) {
        TDatabase::Default().Close();
        QDir::setCurrent(made[count].folder->path());
        current = count;
    }
    // Refers into the hash, where a later insert may move the entries. Callers read the database
    // name at once and don't keep the reference.
    return made[count];
}

qint64 Trips()
{
    PgStore *server = TDatabase::Default().Server();
    // Zero while there is no server store. Callers use only the difference between two readings.
    return server ? server->RoundTrips() : 0;
}

// A bare connection to the same database, with the statements prepared once.
class Bare {
public:
    // Opens a connection apart from TDatabase::Default, so its calls don't enter Trips. The ISO
    // date style makes dates come back as text in the form 2016-01-10.
    explicit Bare(const QString &database)
        : m_conn(PQconnectdb(
              (PgServer::Shared().ConnectionString(database) + u" options='-c datestyle=ISO'"_s)
                  .toUtf8()
                  .constData()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            std::abort();
    }
    ~Bare() { PQfinish(m_conn); }
    void Prepare(const char *name, const char *sql)
    {
        // No parameter types are given, so the server infers them from the statement, which is why
        // some of the SQL casts its parameters. The result isn't examined here; a statement that
        // failed to prepare makes Run abort.
        PQclear(PQprepare(m_conn, name, sql, 0, nullptr));
    }
    // Runs a prepared statement; the first value of the first row, if any.
    QByteArray Run(const char *name, std::initializer_list<QByteArray> values)
    {
        // Holds bare pointers into values, which live until the call ends. With no lengths or
        // formats passed, libpq reads each as null-terminated text. An empty QByteArray is
        // therefore sent as an empty string and not as NULL.
        std::vector<const char *> pointers;
        for (const QByteArray &value : values)
            pointers.push_back(value.constData());
        PGresult *result = PQexecPrepared(m_conn, name, static_cast<int>(pointers.size()),
                                          pointers.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        // Both are successes: a SELECT, or an INSERT with RETURNING, gives tuples, and a plain
        // UPDATE gives only a command status.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            std::abort();
        // Copied out of the result before PQclear frees it; stays empty when there are no rows.
        QByteArray first;
        if (PQntuples(result) > 0 && PQnfields(result) > 0)
            first = PQgetvalue(result, 0, 0);
        // Every value read as the program reads it.
        for (int r = 0; r < PQntuples(result); ++r)
            for (int c = 0; c < PQnfields(result); ++c)
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
        PQclear(result);
        return first;
    }
    void Exec(const char *sql) { PQclear(PQexec(m_conn, sql)); }

private:
    PGconn *m_conn;
};

QString DistrictOf(qint64 i)
{
    // Cycles through the districts the register was made with: 0 gives "1", 39 gives "40" and 40
    // gives "1" again.
    return QString::number(i % Districts + 1);
}

void UnesiProgram(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Use(count);
    auto table = Datasets::LetterTable();
    auto query = Datasets::CountQuery(u"COUNT OF redbr"_s);
    TField *counted = query->FieldByName(u"COUNT OF redbr"_s);
    table->Open();
    // Opens the first record before the timing. Each iteration fills the open record and ends with
    // another Insert, so there is no separate Post in the loop.
    table->Insert();
    // The day after the last made one, so the inserted letters don't grow the day that the list,
    // pending and book benchmarks read. Runs on the same database, those of UnesiBare included,
    // add to this same day.
    const QString day = DayText(LastDay(count).addDays(1));
    qint64 i = 0;
    const qint64 before = Trips();
    for (auto _ : state) {
        const QString district = DistrictOf(i);
        query->Close();
        query->SQL.Clear();
        query->SQL.Add(u"select count(redbr) from dolvek"_s);
        query->SQL.Add(u"where REON = "_s + QuotedStr(district));
        query->SQL.Add(u"and datum = "_s + QuotedStr(day));
        query->Open();
        // Starts far above the made numbers, which run from 100000000, so at the default sizes the
        // searches don't meet these letters.
        table->FieldByName(u"Broj"_s)->SetAsString(QString::number(800000000 + i));
        table->FieldByName(u"Pbroj"_s)->SetAsString(u"11000"_s);
        table->FieldByName(u"Primalac"_s)->SetAsString(u"PETAR PETROVIC"_s);
        table->FieldByName(u"Ars"_s)->SetAsString(u"ARS"_s);
        table->FieldByName(u"Vrsta"_s)->SetAsString(u"ARS"_s);
        table->FieldByName(u"reon"_s)->SetAsString(district);
        // The next place in the district's day: with 4 letters counted, this one gets 5. The count
        // must be read after the query above has been reopened for this district.
        table->FieldByName(u"RedBr"_s)->SetAsString(QString::number(counted->AsInteger() + 1));
        table->FieldByName(u"Datum"_s)->SetAsString(day);
        table->Insert();
        ++i;
    }
    // The counter is divided by the number of iterations, which turns the total into trips per
    // action.
    state.counters["trips"] = benchmark::Counter(static_cast<double>(Trips() - before),
                                                 benchmark::Counter::kAvgIterations);
    // The last Insert left a record open with nothing filled in; it is dropped, not stored.
    table->Cancel();
    table->Close();
}

void UnesiBare(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Bare bare(Use(count).database);
    bare.Prepare("count", "select count(redbr) from dolvek where reon = $1 and datum = $2");
    // txid_current gives the transaction an id, and the advisory lock is held until the
    // transaction ends, so COMMIT needs no separate unlock.
    bare.Prepare("lock", "SELECT txid_current(), pg_advisory_xact_lock(CAST($1 AS bigint))");
    // Works out redbr itself in the subquery, so the result of "count" isn't passed in; that
    // statement is run for its cost alone. District $6 and day $7 each serve both as a stored
    // value and as a condition of the subquery.
    bare.Prepare("insert",
                 "INSERT INTO dolvek (broj, pbroj, primalac, ars, vrsta, reon, redbr, datum) "
                 "VALUES ($1, $2, $3, $4, $5, $6, (SELECT CAST(count(redbr) + 1 AS text) FROM "
                 "dolvek WHERE reon = $6 AND datum = CAST($7 AS date)), $7) RETURNING *");
    const QByteArray day = LastDay(count).addDays(1).toString(Qt::ISODate).toLatin1();
    qint64 i = 0;
    for (auto _ : state) {
        const QByteArray district = DistrictOf(i).toLatin1();
        benchmark::DoNotOptimize(bare.Run("count", {district, day}));
        bare.Exec("BEGIN");
        bare.Run("lock", {QByteArray::number(i)});
        bare.Run("insert", {QByteArray::number(800000000 + i), "11000", "PETAR PETROVIC", "ARS",
                            "ARS", district, day});
        bare.Exec("COMMIT");
        ++i;
    }
    // One trip for each call in the loop: count, BEGIN, lock, insert and COMMIT.
    state.counters["trips"] = 5;
}

void StatusProgram(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Use(count);
    auto query = Datasets::LetterQuery();
    auto updates = Datasets::DischargeUpdates();
    // With cached updates Post only keeps the change, and ApplyUpdates writes it through the
    // update object, so both calls are needed for a write to reach the server.
    query->CachedUpdates = true;
    query->UpdateObject = updates.get();
    query->SQL.Add(u"select * from dolvek"_s);
    query->SQL.Add(u"where reon = "_s + QuotedStr(u"7"_s));
    query->SQL.Add(u"and datum = "_s + QuotedStr(DayText(LastDay(count))));
    query->SQL.Add(u"order by redbr"_s);
    query->Open();
    qint64 i = 0;
    // Read after Open, so the trips that fetch the list aren't charged to the status writes.
    const qint64 before = Trips();
    for (auto _ : state) {
        query->Edit();
        // Alternates the value, so each iteration after the first really changes the row. The
        // query never moves, so it is the same row throughout.
        query->FieldByName(u"Status"_s)->SetAsString(i % 2 ? u"Zaduzena"_s : u"Urucena"_s);
        query->Post();
        query->ApplyUpdates();
        ++i;
    }
    state.counters["trips"] = benchmark::Counter(static_cast<double>(Trips() - before),
                                                 benchmark::Counter::kAvgIterations);
}

void StatusBare(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Bare bare(Use(count).database);
    bare.Prepare("txid", "SELECT txid_current()");
    bare.Prepare("update", "update dolvek set status = $1 where id = $2");
    // Run once before the loop to fix one row of district 7; its id is then used by each update
    // and the trip isn't counted.
    bare.Prepare("pick", "select min(id) from dolvek where reon = '7' and datum = $1");
    const QByteArray row = bare.Run("pick", {LastDay(count).toString(Qt::ISODate).toLatin1()});
    qint64 i = 0;
    for (auto _ : state) {
        bare.Exec("BEGIN");
        bare.Run("txid", {});
        bare.Run("update", {i % 2 ? "Zaduzena" : "Urucena", row});
        bare.Exec("COMMIT");
        ++i;
    }
    // BEGIN, txid, update and COMMIT.
    state.counters["trips"] = 4;
}

void ListProgram(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Use(count);
    auto query = Datasets::LetterQuery();
    const QString day = DayText(LastDay(count));
    const qint64 before = Trips();
    for (auto _ : state) {
        query->Close();
        query->SQL.Clear();
        query->SQL.Add(u"select * from dolvek"_s);
        query->SQL.Add(u"where reon = "_s + QuotedStr(u"7"_s));
        query->SQL.Add(u"and datum = "_s + QuotedStr(day));
        query->SQL.Add(u"order by redbr"_s);
        query->Open();
        // Reads the rows as part of the timing; Run does the same for the bare list by touching
        // each value.
        Datasets::ReadAll(*query);
    }
    state.counters["trips"] = benchmark::Counter(static_cast<double>(Trips() - before),
                                                 benchmark::Counter::kAvgIterations);
}

void ListBare(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Bare bare(Use(count).database);
    bare.Prepare("list", "select * from dolvek where reon = $1 and datum = $2 order by redbr");
    const QByteArray day = LastDay(count).toString(Qt::ISODate).toLatin1();
    for (auto _ : state)
        bare.Run("list", {"7", day});
    state.counters["trips"] = 1;
}

void SearchProgram(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Use(count);
    auto query = Datasets::LetterQuery();
    qint64 i = 0;
    const qint64 before = Trips();
    for (auto _ : state) {
        query->Close();
        query->SQL.Clear();
        query->SQL.Add(u"select * from dolvek"_s);
        // The remainder is taken before the addition, so the number stays within the made ones and
        // each search finds a letter. With 10,000 letters i = 9999 asks for 100009999, and i =
        // 10000 starts again at 100000000.
        query->SQL.Add(u"where BROJ = "_s + QuotedStr(QString::number(100000000 + i++ % count)));
        query->Open();
        Datasets::ReadAll(*query);
    }
    state.counters["trips"] = benchmark::Counter(static_cast<double>(Trips() - before),
                                                 benchmark::Counter::kAvgIterations);
}

void SearchBare(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Bare bare(Use(count).database);
    bare.Prepare("search", "select * from dolvek where broj = $1");
    qint64 i = 0;
    for (auto _ : state)
        bare.Run("search", {QByteArray::number(100000000 + i++ % count)});
    state.counters["trips"] = 1;
}

void PendingProgram(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Use(count);
    auto pending = Datasets::CountQuery(u"COUNT OF status"_s);
    TField *counted = pending->FieldByName(u"COUNT OF status"_s);
    const QString day = DayText(LastDay(count));
    const qint64 before = Trips();
    for (auto _ : state) {
        pending->Close();
        pending->SQL.Clear();
        pending->SQL.Add(u"select count(status) from dolvek"_s);
        pending->SQL.Add(u"where reon = "_s + QuotedStr(u"7"_s));
        pending->SQL.Add(u"and datum = "_s + QuotedStr(day));
        // PostgreSQL takes double quotes as marking an identifier, so this text relies on the
        // dataset layer to pass the status as a string value. PendingBare binds it as $3 instead.
        pending->SQL.Add(u"and Status = \"Zaduzena\""_s);
        pending->Open();
        benchmark::DoNotOptimize(counted->AsInteger());
    }
    state.counters["trips"] = benchmark::Counter(static_cast<double>(Trips() - before),
                                                 benchmark::Counter::kAvgIterations);
}

void PendingBare(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Bare bare(Use(count).database);
    bare.Prepare("pending", "select count(status) from dolvek where reon = $1 and datum = $2 "
                            "and status = $3");
    const QByteArray day = LastDay(count).toString(Qt::ISODate).toLatin1();
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.Run("pending", {"7", day, "Zaduzena"}));
    state.counters["trips"] = 1;
}

// A half of the summary book: three counts of the day grouped by district.
const char *const Counted[] = {"vrsta", "ars", "ar"};
// Paired with Counted by index. BookProgram uses these as field names and BookBare as names of its
// prepared statements.
const char *const CountField[] = {"COUNT OF vrsta", "COUNT OF ars", "COUNT OF ar"};

void BookProgram(benchmark::State &state, bool discharged)
{
    const int count = static_cast<int>(state.range(0));
    Use(count);
    std::unique_ptr<TQuery> queries[3];
    for (int q = 0; q < 3; ++q) {
        queries[q] = std::make_unique<TQuery>();
        // The fields are declared in the order of the selected columns, district first and then
        // the count, and are kept while the SQL is replaced in the loop.
        queries[q]->AddField(u"REON"_s, TFieldType::String, 30);
        queries[q]->AddField(QString::fromLatin1(CountField[q]), TFieldType::Integer);
    }
    const QString day = DayText(LastDay(count));
    const QString status =
        discharged ? u"and status <> \"Zaduzena\""_s : u"and status = \"Zaduzena\""_s;
    const qint64 before = Trips();
    for (auto _ : state) {
        for (int q = 0; q < 3; ++q) {
            TQuery &query = *queries[q];
            query.Close();
            query.SQL.Clear();
            query.SQL.Add(u"select REON,count("_s + QString::fromLatin1(Counted[q]) +
                          u") from dolvek"_s);
            query.SQL.Add(u"where DATUM = "_s + QuotedStr(day));
            query.SQL.Add(status);
            query.SQL.Add(u"GROUP BY REON"_s);
            query.Open();
            Datasets::ReadAll(query);
        }
    }
    state.counters["trips"] = benchmark::Counter(static_cast<double>(Trips() - before),
                                                 benchmark::Counter::kAvgIterations);
}

void BookBare(benchmark::State &state, bool discharged)
{
    const int count = static_cast<int>(state.range(0));
    Bare bare(Use(count).database);
    for (int q = 0; q < 3; ++q) {
        // Only the column and the comparison are built into the text. For q = 0 and the discharge
        // half it reads "select reon, count(vrsta) from dolvek where datum = $1 and status <> $2
        // group by reon".
        const QByteArray sql = QByteArray("select reon, count(") + Counted[q] +
                               ") from dolvek where datum = $1 and status " +
                               (discharged ? "<>" : "=") + " $2 group by reon";
        // The spaces in the name do no harm, because libpq sends it apart from the SQL text.
        bare.Prepare(CountField[q], sql.constData());
    }
    const QByteArray day = LastDay(count).toString(Qt::ISODate).toLatin1();
    for (auto _ : state) {
        for (int q = 0; q < 3; ++q)
            bare.Run(CountField[q], {day, "Zaduzena"});
    }
    state.counters["trips"] = 3;
}

// This and the three functions after it fix the half, because AddBenchmark takes a plain function
// pointer with no room for a further argument.
void ChargeBookProgram(benchmark::State &state)
{
    BookProgram(state, false);
}
void ChargeBookBare(benchmark::State &state)
{
    BookBare(state, false);
}
void DischargeBookProgram(benchmark::State &state)
{
    BookProgram(state, true);
}
void DischargeBookBare(benchmark::State &state)
{
    BookBare(state, true);
}

void AddBenchmark(const char *name, void (*function)(benchmark::State &))
{
    for (int size : g_sizes)
        benchmark::RegisterBenchmark(name, function)->Arg(size)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char *argv[])
{
    // --sizes=<count>,<count>... before the benchmark library sees the arguments.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!argument.startsWith("--sizes="))
            continue;
        // The given sizes replace the defaults instead of adding to them: --sizes=10000,50000
        // leaves just those two. The prefix is 8 characters long, hence mid(8).
        g_sizes.clear();
        for (const QByteArray &size : argument.mid(8).split(','))
            g_sizes << size.toInt();
        // Closes the gap in argv, as the benchmark library would otherwise report the option as
        // unrecognized and the program would end with 1. Only the first --sizes is taken out, so a
        // second one is still reported.
        for (int k = i; k + 1 < argc; ++k)
            argv[k] = argv[k + 1];
        --argc;
        break;
    }
    QCoreApplication app(argc, argv);
    Register::Install();
    KeepCNumbers(); // the benchmark flags are read by strtod, the figures written by printf
    benchmark::Initialize(&argc, argv);
    AddBenchmark("Server, Unesi/program", UnesiProgram);
    AddBenchmark("Server, Unesi/bare", UnesiBare);
    AddBenchmark("Server, Discharge list/program", ListProgram);
    AddBenchmark("Server, Discharge list/bare", ListBare);
    AddBenchmark("Server, Status write/program", StatusProgram);
    AddBenchmark("Server, Status write/bare", StatusBare);
    AddBenchmark("Server, Pending check/program", PendingProgram);
    AddBenchmark("Server, Pending check/bare", PendingBare);
    AddBenchmark("Server, Search by number/program", SearchProgram);
    AddBenchmark("Server, Search by number/bare", SearchBare);
    AddBenchmark("Server, Summary book, charge half/program", ChargeBookProgram);
    AddBenchmark("Server, Summary book, charge half/bare", ChargeBookBare);
    AddBenchmark("Server, Summary book, discharge half/program", DischargeBookProgram);
    AddBenchmark("Server, Summary book, discharge half/bare", DischargeBookBare);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed explicitly while the application object still exists, not left to the destruction of
    // static objects.
    TDatabase::Default().Close();
    return 0;
}
