// Stores letters the way the entry form's "Unesi" does: in one write transaction, the count of
// the district and day, then the pending row of the table cursor filled and stored by Insert.
// Run in a folder holding a register (Dolvek.DB, or a Dolvek.pg naming the server register).
//
// store_driver LETTERS DISTRICT [TAG]: stores that many letters of that district and today, then
// ends; several run at once on one register. Each letter's number is TAG and its index (100000
// and up without TAG). A store that finds the register locked is tried again, as the operator
// would press "Unesi" again.
//
// store_driver: stores letters of four districts and their outcomes in an endless loop until it
// is killed. An outcome is a status written into a row of a query with cached updates and stored
// by its update object's modify statement. Prints "storing" once the loop runs, then "status <ID>
// <text>" for every outcome once ApplyUpdates has returned.
#include "Database.h"
#include "DatabaseError.h"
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

void Say(const QString &line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

struct Letters {
    QStringList districts{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QString tag;
    QString day = TodayDayText();
    TTable table;
    TQuery count;
    TField *counted = count.AddField(u"COUNT OF redbr"_s, TFieldType::Integer);

    Letters()
    {
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        table.Insert();
    }

    // "Unesi": the running number is the count of the district and day plus one.
    void Store(int i)
    {
        const QString district = districts[i % districts.size()];
        const QString kind = Kinds[(i / districts.size()) % Kinds.size()];
        TDatabase::WriteTransaction transaction;
        count.Close();
        count.SQL.Clear();
        count.SQL.Add(u"select count(redbr) from dolvek"_s);
        count.SQL.Add(u"where REON = "_s + QuotedStr(district));
        count.SQL.Add(u"and datum = "_s + QuotedStr(day));
        count.Open();

        table.FieldByName(u"Broj"_s)->SetAsString(tag.isEmpty() ? QString::number(100000 + i)
                                                                : tag + QString::number(i));
        table.FieldByName(u"Pbroj"_s)->SetAsString(u"11000"_s);
        table.FieldByName(u"Primalac"_s)->SetAsString(u"PRIMALAC %1"_s.arg(i));
        table.FieldByName(kind)->SetAsString(kind);
        table.FieldByName(u"Vrsta"_s)->SetAsString(kind);
        table.FieldByName(u"reon"_s)->SetAsString(district);
        table.FieldByName(u"RedBr"_s)->SetAsString(QString::number(counted->AsInteger() + 1));
        table.FieldByName(u"Datum"_s)->SetAsString(day);
        table.Insert();
    }
};

// The status write of the discharge list, on the first letter of a district still charged. Each
// letter gets one outcome only, so every reported outcome must be found as it was reported.
void StoreOutcome(TQuery &list, const QStringList &districts, int i, const QString &day)
{
    const QString district = districts[(i / 2) % districts.size()];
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

void StoreUntilKilled(Letters &letters)
{
    TQuery list;
    TUpdateSQL update;
    update.ModifySQL.Add(u"update dolvek"_s);
    update.ModifySQL.Add(u"set"_s);
    update.ModifySQL.Add(u"  Status = :Status"_s);
    update.ModifySQL.Add(u"where"_s);
    update.ModifySQL.Add(u"  ID = :OLD_ID"_s);
    list.CachedUpdates = true;
    list.UpdateObject = &update;

    Say(u"storing"_s);
    for (int i = 0;; ++i) {
        letters.Store(i);
        if (i % 2 == 1)
            StoreOutcome(list, letters.districts, i, letters.day);
    }
}

void StoreCounted(Letters &letters, int count)
{
    for (int i = 0; i < count; ++i) {
        // Another driver may hold the register longer than a store waits for it; the retry is
        // on the pending row as the failed store left it.
        for (int tries = 1;; ++tries) {
            try {
                letters.Store(i);
                break;
            } catch (const EDatabaseError &e) {
                if (tries == 50 || !QString::fromUtf8(e.what()).contains(u"locked"_s))
                    throw;
            }
        }
    }
    letters.table.Cancel();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Register::Install();
    const QStringList args = app.arguments();
    try {
        Letters letters;
        if (args.size() > 2) {
            letters.districts = QStringList{args[2]};
            letters.tag = args.value(3);
            StoreCounted(letters, args[1].toInt());
        } else {
            StoreUntilKilled(letters);
        }
        return 0;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
