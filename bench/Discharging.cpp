// The discharge form: building the list of a district and day, one status write, and the
// pending check before the overprint.

#include "Bare.h"
#include "Datasets.h"
#include "Letters.h"
#include "Register.h"
#include "Setup.h"

#include "Field.h"
#include "Query.h"
#include "QuotedStr.h"
#include "UpdateSQL.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds the text afresh on each call; without the Clear, the lines would pile up on those of the
// previous pass. The values are quoted into the text here, where the bare version binds them.
void OpenList(TQuery &list)
{
    list.Close();
    list.SQL.Clear();
    list.SQL.Add(u"select * from dolvek"_s);
    list.SQL.Add(u"where reon = "_s + QuotedStr(Letters::ProbeDistrict()));
    list.SQL.Add(u"and datum = "_s + QuotedStr(Datasets::ProbeDayText()));
    list.SQL.Add(u"order by redbr"_s);
    list.Open();
}

// Must select the same rows in the same order as OpenList. WriteBare also relies on the letter's
// ID being the first column.
const char *BareList = "select * from dolvek where reon = ?1 and datum = ?2 order by redbr";

void ListProgram(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    auto list = Datasets::LetterQuery();
    auto updates = Datasets::DischargeUpdates();
    list->CachedUpdates = true;
    list->UpdateObject = updates.get();
    for (auto _ : state) {
        OpenList(*list);
        Datasets::ReadAll(*list);
    }
    // Read after timing, from the list that the last pass left open.
    state.counters["rows"] = list->RecordCount();
}

void ListBare(benchmark::State &state)
{
    sqlite3 *db = Bare::On(Setup::Use(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // Prepared and finalized inside the loop, so each pass pays for the preparation just as
        // the program pays for opening its query.
        Bare::Stmt list(db, BareList);
        list.Text(1, Letters::ProbeDistrict().toLatin1());
        list.Text(2, Datasets::ProbeDayIso());
        while (list.Step())
            list.ReadRow();
    }
}

const QString Statuses[] = {u"Urucena"_s, u"Isporuka"_s};

// Times one status change on a list opened beforehand: edit, post, apply, then move on. The
// statuses alternate by pass, starting with "Urucena".
void WriteProgram(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    auto list = Datasets::LetterQuery();
    auto updates = Datasets::DischargeUpdates();
    list->CachedUpdates = true;
    list->UpdateObject = updates.get();
    OpenList(*list);
    int i = 0;
    for (auto _ : state) {
        list->CancelUpdates();
        list->Edit();
        list->FieldByName(u"Status"_s)->SetAsString(Statuses[i++ % 2]);
        list->Post();
        list->ApplyUpdates();
        list->Next();
        // Wraps round to the first letter, so the number of passes is not limited by the length of
        // the list.
        if (list->Eof())
            list->First();
    }
}

void WriteBare(benchmark::State &state)
{
    sqlite3 *db = Bare::On(Setup::Use(static_cast<int>(state.range(0))));
    // Collected before timing starts, so the loop measures only the writes.
    std::vector<sqlite3_int64> ids;
    {
        Bare::Stmt list(db, BareList);
        list.Text(1, Letters::ProbeDistrict().toLatin1());
        list.Text(2, Datasets::ProbeDayIso());
        while (list.Step())
            ids.push_back(sqlite3_column_int64(list.Get(), 0));
    }
    size_t i = 0;
    for (auto _ : state) {
        // Takes the write lock at the start of the transaction rather than at the update.
        Bare::Exec(db, "BEGIN IMMEDIATE");
        {
            // The inner block finalizes the statement before the COMMIT, so its preparation and
            // its release are both timed.
            Bare::Stmt update(db, "update dolvek set Status = ?1 where ID = ?2");
            update.Text(1, Statuses[i % 2].toLatin1());
            // Walks the letters in list order and wraps: with 8 IDs, pass 8 writes to ids[0]
            // again.
            update.Int(2, ids[i % ids.size()]);
            update.Step();
            // An ID must match exactly one row; another count marks the run as failed, so a write
            // that changed nothing is not reported as a good time.
            if (sqlite3_changes(db) != 1)
                state.SkipWithError("Update failed");
        }
        Bare::Exec(db, "COMMIT");
        ++i;
    }
}

// The field is looked up once and read on each pass after the query is opened again with the same
// text.
void PendingProgram(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    auto pending = Datasets::CountQuery(u"COUNT OF status"_s);
    TField *count = pending->FieldByName(u"COUNT OF status"_s);
    for (auto _ : state) {
        pending->Close();
        pending->SQL.Clear();
        pending->SQL.Add(u"select count(status) from dolvek"_s);
        pending->SQL.Add(u"where reon = "_s + QuotedStr(Letters::ProbeDistrict()));
        pending->SQL.Add(u"and datum = "_s + QuotedStr(Datasets::ProbeDayText()));
        pending->SQL.Add(u"and Status = \"Zaduzena\""_s);
        pending->Open();
        benchmark::DoNotOptimize(count->AsInteger());
    }
}

void PendingBare(benchmark::State &state)
{
    sqlite3 *db = Bare::On(Setup::Use(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // The status stands in single quotes because Bare::Open turns double-quoted strings off.
        Bare::Stmt pending(db, "select count(status) from dolvek where reon = ?1 and datum = ?2"
                               " and Status = 'Zaduzena'");
        pending.Text(1, Letters::ProbeDistrict().toLatin1());
        pending.Text(2, Datasets::ProbeDayIso());
        // A count without grouping yields exactly one row, even when no letter matches, so the
        // result of Step needs no test.
        pending.Step();
        benchmark::DoNotOptimize(sqlite3_column_int(pending.Get(), 0));
    }
}

} // namespace

// The sizes are read at this moment, so Setup::TakeArguments must have run before. Each size
// reaches its benchmark as state.range(0).
void RegisterDischarging()
{
    for (int size : Setup::Sizes()) {
        benchmark::RegisterBenchmark("Discharge list/program", ListProgram)->Arg(size);
        benchmark::RegisterBenchmark("Discharge list/bare", ListBare)->Arg(size);
        benchmark::RegisterBenchmark("Status write/program", WriteProgram)->Arg(size);
        benchmark::RegisterBenchmark("Status write/bare", WriteBare)->Arg(size);
        benchmark::RegisterBenchmark("Pending check/program", PendingProgram)->Arg(size);
        benchmark::RegisterBenchmark("Pending check/bare", PendingBare)->Arg(size);
    }
}
