// Each half of the summary book: three counts of the day grouped by district.

#include "Bare.h"
#include "Datasets.h"
#include "Register.h"
#include "Setup.h"

#include "Field.h"
#include "Query.h"
#include "QuotedStr.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Times three grouped counts of the probe day, one for each column in Counted, over the rows whose
// status is, or is not, Zaduzena. Program closes, refills and reopens three TQuery objects in each
// iteration, while BareRun steps SQLite statements with the day bound as a parameter.
// RegisterSummaryBook registers both of them for both halves at each size from Setup.
const char *Counted[] = {"vrsta", "ARS", "AR"};
// Paired with Counted by index, so the two must keep the same order: for q = 1 the query selects
// count(ARS) and its field is named COUNT OF ars.
const char *FieldOf[] = {"COUNT OF vrsta", "COUNT OF ars", "COUNT OF ar"};

void Program(benchmark::State &state, bool discharged)
{
    Setup::Use(static_cast<int>(state.range(0)));
    std::unique_ptr<TQuery> queries[3];
    for (int q = 0; q < 3; ++q) {
        queries[q] = std::make_unique<TQuery>();
        queries[q]->AddField(u"REON"_s, TFieldType::String, 30);
        queries[q]->AddField(QString::fromLatin1(FieldOf[q]), TFieldType::Integer);
    }
    const QString line3 =
        discharged ? u"and status <> \"Zaduzena\""_s : u"and status = \"Zaduzena\""_s;
    for (auto _ : state) {
        for (int q = 0; q < 3; ++q) {
            TQuery &query = *queries[q];
            query.Close();
            query.SQL.Clear();
            query.SQL.Add(u"select REON,count("_s + QString::fromLatin1(Counted[q]) +
                          u") from dolvek"_s);
            query.SQL.Add(u"where DATUM = "_s + QuotedStr(Datasets::ProbeDayText()));
            query.SQL.Add(line3);
            query.SQL.Add(u"GROUP BY REON"_s);
            query.Open();
            Datasets::ReadAll(query);
        }
    }
    // Read from the first query as the last iteration left it. All three share the same WHERE and
    // GROUP BY, so each gives the same number of groups.
    state.counters["rows"] = queries[0]->RecordCount();
}

void BareRun(benchmark::State &state, bool discharged)
{
    sqlite3 *db = Bare::On(Setup::Use(static_cast<int>(state.range(0))));
    QByteArray sql[3];
    for (int q = 0; q < 3; ++q)
        sql[q] = QByteArray("select REON,count(") + Counted[q] +
                 ") from dolvek where DATUM = ?1 and status " + (discharged ? "<>" : "=") +
                 " 'Zaduzena' GROUP BY REON";
    for (auto _ : state) {
        for (int q = 0; q < 3; ++q) {
            // Constructed inside the loop, so the cost of setting up the statement is timed too.
            Bare::Stmt query(db, sql[q].constData());
            query.Text(1, Datasets::ProbeDayIso());
            while (query.Step())
                query.ReadRow();
        }
    }
}

} // namespace

void RegisterSummaryBook()
{
    for (int size : Setup::Sizes()) {
        benchmark::RegisterBenchmark("Summary book, charge half/program", Program, false)
            ->Arg(size);
        benchmark::RegisterBenchmark("Summary book, charge half/bare", BareRun, false)->Arg(size);
        benchmark::RegisterBenchmark("Summary book, discharge half/program", Program, true)
            ->Arg(size);
        benchmark::RegisterBenchmark("Summary book, discharge half/bare", BareRun, true)->Arg(size);
    }
}
