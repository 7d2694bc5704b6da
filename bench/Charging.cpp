// "Unesi": the count query of the district and day, then the store of one letter through the
// table cursor, as the entry form does it.

#include "Bare.h"
#include "Datasets.h"
#include "Letters.h"
#include "Register.h"
#include "Setup.h"

#include "DayText.h"
#include "Field.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Table.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The letters go to every district in turn, on the day after the probe day, so the rows that the
// other operations read stay the same whatever ran before.
QString DistrictOf(qint64 i)
{
    return QString::number(i % 40 + 1);
}

void Program(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    auto table = Datasets::LetterTable();
    auto count = Datasets::CountQuery(u"COUNT OF redbr"_s);
    TField *countField = count->FieldByName(u"COUNT OF redbr"_s);
    table->Open();
    table->Insert();
    const QString day = DayText(Letters::ProbeDay().addDays(1));
    qint64 i = 0;
    for (auto _ : state) {
        const QString district = DistrictOf(i);
        count->Close();
        count->SQL.Clear();
        count->SQL.Add(u"select count(redbr) from dolvek"_s);
        count->SQL.Add(u"where REON = "_s + QuotedStr(district));
        count->SQL.Add(u"and datum = "_s + QuotedStr(day));
        count->Open();
        // What the three data-bound fields write into the pending row.
        table->FieldByName(u"Broj"_s)->SetAsString(QString::number(800000000 + i));
        table->FieldByName(u"Pbroj"_s)->SetAsString(u"11000"_s);
        table->FieldByName(u"Primalac"_s)->SetAsString(u"PETAR PETROVIC"_s);
        table->FieldByName(u"Ars"_s)->SetAsString(u"ARS"_s);
        table->FieldByName(u"Vrsta"_s)->SetAsString(u"ARS"_s);
        table->FieldByName(u"reon"_s)->SetAsString(district);
        table->FieldByName(u"RedBr"_s)
            ->SetAsString(QString::number(countField->AsString().toInt() + 1));
        table->FieldByName(u"Datum"_s)->SetAsString(day);
        table->Insert();
        ++i;
    }
    table->Close();
}

void BareRun(benchmark::State &state)
{
    sqlite3 *db = Bare::On(Setup::Use(static_cast<int>(state.range(0))));
    const QByteArray day = Letters::ProbeDay().addDays(1).toString(Qt::ISODate).toLatin1();
    qint64 i = 0;
    for (auto _ : state) {
        const QByteArray district = DistrictOf(i).toLatin1();
        int stored = 0;
        {
            Bare::Stmt count(db, "select count(redbr) from dolvek where REON = ?1 and datum = ?2");
            count.Text(1, district);
            count.Text(2, day);
            count.Step();
            stored = sqlite3_column_int(count.Get(), 0);
        }
        Bare::Exec(db, "BEGIN IMMEDIATE");
        {
            Bare::Stmt insert(db, "INSERT INTO dolvek (Broj, Pbroj, Primalac, Ars, Vrsta, Reon,"
                                  " RedBr, Datum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            insert.Text(1, QByteArray::number(800000000 + i));
            insert.Text(2, "11000");
            insert.Text(3, "PETAR PETROVIC");
            insert.Text(4, "ARS");
            insert.Text(5, "ARS");
            insert.Text(6, district);
            insert.Text(7, QByteArray::number(stored + 1));
            insert.Text(8, day);
            insert.Step();
        }
        Bare::Exec(db, "COMMIT");
        ++i;
    }
}

} // namespace

void RegisterCharging()
{
    for (int size : Setup::Sizes()) {
        benchmark::RegisterBenchmark("Unesi/program", Program)->Arg(size);
        benchmark::RegisterBenchmark("Unesi/bare", BareRun)->Arg(size);
    }
}
