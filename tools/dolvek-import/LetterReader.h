#pragma once

#include "Letter.h"
#include "ParadoxTable.h"

#include <QStringList>

#include <array>

class TextDecoder;

// Reads the letters of an old register table. The table must have the register's fourteen
// columns (names without regard to case, in any order): ID a whole number, Datum a date, the
// others alpha; otherwise the reader refuses it, naming what is missing or wrong.
class LetterReader {
public:
    LetterReader(ParadoxTable &table, TextDecoder &decoder, const QString &tableName);

    int Count() const { return m_table.RecordCount(); }
    // Reads record recno (0-based); raises ImportError naming the row when it cannot.
    Letter Read(int recno);
    // Columns of the old table that the register has no place for.
    QStringList LeftOutColumns() const { return m_leftOut; }

private:
    ParadoxTable &m_table;
    TextDecoder &m_decoder;
    QString m_tableName;
    ParadoxTable::Field m_id;
    ParadoxTable::Field m_datum;
    std::array<ParadoxTable::Field, Letter::TextCount> m_texts;
    QStringList m_leftOut;
};
