/*
 * Builds a repeatable set of old letters and turns it into the two forms a test compares: Paradox
 * rows to be written and SQLite quote() texts to be read back. ManyLetters() derives its values
 * from loop counters, so two calls give equal lists. RegisterShape(), AsRows(), Quoted() and
 * QuotedColumns() each walk Register::ColumnNames() in its order, and so a column, its row value
 * and its quoted text agree by position.
 */
#include "LetterFixture.h"

#include "LetterRegister.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QStringList Kinds{u"ARS"_s, u"AR"_s, u"R"_s};
// Zaduzena stands at index 0 and 4, so that a third of the letters carry it.
const QStringList Statuses{u"Zaduzena"_s, u"Urucena"_s,
                           u"Isporuka"_s, u"Odseljen vr22.12.26."_s,
                           u"Zaduzena"_s, u"Nepoznat vr03.01.26."_s};
const QStringList Districts{u"1"_s, u"2"_s, u"5"_s, u"05"_s, u"7"_s, u"12"_s, u"31"_s};
// The alphabet entry is exactly 30 characters long and fills an alpha 30 column; others bring
// single quotes and outer spaces.
const QStringList Recipients{u"PETROVIC MARKO"_s,
                             u"O'BRIEN DZON"_s,
                             u"ČAČAK ĐORĐEVIĆ"_s,
                             u"ŠUŠNJAR ŽIVKO"_s,
                             u"JOVANOVIĆ ANA"_s,
                             u"D'ALEMA 'STARI'"_s,
                             u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"_s,
                             u"  RAZMAK  "_s};

// Serbian Latin letters in the two code pages of the old registers.
const QHash<QChar, std::pair<char, char>> &SerbianLetters()
{
    static const QHash<QChar, std::pair<char, char>> letters{
        {u'Č', {'\xC8', '\xAC'}}, {u'č', {'\xE8', '\x9F'}}, {u'Ć', {'\xC6', '\x8F'}},
        {u'ć', {'\xE6', '\x86'}}, {u'Š', {'\x8A', '\xE6'}}, {u'š', {'\x9A', '\xE7'}},
        {u'Ž', {'\x8E', '\xA6'}}, {u'ž', {'\x9E', '\xA7'}}, {u'Đ', {'\xD0', '\xD1'}},
        {u'đ', {'\xF0', '\xD0'}}};
    return letters;
}

// Mirrors SQLite's quote(): a missing text is the bare word NULL, and inner quotes are doubled, so
// O'BRIEN DZON becomes 'O''BRIEN DZON'.
QString Quote(const std::optional<QString> &text)
{
    if (!text)
        return u"NULL"_s;
    QString inner = *text;
    return u'\'' + inner.replace(u'\'', u"''"_s) + u'\'';
}

} // namespace

QStringList TextColumns()
{
    // A name's position in this list is its index in OldLetter::texts: with ID and Datum taken
    // out, RedBr is 0 and Vrsta is 1.
    QStringList columns = Register::ColumnNames();
    columns.removeAll(u"ID"_s);
    columns.removeAll(u"Datum"_s);
    return columns;
}

std::optional<QString> OldLetter::Text(const QString &column) const
{
    // The name must be one of TextColumns(), spelled the same; for ID, Datum or an unknown name
    // indexOf() gives -1, which is no index of the array.
    return texts[TextColumns().indexOf(column)];
}

void OldLetter::SetText(const QString &column, const std::optional<QString> &text)
{
    texts[TextColumns().indexOf(column)] = text;
}

