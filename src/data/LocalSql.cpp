/*
 * Rewrites a statement of the local SQL dialect into SQLite's by editing single tokens and joining
 * them again. One walk over the tokens that are neither space nor comment keeps a stack of
 * parenthesis levels, which tells a value from a name and a select list from the rest. Literals
 * are moved out and numbered during the walk; named parameters are numbered after it, because
 * their slots begin where the literals' end. Tokens that no rule touches come out as they were
 * written.
 */
#include "LocalSql.h"

#include "DatabaseError.h"
#include "DayText.h"
#include "SqlTokenizer.h"

#include <QDate>

#include <cctype>

using namespace Qt::StringLiterals;

namespace {

bool IsComparison(const SqlToken *token)
{
    // A null token is simply no match in these helpers, so callers can look past either end of the
    // statement.
    if (!token || token->kind != SqlToken::Operator)
        return false;
    static const QStringList ops = {u"="_s, u"=="_s, u"<>"_s, u"!="_s,
                                    u"<"_s, u">"_s,  u"<="_s, u">="_s};
    return ops.contains(token->text);
}

bool IsOp(const SqlToken *token, QStringView op)
{
    return token && token->kind == SqlToken::Operator && token->text == op;
}

bool IsWord(const SqlToken *token, QStringView word)
{
    // Only an unquoted name can be a keyword; a quoted "from" stays a column name.
    return token && token->kind == SqlToken::Name &&
           token->text.compare(word, Qt::CaseInsensitive) == 0;
}

bool IsAnyWord(const SqlToken *token, std::initializer_list<QStringView> words)
{
    for (QStringView word : words) {
        if (IsWord(token, word))
            return true;
    }
    return false;
}

// A word that ends a select list (and a VALUES clause).
bool EndsSelectList(const SqlToken *token)
{
    return IsAnyWord(token, {u"from", u"where", u"group", u"order", u"limit", u"union", u"except",
                             u"intersect", u"having"});
}

// A column name as SQLite reads it, for comparing with the date columns.
QString NameOf(const SqlToken *token)
{
    if (!token)
        return QString();
    if (token->kind == SqlToken::Name)
        return token->text.toLower();
    if (token->kind == SqlToken::QuotedName)
        return token->value.toLower();
    // The empty result means the token is no name; callers test for it.
    return QString();
}

bool IsHexBlob(const SqlToken &prefix, const SqlToken &string)
{
    if (prefix.text.compare(u"x"_s, Qt::CaseInsensitive) != 0)
        return false;
    for (QChar c : string.value) {
        // isxdigit is defined for unsigned char values and EOF only, so a character beyond ASCII
        // is replaced by 'g', which is no hex digit.
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 'g'))
            return false;
    }
    return true;
}

// Words next to a comparison that bind less tightly than it, so it can be put in parentheses.
const std::initializer_list<QStringView> WordsBefore = {u"where",  u"and",  u"or",   u"not", u"on",
                                                        u"having", u"when", u"then", u"else"};
const std::initializer_list<QStringView> WordsAfter = {
    u"and", u"or",   u"group", u"order",     u"limit",  u"then",  u"else",
    u"end", u"when", u"union", u"intersect", u"except", u"having"};

// What is known about one parenthesis level. Each opening parenthesis starts a fresh one, so a
// subquery's select list does not disturb the flags of the statement around it.
struct Level {
    bool valueList = false;    // IN ( ... ) or VALUES ( ... )
    bool dateList = false;     // the value list of a date column's IN
    bool valuesClause = false; // after VALUES: (...), (...)
    bool selectList = false;   // between SELECT and FROM
};

class Translator {
public:
    Translator(const QString &sql, const QSet<QString> &dateColumns)
        : m_tokens(TokenizeSql(sql))
        , m_dateColumns(dateColumns)
    {
        // Neighbours are looked up by position k in m_significant, which skips spaces and
        // comments; m_significant[k] gives the index into m_tokens and m_output.
        for (int i = 0; i < m_tokens.size(); ++i) {
            if (m_tokens[i].kind != SqlToken::Space && m_tokens[i].kind != SqlToken::Comment)
                m_significant.append(i);
        }
        m_output.resize(m_tokens.size());
        for (int i = 0; i < m_tokens.size(); ++i)
            m_output[i] = m_tokens[i].text;
    }

