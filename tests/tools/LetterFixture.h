#pragma once

#include "ParadoxFixture.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Letters of an old register, as the tests know them, and the same letters as a Paradox table.
struct OldLetter {
    qint32 id = 0;
    std::optional<QDate> datum;
    // RedBr, Vrsta, Reon, Broj, Pbroj, Primalac, Status, Potpis, Napomena, Ars, Ar, R
    std::array<std::optional<QString>, 12> texts;

    std::optional<QString> Text(const QString &column) const;
    void SetText(const QString &column, const std::optional<QString> &text);
};

// The twelve text columns, in the register's order.
QStringList TextColumns();

// A few thousand letters over many days and districts, numbered as the entry form numbers them:
// every kind, every status, missing markers, quotes and letters of Serbian Latin.
QList<OldLetter> ManyLetters();

// The columns of an old register: ID autoincrement, Datum a date, the others alpha 30.
QList<ParadoxColumn> RegisterShape();

// The text in code page 1250 or 852; knows ASCII and the letters of Serbian Latin only, so that
// the tests do not depend on the converter they check.
QByteArray Encode(const QString &text, int codePage);

// The letters as rows of RegisterShape(), their texts in the code page.
QList<ParadoxRow> AsRows(const QList<OldLetter> &letters, int codePage);

// A letter as the register must hold it: SQLite's quote() of each column in stored order, so that
// NULL, texts and whole numbers are told apart.
QStringList Quoted(const OldLetter &letter);
// The select list that gives the same from the register file.
QString QuotedColumns();
