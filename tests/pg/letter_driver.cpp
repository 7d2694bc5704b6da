// Stores a number of letters of one district and day the way the entry form's "Unesi" does:
// the count of the district and day, then the pending row filled and posted by Insert. Run in a
// folder whose Dolvek.pg names the register; several run at once on one register.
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
    const QStringList arguments = app.arguments();
    const int letters = arguments.value(1).toInt();
    const QString district = arguments.value(2);
    const QString tag = arguments.value(3);
    try {
        TTable table;
        table.TableName = u"Dolvek.DB"_s;
        table.Open();
        TQuery count;
        TField *counted = count.AddField(u"COUNT OF redbr"_s, TFieldType::Integer);
        const QString day = TodayDayText();
        table.Insert();
        for (int i = 0; i < letters; ++i) {
            count.Close();
            count.SQL.Clear();
            count.SQL.Add(u"select count(redbr) from dolvek"_s);
            count.SQL.Add(u"where REON = "_s + QuotedStr(district));
            count.SQL.Add(u"and datum = "_s + QuotedStr(day));
            count.Open();
            table.FieldByName(u"Broj"_s)->SetAsString(tag + QString::number(i));
            table.FieldByName(u"Pbroj"_s)->SetAsString(u"11000"_s);
            table.FieldByName(u"Primalac"_s)->SetAsString(u"PRIMALAC"_s);
            table.FieldByName(u"Ars"_s)->SetAsString(u"ARS"_s);
            table.FieldByName(u"Vrsta"_s)->SetAsString(u"ARS"_s);
            table.FieldByName(u"reon"_s)->SetAsString(district);
            table.FieldByName(u"RedBr"_s)->SetAsString(QString::number(counted->AsInteger() + 1));
            table.FieldByName(u"Datum"_s)->SetAsString(day);
            table.Insert();
        }
        table.Cancel();
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