    TranslatedSql Run()
    {
        // The first level is the statement itself, outside any parenthesis.
        QVector<Level> levels(1);
        for (int k = 0; k < m_significant.size(); ++k) {
            const int index = m_significant[k];
            const SqlToken &token = m_tokens[index];
            const SqlToken *prev = Sig(k - 1);
            // A reference into the vector: it must not be used after the append or removeLast
            // below.
            Level &level = levels.back();
            switch (token.kind) {
            case SqlToken::Operator:
                // SQLite reads these as parameters too; only :Name is one here.
                if (token.text == u"?"_s || token.text == u"$"_s || token.text == u"@"_s ||
                    token.text == u"#"_s)
                    throw EDatabaseError(u"The SQL statement has a '%1' parameter; parameters "
                                         u"are named :Name"_s.arg(token.text));
                if (token.text == u"("_s) {
                    Level inner;
                    // In VALUES ('a'), ('b') the second parenthesis follows a comma, so the flag
                    // left by VALUES is what marks it as a value list.
                    inner.valueList = IsAnyWord(prev, {u"in", u"values"}) ||
                                      (IsOp(prev, u",") && level.valuesClause);
                    inner.dateList = IsWord(prev, u"in") && DateColumnBefore(k - 1);
                    levels.append(inner);
                } else if (token.text == u")"_s && levels.size() > 1) {
                    // A closing parenthesis without a partner is not popped, so levels.back()
                    // always has an element.
                    levels.removeLast();
                }
                break;
            case SqlToken::Name:
                if (IsWord(&token, u"select")) {
                    level.selectList = true;
                } else if (EndsSelectList(&token)) {
                    level.selectList = false;
                    level.valuesClause = false;
                } else if (IsWord(&token, u"values")) {
                    level.valuesClause = true;
                } else if (IsWord(&token, u"count") && level.selectList && IsOp(Sig(k + 1), u"(") &&
                           (!prev || IsOp(prev, u",") ||
                            IsAnyWord(prev, {u"select", u"distinct", u"all"}))) {
                    // The conditions above let through a count that begins a select item, as in
                    // select count(*), but not the one in 1 + count(*).
                    NameCount(k);
                }
                break;
            case SqlToken::String:
                // The token directly before is tested, spaces included: x'0a' is a blob and stays
                // in the statement, while x 'ab' holds a text.
                if (index > 0 && m_tokens[index - 1].kind == SqlToken::Name &&
                    IsHexBlob(m_tokens[index - 1], token))
                    break;
                Literal(k, token.value, InDateList(level, prev));
                break;
            case SqlToken::QuotedName:
                // In Name = "Ana" or IN ("a", "b") the double quotes hold a text; in other places,
                // as in select "Name", they hold a name and stay.
                if (token.text.startsWith(u'"') &&
                    (IsComparison(prev) ||
                     (level.valueList && (IsOp(prev, u"(") || IsOp(prev, u",")))))
                    Literal(k, token.value, InDateList(level, prev));
                break;
            case SqlToken::Parameter:
                // The slot depends on the number of literals in the whole statement, so it has to
                // wait for the end of the walk.
                m_parameterTokens.append(index);
                break;
            default:
                break;
            }
        }
        // The named parameters take the slots after the literals' in the order they first
        // appear, so a literal and a parameter never share one.
        TranslatedSql result;
        for (const int index : std::as_const(m_parameterTokens)) {
            const QString name = m_tokens[index].text.mid(1);
            qsizetype slot = -1;
            // Reuses the slot of a name already met. With two literals, :Id, :Name and :ID become
            // ?3, ?4 and ?3.
            for (qsizetype j = 0; j < result.parameters.size() && slot < 0; ++j) {
                if (result.parameters[j].compare(name, Qt::CaseInsensitive) == 0)
                    slot = j;
            }
            if (slot < 0) {
                slot = result.parameters.size();
                result.parameters.append(name);
            }
            Slot(index, m_literals.size() + static_cast<int>(slot) + 1);
        }
        for (int i = 0; i < m_output.size(); ++i)
            result.sql += m_output[i];
        result.literals = m_literals;
        return result;
    }

private:
    const SqlToken *Sig(int k) const
    {
        // Null beyond either end, which the token helpers above accept.
        if (k < 0 || k >= m_significant.size())
            return nullptr;
        return &m_tokens[m_significant[k]];
    }

