/*
 * Turns the rows of an old Paradox table into letters. The constructor matches the table's columns
 * to the register's by name and keeps their fields, so a table of the wrong shape is refused
 * before a row is read. Read() then loads one row into the shared table object, takes the ID, date
 * and texts from it through those fields and passes the text bytes through the decoder. Rows have
 * to be asked for in order from 0, because the table checks its blocks that way. The table and the
 * decoder are held by reference and must outlive the reader.
 */
#include "LetterReader.h"

#include "ImportError.h"
#include "TextDecoder.h"

#include "LetterRegister.h"

#include <QHash>

extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

namespace {

// Paradox counts days from 1 January of the year 1 (day 1); the Julian day of that day is 1721426.
constexpr qint64 JulianDayBeforeDayOne = 1721425;

// One name gives "column Datum", two give "columns ID, Datum".
QString Plural(const QStringList &names, const QString &one, const QString &many)
{
    return (names.size() == 1 ? one : many) + u' ' + names.join(u", "_s);
}

} // namespace

// A column's position in this list is its index in texts. The readers and writers of letters build
// their column lists from it, so its order ties a text to its column, and it must hold at least
// TextCount names.
QStringList Letter::TextColumns()
{
    QStringList columns = Register::ColumnNames();
    columns.removeAll(u"ID"_s);
    columns.removeAll(u"Datum"_s);
    return columns;
}

LetterReader::LetterReader(ParadoxTable &table, TextDecoder &decoder, const QString &tableName)
    : m_table(table)
    , m_decoder(decoder)
    , m_tableName(tableName)
{
    QHash<QString, ParadoxTable::Field> byName;
    QStringList twice;
    for (const ParadoxTable::Field &field : table.Fields()) {
        // Names that differ just in case are the same column here: "Datum" beside "DATUM" is
        // refused, as otherwise the later one would silently replace the first.
        const QString key = field.name.toLower();
        if (byName.contains(key))
            twice << field.name;
        byName.insert(key, field);
    }
    if (!twice.isEmpty())
        throw ImportError(u"%1 has more than one %2"_s.arg(
            tableName, Plural(twice, u"column named"_s, u"column named each of"_s)));

    QStringList missing;
    QStringList wrong;
    // Finds a column and strikes it from byName. Faults are gathered instead of thrown, so that
    // one message can name several; the blank Field returned for a missing column goes unused,
    // since the constructor throws below.
    const auto take = [&](const QString &name, std::initializer_list<int> types,
                          const QString &expected) {
        const auto found = byName.constFind(name.toLower());
        if (found == byName.cend()) {
            missing << name;
            return ParadoxTable::Field{};
        }
        const ParadoxTable::Field field = *found;
        byName.remove(name.toLower());
        if (std::find(types.begin(), types.end(), field.type) == types.end())
            wrong << u"%1 is %2, not %3"_s.arg(field.name, ParadoxTable::TypeName(field.type),
                                               expected);
        return field;
    };
    m_id = take(u"ID"_s, {pxfAutoInc, pxfLong, pxfShort}, u"a whole number"_s);
    m_datum = take(u"Datum"_s, {pxfDate}, u"a date"_s);
    const QStringList texts = Letter::TextColumns();
    for (int i = 0; i < Letter::TextCount; ++i)
        m_texts[i] = take(texts[i], {pxfAlpha}, u"alpha"_s);
    if (!missing.isEmpty())
        throw ImportError(u"%1 is not a letter register: it lacks the %2"_s.arg(
            tableName, Plural(missing, u"column"_s, u"columns"_s)));
    if (!wrong.isEmpty())
        throw ImportError(u"%1 is not a letter register: the column %2"_s.arg(
            tableName, wrong.join(u"; the column "_s)));

    for (const ParadoxTable::Field &field : table.Fields()) {
        // What take() did not strike out has no place in the register. Walking Fields() instead of
        // the hash keeps the table's column order.
        if (byName.contains(field.name.toLower()))
            m_leftOut << field.name;
    }
}

Letter LetterReader::Read(int recno)
{
    const QString row = u"Row %1 of %2"_s.arg(recno + 1).arg(m_table.RecordCount());
    try {
        m_table.Load(recno);
    } catch (const ImportError &error) {
        throw ImportError(u"%1 cannot be read: %2"_s.arg(row, error.Message()));
    }
    Letter letter;
    try {
        // The ID is read before the other values so that their errors can name it as well as the
        // row.
        const std::optional<qint32> id = m_table.Number(m_id);
        if (!id)
            throw ImportError(u"it has no ID"_s);
        letter.id = *id;
    } catch (const ImportError &error) {
        throw ImportError(u"%1 cannot be read: %2"_s.arg(row, error.Message()));
    }
    const QString where = u"%1 (ID %2)"_s.arg(row).arg(letter.id);
    try {
        if (const std::optional<qint32> day = m_table.Number(m_datum)) {
            const QDate date = QDate::fromJulianDay(*day + JulianDayBeforeDayOne);
            // Day 1 becomes Julian day 1721426, 1 January of the year 1. Day 0 would still be a
            // valid QDate, in the year before, so the number itself is tested too.
            if (*day <= 0 || !date.isValid() || date.year() > 9999)
                throw ImportError(u"Datum holds no day of the years 1 to 9999 (%1)"_s.arg(*day));
            letter.datum = date;
        }
        for (int i = 0; i < Letter::TextCount; ++i) {
            const std::optional<QByteArray> bytes = m_table.Alpha(m_texts[i]);
            if (!bytes)
                continue;
            const std::optional<QString> text = m_decoder.Decode(*bytes);
            if (!text) {
                const QString hint = m_decoder.CodePage() == 0
                                         ? u"the table names no code page and the text is not "
                                           u"plain ASCII; give its code page with --codepage N "
                                           u"(for example 1250 or 852)"_s
                                         : u"give the right one with --codepage N"_s;
                throw ImportError(u"the column %1 holds a byte that is not a character of code "
                                  u"page %2 (%3); %4"_s.arg(m_texts[i].name)
                                      .arg(m_decoder.CodePage())
                                      .arg(QString::fromLatin1(bytes->toHex(' ')), hint));
            }
            letter.texts[i] = *text;
        }
    } catch (const ImportError &error) {
        throw ImportError(u"%1 cannot be read: %2"_s.arg(where, error.Message()));
    }
    return letter;
}
