#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The local SQL dialect, translated for SQLite with a tokenizer (never by string replacement):
//  - every text literal becomes a bound parameter, so no value can change what a statement does;
//  - a double-quoted token in value position is a text constant;
//  - a text compared with a date column is read as a day text and compared as an ISO date
//    (EConvertError naming the text when it is no date);
//  - an unaliased count(x) is named "COUNT OF x", x as written;
//  - a column compared equal with the empty text matches NULL too, as the register keeps a blank
//    text as NULL;
//  - ":Name" parameters take the slots after the literals', one per name (without regard to case).
struct TranslatedSql {
    QString sql;                // for SQLite, literals replaced by ?1, ?2, ...
    QVector<QVariant> literals; // the values of ?1, ?2, ... in order
    // The names (without ':') of the slots after the literals', in order.
    QStringList parameters;
};

// dateColumns: lower-case names of the columns that hold dates.
TranslatedSql TranslateLocalSql(const QString &localSql, const QSet<QString> &dateColumns);