    // The last name of a possibly qualified column name starting at significant token k.
    QString ColumnStartingAt(int k) const
    {
        // For o.Day it steps over o and the dot and returns day.
        while (IsOp(Sig(k + 1), u".") && Sig(k + 2))
            k += 2;
        return NameOf(Sig(k));
    }

    // Whether significant token k (IN or BETWEEN) follows a date column, NOT between them or not.
    bool DateColumnBefore(int k) const
    {
        // In Day NOT IN (...) the step over NOT puts the column right before k. A qualified name
        // needs no extra step, since its last part is the one next to the keyword.
        if (IsWord(Sig(k - 1), u"not"))
            --k;
        return m_dateColumns.contains(NameOf(Sig(k - 1)));
    }

    // A literal right after the opening or a comma of a date column's IN list.
    static bool InDateList(const Level &level, const SqlToken *prev)
    {
        return level.dateList && (IsOp(prev, u"(") || IsOp(prev, u","));
    }

    bool ComparedWithDate(int k) const
    {
        // Column first, as in Day = '5.3.2024'; the last part of a qualified name is at k - 2.
        if (IsComparison(Sig(k - 1)) && m_dateColumns.contains(NameOf(Sig(k - 2))))
            return true;
        // column BETWEEN 'a' AND 'b'
        if (IsWord(Sig(k - 1), u"between") && DateColumnBefore(k - 1))
            return true;
        // For the upper bound b the tokens before it are AND, the lower bound, BETWEEN and the
        // column, so the lower bound must be a single token. Sig(k - 2) is not null here, because
        // the token before it has just been found.
        if (IsWord(Sig(k - 1), u"and") && IsWord(Sig(k - 3), u"between") &&
            Sig(k - 2)->kind != SqlToken::Operator && DateColumnBefore(k - 3))
            return true;
        // Literal first, as in '5.3.2024' < o.Day; here the qualified name has to be followed to
        // its last part.
        return IsComparison(Sig(k + 1)) && m_dateColumns.contains(ColumnStartingAt(k + 2));
    }

    void Literal(int k, const QString &text, bool dayOfList = false)
    {
        QVariant value = text;
        // ISO text sorts in date order, so < and BETWEEN work on it: with the format d.M.yyyy,
        // 5.3.2024 becomes 2024-03-05. A text that is no date raises here and stops the
        // translation.
        if (dayOfList || ComparedWithDate(k))
            value = ParseDayText(text).toString(Qt::ISODate);
        m_literals.append(value);
        const int index = m_significant[k];
        // The size after the append is the slot number, so the first literal is ?1. Slot
        // overwrites the token's output, so it must run before BlankIsNull adds text to it.
        Slot(index, static_cast<int>(m_literals.size()));
        if (text.isEmpty())
            BlankIsNull(k);
    }

    // Token `index` becomes parameter slot `slot`.
    void Slot(int index, int slot)
    {
        m_output[index] = u"?"_s + QString::number(slot);
        // A number written right after the text would join the parameter's number: '1'2 -> ?12.
        if (index + 1 < m_tokens.size() && !m_tokens[index + 1].text.isEmpty() &&
            m_tokens[index + 1].text.front().isDigit())
            m_output[index] += u' ';
    }

    // The first significant token of a possibly qualified column name ending at k; -1 if none.
    int ColumnEndingAt(int k) const
    {
        if (NameOf(Sig(k)).isEmpty())
            return -1;
        // Walks back over dot and name pairs: for o.Name with k on Name it returns the position of
        // o.
        while (IsOp(Sig(k - 1), u".") && !NameOf(Sig(k - 2)).isEmpty())
            k -= 2;
        return k;
    }
    int ColumnEnd(int k) const
    {
        // The forward counterpart of ColumnEndingAt: it returns the position of the last part of
        // the name.
        while (IsOp(Sig(k + 1), u".") && !NameOf(Sig(k + 2)).isEmpty())
            k += 2;
        return k;
    }
    bool LooseBefore(int k) const
    {
        const SqlToken *token = Sig(k);
        // The start of the statement counts as loose too.
        return !token || IsOp(token, u"(") || IsOp(token, u",") || IsAnyWord(token, WordsBefore);
    }
    bool LooseAfter(int k) const
    {
        const SqlToken *token = Sig(k);
        return !token || IsOp(token, u")") || IsOp(token, u",") || IsOp(token, u";") ||
               IsAnyWord(token, WordsAfter);
    }
    QString Text(int first, int last) const
    {
        QString text;
        // Runs over the raw tokens, so spaces inside the name are kept, and text already added to
        // m_output is not copied.
        for (int i = m_significant[first]; i <= m_significant[last]; ++i)
            text += m_tokens[i].text;
        return text;
    }

