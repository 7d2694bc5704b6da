// The letter search: every letter with the given number.

#include "Bare.h"
#include "Datasets.h"
#include "Letters.h"
#include "Register.h"
#include "Setup.h"

#include "Query.h"
#include "QuotedStr.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Each pass writes the SQL again, opens the query and reads all its values, so the time covers the
// whole search and not just the lookup.
void Program(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    auto search = Datasets::LetterQuery();
    for (auto _ : state) {
        search->Close();
        search->SQL.Clear();
        search->SQL.Add(u"select * from dolvek"_s);
        search->SQL.Add(u"where BROJ = "_s + QuotedStr(Letters::ProbeNumber()));
        search->Open();
        Datasets::ReadAll(*search);
    }
    // Taken from the result of the last pass, which is still open after the loop.
    state.counters["rows"] = search->RecordCount();
}

void BareRun(benchmark::State &state)
{
    sqlite3 *db = Bare::On(Setup::Use(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        Bare::Stmt search(db, "select * from dolvek where BROJ = ?1");
        // The number consists of digits, so its Latin-1 bytes are also the UTF-8 that the binding
        // expects.
        search.Text(1, Letters::ProbeNumber().toLatin1());
        while (search.Step())
            search.ReadRow();
    }
}

} // namespace

// Registers both versions for each size, so their times can be compared on equal registers.
void RegisterSearch()
{
    for (int size : Setup::Sizes()) {
        benchmark::RegisterBenchmark("Search by number/program", Program)->Arg(size);
        benchmark::RegisterBenchmark("Search by number/bare", BareRun)->Arg(size);
    }
}
