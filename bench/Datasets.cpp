/*
 * Builds the table, query and update objects that the program-side benchmarks run, each returned
 * to the caller as its owner. The letter table and letter queries get their fields from one
 * helper, so their field lists cannot drift apart. The caller still sets the SQL text of a query
 * and opens it before ReadAll.
 */
#include "Datasets.h"

#include "Letters.h"

#include "DayText.h"
#include "Field.h"
#include "LetterRegister.h"
#include "Query.h"
#include "Table.h"
#include "UpdateSQL.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Only ID and Datum have types of their own; other columns become strings of the register's text
// width, and non-text fields pass width 0.
void AddLetterFields(TDataSet &dataSet)
{
    for (const QString &name : Register::ColumnNames()) {
        const TFieldType type = name == u"ID"_s      ? TFieldType::Integer
                                : name == u"Datum"_s ? TFieldType::Date
                                                     : TFieldType::String;
        dataSet.AddField(name, type, type == TFieldType::String ? Register::TextWidth : 0);
    }
}

} // namespace

namespace Datasets {

std::unique_ptr<TTable> LetterTable()
{
    auto table = std::make_unique<TTable>();
    table->TableName = QString::fromUtf16(Register::FileName);
    AddLetterFields(*table);
    return table;
}

std::unique_ptr<TQuery> LetterQuery()
{
    auto query = std::make_unique<TQuery>();
    AddLetterFields(*query);
    return query;
}

// The field exists before the query has any SQL, so callers can look it up once ahead of their
// timed loop.
std::unique_ptr<TQuery> CountQuery(const QString &countField)
{
    auto query = std::make_unique<TQuery>();
    query->AddField(countField, TFieldType::Integer);
    return query;
}

std::unique_ptr<TUpdateSQL> DischargeUpdates()
{
    auto updates = std::make_unique<TUpdateSQL>();
    updates->ModifySQL.Add(u"update dolvek"_s);
    updates->ModifySQL.Add(u"set"_s);
    updates->ModifySQL.Add(u"  Status = :Status"_s);
    updates->ModifySQL.Add(u"where"_s);
    updates->ModifySQL.Add(u"  ID = :OLD_ID"_s);
    updates->InsertSQL.Add(u"insert into dolvek"_s);
    updates->InsertSQL.Add(u"  (Status)"_s);
    updates->InsertSQL.Add(u"values"_s);
    updates->InsertSQL.Add(u"  (:Status)"_s);
    updates->DeleteSQL.Add(u"delete from dolvek"_s);
    updates->DeleteSQL.Add(u"where"_s);
    updates->DeleteSQL.Add(u"  ID = :OLD_ID"_s);
    return updates;
}

// Starts from the first row wherever the cursor stood and leaves it at the end.
void ReadAll(TQuery &query)
{
    for (query.First(); !query.Eof(); query.Next()) {
        for (int i = 0; i < query.FieldCount(); ++i)
            benchmark::DoNotOptimize(query.Fields(i)->AsString());
    }
}

QString ProbeDayText()
{
    return DayText(Letters::ProbeDay());
}

QByteArray ProbeDayIso()
{
    return Letters::ProbeDay().toString(Qt::ISODate).toLatin1();
}

} // namespace Datasets