    // A column compared equal with the empty text (at significant token k) matches a NULL too:
    // the register keeps a blank text as NULL.
    void BlankIsNull(int k)
    {
        // Only equality is widened; a blank text compared with <> or < stays a plain comparison.
        const auto isEqual = [](const SqlToken *token) {
            return IsOp(token, u"=") || IsOp(token, u"==");
        };
        if (isEqual(Sig(k - 1))) {
            const int first = ColumnEndingAt(k - 2);
            // Beside an operator such as ||, the parentheses would change what the operator
            // applies to, so the comparison is left as it is.
            if (first < 0 || !LooseBefore(first - 1) || !LooseAfter(k + 1))
                return;
            const QString column = Text(first, k - 2);
            // Name = '' becomes (Name = ?1 OR Name IS NULL). The parentheses keep a NOT before it,
            // or an AND beside it, applied to both halves.
            m_output[m_significant[first]].prepend(u'(');
            m_output[m_significant[k]] += u" OR "_s + column + u" IS NULL)"_s;
        } else if (isEqual(Sig(k + 1)) && !NameOf(Sig(k + 2)).isEmpty()) {
            const int last = ColumnEnd(k + 2);
            // A parenthesis after the name makes it a function call, as in '' = trim(x), and not a
            // column.
            if (!LooseBefore(k - 1) || !LooseAfter(last + 1) || IsOp(Sig(last + 1), u"("))
                return;
            // The mirrored form: '' = o.Name becomes (?1 = o.Name OR o.Name IS NULL).
            m_output[m_significant[k]].prepend(u'(');
            m_output[m_significant[last]] += u" OR "_s + Text(k + 2, last) + u" IS NULL)"_s;
        }
    }

    // An unaliased count(x) in a select list is named "COUNT OF x", x as written.
    void NameCount(int k)
    {
        int depth = 0;
        int close = -1;
        // Finds the parenthesis that closes the count, passing over nested pairs as in count((a)).
        // Without one, the statement is left unnamed.
        for (int j = k + 1; j < m_significant.size(); ++j) {
            if (IsOp(Sig(j), u"("))
                ++depth;
            else if (IsOp(Sig(j), u")") && --depth == 0) {
                close = j;
                break;
            }
        }
        if (close < 0)
            return;
        const SqlToken *after = Sig(close + 1);
        // Whatever else follows, an alias as in count(*) n or more of an expression as in count(*)
        // + 1, means no name is added.
        const bool unaliased = !after || IsOp(after, u",") || IsOp(after, u")") ||
                               IsOp(after, u";") || EndsSelectList(after);
        if (!unaliased)
            return;
        QString written;
        // Taken from the raw tokens, so a literal inside the count shows as it was written and not
        // as ?1.
        for (int i = m_significant[k + 1] + 1; i < m_significant[close]; ++i)
            written += m_tokens[i].text;
        written = written.trimmed();
        // A quote inside a quoted name is written twice: count("a") is named "COUNT OF ""a""".
        written.replace(u'"', u"\"\""_s);
        m_output[m_significant[close]] += u" AS \"COUNT OF "_s + written + u'"';
    }

    QVector<SqlToken> m_tokens;
    QSet<QString> m_dateColumns;
    QVector<int> m_significant;
    // Runs parallel to m_tokens: entry i is what token i becomes, with any text added before or
    // after it.
    QVector<QString> m_output;
    // Entry n - 1 is the value of ?n.
    QVector<QVariant> m_literals;
    QVector<int> m_parameterTokens; // indexes of the :Name tokens
};

} // namespace

TranslatedSql TranslateLocalSql(const QString &localSql, const QSet<QString> &dateColumns)
{
    // Run adds to the translator's own lists, so each statement gets a new one.
    return Translator(localSql, dateColumns).Run();
}
