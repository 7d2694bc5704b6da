/*
 * Writes dates as text in the short format of the system's locale and reads such text back. Both
 * directions ask QLocale::system() for that format, so a text written here is read by the same
 * pattern. Reading walks the format and the text side by side, collects day, month and year, and
 * lets QDate decide whether they form a real date. The current day comes from the clock or from a
 * day kept for the whole process, and it also decides the century of a two-digit year.
 */
#include "DayText.h"

#include "Exceptions.h"

#include <QLocale>

#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QDate g_today; // set by SetToday; null: the system's clock

// Qt reads "yy" as 19yy; a day text means the year nearest to today.
int NearestYear(int twoDigits)
{
    const int today = Today().year();
    // The start is the year with these two digits in today's century; the years a hundred before
    // and after are tried against it. With today in 2024, 80 starts as 2080, 56 years off, and
    // 1980 wins at 44. A tie keeps the start: in 2030, 80 stays 2080.
    int best = today - today % 100 + twoDigits;
    for (int candidate : {best - 100, best + 100}) {
        if (std::abs(candidate - today) < std::abs(best - today))
            best = candidate;
    }
    return best;
}

// Matches one text against a date format in a single pass, with no stepping back. Parse does not
// reset m_pos, so an object serves one call.
class DayTextParser {
public:
    DayTextParser(const QString &text, const QLocale &locale)
        : m_text(text.trimmed())
        , m_locale(locale)
    {
    }

    std::optional<QDate> Parse(const QString &format)
    {
        // -1 marks a part the format has not delivered yet; the check after the loop refuses a
        // date with a part still missing.
        int day = -1, month = -1, year = -1;
        int i = 0;
        while (i < format.size()) {
            const QChar c = format.at(i);
            if (c == u'\'') {
                // Quoted literal text in the format; '' is one quote.
                int j = i + 1;
                QString literal;
                while (j < format.size()) {
                    if (format.at(j) == u'\'') {
                        if (j + 1 < format.size() && format.at(j + 1) == u'\'') {
                            literal += u'\'';
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    literal += format.at(j++);
                }
                if (j == i + 1 && j < format.size())
                    literal = u"'"_s; // '' outside quotes
                if (!Literal(literal))
                    return std::nullopt;
                // j stands on the closing quote, or past the end when the quote is never closed,
                // which also ends the outer loop.
                i = j + 1;
                continue;
            }
            int run = 1;
            while (i + run < format.size() && format.at(i + run) == c)
                ++run;
            bool ok = true;
            if (c == u'd') {
                // One or two digits fit both d and dd, so 5.3.2024 is read by dd.MM.yyyy just as
                // 05.03.2024 is.
                if (run <= 2)
                    ok = Number(1, 2, day);
                else
                    ok = Name([&](int n, QLocale::FormatType f) { return m_locale.dayName(n, f); },
                              7, run == 3, nullptr);
            } else if (c == u'M') {
                if (run <= 2)
                    ok = Number(1, 2, month);
                else
                    ok =
                        Name([&](int n, QLocale::FormatType f) { return m_locale.monthName(n, f); },
                             12, run == 3, &month);
            } else if (c == u'y') {
                // The digit count is exact here: yyyy refuses 24, and yy takes just the 20 of
                // 2024, so the unread 24 makes the match fail later.
                if (run == 2) {
                    int yy = -1;
                    ok = Number(2, 2, yy);
                    year = ok ? NearestYear(yy) : -1;
                } else if (run == 4) {
                    ok = Number(4, 4, year);
                } else {
                    ok = false;
                }
            } else if (c.isLetter()) {
                ok = false; // a token no day text uses (times, eras)
            } else {
                ok = Literal(format.mid(i, run));
            }
            if (!ok)
                return std::nullopt;
            i += run;
        }
        // Text left over after the format is used up is an error, not ignored.
        if (m_pos != m_text.size() || day < 0 || month < 0 || year < 0)
            return std::nullopt;
        const QDate date(year, month, day);
        // QDate refuses a day its month lacks, such as 30 February.
        if (!date.isValid())
            return std::nullopt;
        return date;
    }

private:
    bool Number(int minDigits, int maxDigits, int &value)
    {
        int digits = 0;
        int v = 0;
        // isDigit also accepts the digits of other scripts, where subtracting '0' would not give
        // the digit's value; hence the bound of 128.
        while (digits < maxDigits && m_pos < m_text.size() && m_text.at(m_pos).isDigit() &&
               m_text.at(m_pos).unicode() < 128) {
            v = v * 10 + (m_text.at(m_pos).unicode() - u'0');
            ++m_pos;
            ++digits;
        }
        // Written even when too few digits were found, so a caller must look at the result before
        // using the value.
        value = v;
        return digits >= minDigits;
    }

    // Literal separators match exactly; a space in the format matches any run of spaces.
    bool Literal(const QString &literal)
    {
        for (QChar c : literal) {
            if (c.isSpace()) {
                if (m_pos >= m_text.size() || !m_text.at(m_pos).isSpace())
                    return false;
                while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
                    ++m_pos;
                continue;
            }
            if (m_pos >= m_text.size() || m_text.at(m_pos) != c)
                return false;
            ++m_pos;
        }
        return true;
    }

    template <typename NameOf> bool Name(NameOf nameOf, int count, bool shortName, int *number)
    {
        const auto type = shortName ? QLocale::ShortFormat : QLocale::LongFormat;
        int bestLength = 0;
        int best = -1;
        // The longest fitting name wins, so a name that is the beginning of another does not leave
        // the other's tail unread. An empty name is not longer than bestLength and cannot match.
        for (int n = 1; n <= count; ++n) {
            const QString name = nameOf(n, type);
            if (name.size() > bestLength &&
                QStringView(m_text).mid(m_pos).startsWith(name, Qt::CaseInsensitive)) {
                bestLength = static_cast<int>(name.size());
                best = n;
            }
        }
        if (best < 0)
            return false;
        m_pos += bestLength;
        if (number)
            *number = best;
        return true;
    }

    QString m_text;
    QLocale m_locale;
    // Index of the first unread character of m_text; it only moves forward.
    int m_pos = 0;
};

} // namespace

QDate Today()
{
    return g_today.isNull() ? QDate::currentDate() : g_today;
}

void SetToday(const QDate &day)
{
    g_today = day;
}

QString TodayDayText()
{
    return DayText(Today());
}

QString DayText(const QDate &date)
{
    // A list shows the same day in row after row, and formatting asks the system's locale every
    // time: the text of the last day asked for is kept. It depends on the locale alone, which
    // stays for the whole run, so it is no state of the connection (bench/README.md).
    static QDate lastDate;
    // Starts as the text of the null lastDate, so the two agree before the first comparison; after
    // that they change together.
    static QString lastText = QLocale::system().toString(lastDate, QLocale::ShortFormat);
    if (date != lastDate) {
        lastText = QLocale::system().toString(date, QLocale::ShortFormat);
        lastDate = date;
    }
    return lastText;
}

QDate ParseDayText(const QString &text)
{
    const QLocale locale = QLocale::system();
    DayTextParser parser(text, locale);
    if (const auto date = parser.Parse(locale.dateFormat(QLocale::ShortFormat)))
        return *date;
    throw EConvertError(u"'%1' is not a valid date"_s.arg(text));
}
