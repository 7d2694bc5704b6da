/*
 * Cuts a statement into tokens in one pass from left to right. TokenizeSql chooses the kind from
 * the character at i and, where needed, the one after it, then moves i past the token; the text is
 * what lies between start and i. Each branch therefore has to advance i, or the loop would not
 * end. QuotedEnd and NumberEnd return the index just after their token.
 */
#include "SqlTokenizer.h"

#include "DatabaseError.h"

using namespace Qt::StringLiterals;

namespace {

// A letter outside the basic plane arrives as two surrogates; accepting both halves keeps such a
// name in one token.
bool IsNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.isHighSurrogate() || c.isLowSurrogate();
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || c.isDigit() || c == u'$';
}

// A quoted token: 'text' or "name", the quote doubled inside.
qsizetype QuotedEnd(const QString &sql, qsizetype start, QString &value)
{
    // The opening character decides which quote closes the token. For 'a''b' from index 0, the
    // pair at 2 and 3 adds one quote, the one at 5 closes: value a'b, result 6.
    const QChar quote = sql.at(start);
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                value += quote;
                i += 2;
                continue;
            }
            return i + 1;
        }
        value += sql.at(i++);
    }
    if (quote == u'\'')
        throw EDatabaseError(u"The SQL statement has a text without its closing quote"_s);
    throw EDatabaseError(u"The SQL statement has a quoted name without its closing quote"_s);
}

qsizetype NumberEnd(const QString &sql, qsizetype i)
{
    // Past the end this gives a null character, which matches no test below, so looking ahead
    // needs no bounds checks.
    const auto at = [&](qsizetype k) { return k < sql.size() ? sql.at(k) : QChar(); };
    if (at(i) == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
        i += 2;
        while (at(i).isLetterOrNumber() && at(i).unicode() < 128)
            ++i;
        return i;
    }
    while (at(i).isDigit() || at(i) == u'.')
        ++i;
    // An exponent counts only if a digit follows. In 1.5e-3, i goes from 3 over "e-" to 5 and ends
    // at 6; 1ex gives the number 1 and the name ex.
    if ((at(i) == u'e' || at(i) == u'E') &&
        (at(i + 1).isDigit() || ((at(i + 1) == u'+' || at(i + 1) == u'-') && at(i + 2).isDigit())))
        i += 2;
    while (at(i).isDigit())
        ++i;
    return i;
}

} // namespace

QVector<SqlToken> TokenizeSql(const QString &sql)
{
    QVector<SqlToken> tokens;
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return k < sql.size() ? sql.at(k) : QChar(); };
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const qsizetype start = i;
        SqlToken token{SqlToken::Operator, QString(), QString()};
        if (c.isSpace()) {
            token.kind = SqlToken::Space;
            while (i < sql.size() && sql.at(i).isSpace())
                ++i;
        } else if (c == u'-' && at(i + 1) == u'-') {
            token.kind = SqlToken::Comment;
            // Stops before the line break, which then starts a Space token.
            while (i < sql.size() && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && at(i + 1) == u'*') {
            token.kind = SqlToken::Comment;
            const qsizetype end = sql.indexOf(u"*/"_s, i + 2);
            if (end < 0)
                throw EDatabaseError(u"The SQL statement has a comment without its end"_s);
            i = end + 2;
        } else if (c == u'\'' || c == u'"') {
            token.kind = c == u'\'' ? SqlToken::String : SqlToken::QuotedName;
            i = QuotedEnd(sql, i, token.value);
        } else if (c == u'[' || c == u'`') {
            // SQLite's other quoted names, kept as written so both read the same tokens.
            token.kind = SqlToken::QuotedName;
            if (c == u'`') {
                i = QuotedEnd(sql, i, token.value);
            } else {
                // Brackets have no doubling: the first ] ends the name.
                const qsizetype end = sql.indexOf(u']', i + 1);
                if (end < 0)
                    throw EDatabaseError(
                        u"The SQL statement has a quoted name without its closing bracket"_s);
                token.value = sql.mid(i + 1, end - i - 1);
                i = end + 1;
            }
        } else if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            token.kind = SqlToken::Number;
            i = NumberEnd(sql, i);
        } else if (IsNameStart(c)) {
            token.kind = SqlToken::Name;
            while (i < sql.size() && IsNameChar(sql.at(i)))
                ++i;
        } else if (c == u':' && IsNameChar(at(i + 1))) {
            // Digits may follow the colon directly, so :1 is a parameter too; the text keeps the
            // colon.
            token.kind = SqlToken::Parameter;
            ++i;
            while (i < sql.size() && IsNameChar(sql.at(i)))
                ++i;
        } else {
            static const QString twoCharacter[] = {u"<="_s, u">="_s, u"<>"_s, u"!="_s,
                                                   u"=="_s, u"||"_s, u"<<"_s, u">>"_s};
            // One character unless a pair matches, so <= is one token and not < and =. A character
            // no other branch takes, such as a lone colon, also ends up here.
            i += 1;
            for (const QString &op : twoCharacter) {
                if (QStringView(sql).mid(start, 2) == op) {
                    i = start + 2;
                    break;
                }
            }
        }
        token.text = sql.mid(start, i - start);
        tokens.append(token);
    }
    return tokens;
}
