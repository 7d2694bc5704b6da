// Stores letters in a loop, the way the entry form's "Unesi" does: the count of the district and
// day, then the pending row filled and posted by Insert. Run in a folder holding a register; the
// kill test stops it at random moments. Prints "storing" once the loop runs. With the arguments
// LETTERS DISTRICT it stores that many letters of that district and today, then ends; a store
// that finds the register locked is tried again.
#include "Database.h"
#include "DatabaseError.h"
#include "DayText.h"
#include "Exceptions.h"
#include "Field.h"
#include "LetterRegister.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Table.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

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
        const QString day = TodayDayText();
        const QStringList kinds{u"ARS"_s, u"AR"_s, u"R"_s};
        const QStringList args = app.arguments();
        const int letters = args.size() > 2 ? args[1].toInt() : -1;
        const QStringList districts =
            args.size() > 2 ? QStringList{args[2]} : QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};

        table.Insert();
        std::fputs("storing\n", stdout);
        std::fflush(stdout);
        const auto store = [&](int i) {
            const QString district = districts[i % districts.size()];
            const QString kind = kinds[(i / districts.size()) % kinds.size()];
            // As "Unesi": the count and the store in one write transaction.
            TDatabase::WriteTransaction transaction;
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
        };

        for (int i = 0; i != letters; ++i) {
            // Another driver storing in a loop may hold the register longer than a store waits
            // for it. The operator would press "Unesi" again; so does the driver, on the pending
            // row as the failed store left it.
            for (int tries = 1;; ++tries) {
                try {
                    store(i);
                    break;
                } catch (const EDatabaseError &e) {
                    if (letters < 0 || tries == 50 ||
                        !QString::fromUtf8(e.what()).contains(u"locked"_s))
                        throw;
                }
            }
        }
        return 0;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