QList<OldLetter> ManyLetters()
{
    QList<OldLetter> letters;
    const QDate first(2025, 11, 1);
    int n = 0;
    for (int day = 0; day < 45; ++day) {
        for (int d = 0; d < Districts.size(); ++d) {
            // Between 1 and 17 letters. On day 0 the districts 1, 2, 5 and 05 get 1, 4, 7 and 10,
            // so counters 0 to 11 cover the first three completely.
            const int count = (day * 7 + d * 3) % 17 + 1;
            for (int number = 1; number <= count; ++number, ++n) {
                OldLetter letter;
                letter.id = 10 + 3 * n; // gaps, as deleted letters leave them
                letter.datum = first.addDays(day);
                const QString kind = Kinds[n % Kinds.size()];
                letter.SetText(u"RedBr"_s, QString::number(number));
                letter.SetText(u"Vrsta"_s, kind);
                letter.SetText(u"Reon"_s, Districts[d]);
                letter.SetText(u"Broj"_s, QString::number(4000000 + n * 13));
                letter.SetText(u"Pbroj"_s, n % 4 ? u"34000"_s : u"11000"_s);
                letter.SetText(u"Primalac"_s, Recipients[n % Recipients.size()]);
                // Halving the counter keeps the status from following the kind: n % 6 would tie
                // each status index to one kind.
                letter.SetText(u"Status"_s, Statuses[(n / 2) % Statuses.size()]);
                if (n % 50 == 7)
                    letter.SetText(u"Potpis"_s, u"Potpisao Đurić"_s);
                if (n % 40 == 3)
                    letter.SetText(u"Napomena"_s, u"\"hitno\" za Čačak"_s);
                // The marker of the letter's own kind; the two others stay empty.
                letter.SetText(kind == u"ARS"_s  ? u"Ars"_s
                               : kind == u"AR"_s ? u"Ar"_s
                                                 : u"R"_s,
                               kind);
                letters << letter;
            }
        }
    }
    // A letter that lost its day, and one with the largest ID a long holds.
    letters[17].datum.reset();
    // Still the highest ID, so the list stays in ascending ID order, which tests rely on when they
    // compare it with rows selected by ID.
    letters.last().id = 2147483647;
    return letters;
}

QList<ParadoxColumn> RegisterShape()
{
    QList<ParadoxColumn> columns;
    for (const QString &name : Register::ColumnNames()) {
        const ParadoxType type = name == u"ID"_s      ? ParadoxType::AutoInc
                                 : name == u"Datum"_s ? ParadoxType::Date
                                                      : ParadoxType::Alpha;
        // The length 30 is passed for ID and Datum too, but SpecOf() uses it for alpha columns
        // alone.
        columns << ParadoxColumn{name.toLatin1(), type, 30};
    }
    return columns;
}

QByteArray Encode(const QString &text, int codePage)
{
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes += static_cast<char>(c.unicode());
            continue;
        }
        const auto found = SerbianLetters().constFind(c);
        Q_ASSERT(found != SerbianLetters().cend());
        // Any number but 852 selects the 1250 byte: Č becomes 0xC8 for 1250 and 0xAC for 852.
        bytes += codePage == 852 ? found->second : found->first;
    }
    return bytes;
}

QList<ParadoxRow> AsRows(const QList<OldLetter> &letters, int codePage)
{
    QList<ParadoxRow> rows;
    for (const OldLetter &letter : letters) {
        ParadoxRow row;
        for (const QString &name : Register::ColumnNames()) {
            if (name == u"ID"_s) {
                row << letter.id;
            } else if (name == u"Datum"_s) {
                // An empty ParadoxValue makes Put() write nothing, so the field keeps the zero
                // bytes of the cleared record.
                row << (letter.datum ? ParadoxValue(*letter.datum) : ParadoxValue());
            } else {
                const std::optional<QString> text = letter.Text(name);
                row << (text ? ParadoxValue(Encode(*text, codePage)) : ParadoxValue());
            }
        }
        rows << row;
    }
    return rows;
}

QStringList Quoted(const OldLetter &letter)
{
    QStringList values;
    // The ID stays bare digits while the day is quoted ISO text such as '2025-11-01', because
    // quote() shows whole numbers without quotes and texts with them.
    for (const QString &name : Register::ColumnNames()) {
        if (name == u"ID"_s)
            values << QString::number(letter.id);
        else if (name == u"Datum"_s)
            values << Quote(letter.datum ? std::optional(letter.datum->toString(Qt::ISODate))
                                         : std::nullopt);
        else
            values << Quote(letter.Text(name));
    }
    return values;
}

QString QuotedColumns()
{
    QStringList columns;
    for (const QString &name : Register::ColumnNames())
        columns << u"quote(%1)"_s.arg(name);
    return columns.join(u", "_s);
}
