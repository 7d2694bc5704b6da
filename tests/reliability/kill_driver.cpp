// Stores letters and their outcomes in an endless loop, the way the windows do, until it is
// killed: a letter is the count of its district and day, then the pending row of the table
// cursor filled and stored by Insert; an outcome is a status written into a row of a query with
// cached updates and stored by its update object's modify statement. Run in a folder holding a
// register. Prints "storing" once the loop runs, then "status <ID> <text>" for every outcome once
// ApplyUpdates has returned.
#include "DayText.h"
#include "Exceptions.h"
#include "Field.h"
#include "LetterRegister.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Table.h"
#include "UpdateSQL.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QStringList Kinds{u"ARS"_s, u"AR"_s, u"R"_s};
const QStringList Districts{u"1"_s, u"2"_s, u"3"_s, u"4"_s};

void Say(const QString &line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// "Unesi": the running number is the count of the district and day plus one.
void StoreLetter(TTable &table, TQuery &count, TField *counted, int i, const QString &day)
{
    const QString district = Districts[i % Districts.size()];
    const QString kind = Kinds[(i / Districts.size()) % Kinds.size()];
    count.Close();
    count.SQL.Clear();
    count.SQL.Add(u"select count(redbr) from dolvek"_s);
    count.SQL.Add(u"where REON = "_s + QuotedStr(district));
    count.SQL.Add(u"and datum = "_s + QuotedStr(day));
    count.Open();

    table.FieldByName(u"Broj"_s)->SetAsString(QString::number(100000 + i));
    table.FieldByName(u"Pbroj"_s)->SetAsString(u"11000"_s);
    table.FieldByName(u"Primalac"_s)->SetAsString(u"PRIMALAC %1"_s.arg(i));
    table.FieldByName(kind)->SetAsString(kind);
    table.FieldByName(u"Vrsta"_s)->SetAsString(kind);
    table.FieldByName(u"reon"_s)->SetAsString(district);
    table.FieldByName(u"RedBr"_s)->SetAsString(QString::number(counted->AsInteger() + 1));
    table.FieldByName(u"Datum"_s)->SetAsString(day);
    table.Insert();
}

// The status write of the discharge list, on the first letter of a district still charged. Each
// letter gets one outcome only, so every reported outcome must be found as it was reported.
void StoreOutcome(TQuery &list, int i, const QString &day)
{
    const QString district = Districts[(i / 2) % Districts.size()];
    list.Close();
    list.SQL.Clear();
    list.SQL.Add(u"select * from dolvek"_s);
    list.SQL.Add(u"where reon = "_s + QuotedStr(district));
    list.SQL.Add(u"and datum = "_s + QuotedStr(day));
    list.SQL.Add(u"and Status = \"Zaduzena\""_s);
    list.SQL.Add(u"order by redbr"_s);
    list.Open();
    list.CancelUpdates();
    if (list.IsEmpty())
        return;
    // The last text is longer than the column: it is stored cut to 30 characters.
    const QStringList outcomes{u"Urucena"_s, u"Isporuka"_s, u"Odseljen vr"_s + day,
                               u"Nepoznat na adresi, vraceno vr"_s + day};
    list.Edit();
    list.FieldByName(u"Status"_s)->SetAsString(outcomes[(i / 2) % outcomes.size()]);
    list.Post();
    const QString stored = list.FieldByName(u"Status"_s)->AsString();
    const int id = list.FieldByName(u"ID"_s)->AsInteger();
    list.ApplyUpdates();
    Say(u"status %1 %2"_s.arg(id).arg(stored));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Register::Install();
    try {
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        TQuery count;
        TField *counted = count.AddField(u"COUNT OF redbr"_s, TFieldType::Integer);
        TQuery list;
        TUpdateSQL update;
        update.ModifySQL.Add(u"update dolvek"_s);
        update.ModifySQL.Add(u"set"_s);
        update.ModifySQL.Add(u"  Status = :Status"_s);
        update.ModifySQL.Add(u"where"_s);
        update.ModifySQL.Add(u"  ID = :OLD_ID"_s);
        list.CachedUpdates = true;
        list.UpdateObject = &update;
        const QString day = TodayDayText();

        table.Insert();
        Say(u"storing"_s);
        for (int i = 0;; ++i) {
            StoreLetter(table, count, counted, i, day);
            if (i % 2 == 1)
                StoreOutcome(list, i, day);
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
