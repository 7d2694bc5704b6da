// Opening the register at start-up: the entry form's table cursor, then the four statements
// that the discharge form and the two books open when they are made.

#include "Bare.h"
#include "Datasets.h"
#include "Register.h"
#include "Setup.h"

#include "Database.h"
#include "LetterRegister.h"
#include "Query.h"
#include "Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

void Program(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    TDatabase::Default().Close();
    for (auto _ : state) {
        // As the start-up makes them: one check of the register for all of them.
        const TDatabase::CheckOnce together;
        auto table = Datasets::LetterTable();
        table->Open();
        auto pending = Datasets::CountQuery(u"COUNT OF status"_s);
        pending->SQL.Add(u"select count(status) from dolvek"_s);
        pending->Open();
        auto book = std::make_unique<TQuery>();
        book->SQL.Add(u"select * from dolvek"_s);
        book->SQL.Add(u"order by redbr"_s);
        book->Open();
        auto ars = std::make_unique<TQuery>();
        ars->SQL.Add(u"select count(ars) from dolvek"_s);
        ars->Open();
        auto ar = std::make_unique<TQuery>();
        ar->SQL.Add(u"select count(ar) from dolvek"_s);
        ar->Open();
        state.PauseTiming();
        table.reset();
        pending.reset();
        book.reset();
        ars.reset();
        ar.reset();
        // Closed untimed, as the bare opening closes its connection.
        TDatabase::Default().Close();
        state.ResumeTiming();
    }
}

const char *Statements[] = {"select count(status) from dolvek",
                            "select * from dolvek order by redbr", "select count(ars) from dolvek",
                            "select count(ar) from dolvek"};

// The same opening with the bare API: the look for a server register's file beside the register
// (both are refused), the connection as the program makes it, the check of the table's columns'
// names, types, defaults and key and of its kind, the first row of the table, and
// the four statements prepared. `run`: each statement also stepped to its first row, which is
// what an opening that reads its result pays.
void BareRun(benchmark::State &state, bool run)
{
    const QString file = Setup::Use(static_cast<int>(state.range(0)));
    const QByteArray serverFile = QFile::encodeName(
        QFileInfo(file).dir().filePath(QString::fromUtf16(Register::ServerFileName)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(access(serverFile.constData(), F_OK));
        sqlite3 *db = Bare::Open(file);
        for (const char *sql :
             {"PRAGMA main.table_info(\"dolvek\")", "PRAGMA main.table_list(\"dolvek\")"}) {
            Bare::Stmt schema(db, sql);
            while (schema.Step())
                schema.ReadRow();
        }
        {
            Bare::Stmt first(db, "SELECT rowid, * FROM dolvek ORDER BY rowid LIMIT 1");
            if (first.Step())
                first.ReadRow();
        }
        for (const char *sql : Statements) {
            Bare::Stmt statement(db, sql);
            if (run && statement.Step())
                statement.ReadRow();
        }
        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
}

} // namespace

void RegisterStartupOpen()
{
    for (int size : Setup::Sizes()) {
        benchmark::RegisterBenchmark("Open at start-up/program", Program)->Arg(size);
        benchmark::RegisterBenchmark("Open at start-up/bare", BareRun, false)->Arg(size);
        benchmark::RegisterBenchmark("Open at start-up, results read/bare", BareRun, true)
            ->Arg(size);
    }
}
