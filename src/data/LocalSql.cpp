#include "data/LocalSql.h"

#include "data/DatabaseError.h"
#include "data/DayText.h"
#include "data/SqlTokenizer.h"

#include <QDate>

#include <cctype>

using namespace Qt::StringLiterals;

namespace {

bool IsComparison(const SqlToken *token)
{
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

// A column name as SQLite reads it, for comparing with the date columns.
QString NameOf(const SqlToken *token)
{
    if (!token)
        return QString();
    if (token->kind == SqlToken::Name)
        return token->text.toLower();
    if (token->kind == SqlToken::QuotedName)
        return token->value.toLower();
    return QString();
}

bool IsHexBlob(const SqlToken &prefix, const SqlToken &string)
{
    if (prefix.text.compare(u"x"_s, Qt::CaseInsensitive) != 0)
        return false;
    for (QChar c : string.value) {
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 'g'))
            return false;
    }
    return true;
}

struct Level {
    bool valueList = false;    // IN ( ... ) or VALUES ( ... )
    bool valuesClause = false; // after VALUES: (...), (...)
    bool selectList = false;   // between SELECT and FROM
};

class Translator {
public:
    Translator(const QString &sql, const QSet<QString> &dateColumns)
        : m_tokens(TokenizeSql(sql))
        , m_dateColumns(dateColumns)
    {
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
        QVector<Level> levels(1);
        for (int k = 0; k < m_significant.size(); ++k) {
            const int index = m_significant[k];
            const SqlToken &token = m_tokens[index];
            const SqlToken *prev = Sig(k - 1);
            Level &level = levels.back();
            switch (token.kind) {
            case SqlToken::Operator:
                if (token.text == u"?"_s)
                    throw EDatabaseError(
                        u"The SQL statement has a '?' parameter; parameters are named :Name"_s);
                if (token.text == u"("_s) {
                    Level inner;
                    inner.valueList = IsAnyWord(prev, {u"in", u"values"}) ||
                                      (IsOp(prev, u",") && level.valuesClause);
                    levels.append(inner);
                } else if (token.text == u")"_s && levels.size() > 1) {
                    levels.removeLast();
                }
                break;
            case SqlToken::Name:
                if (IsWord(&token, u"select")) {
                    level.selectList = true;
                } else if (IsAnyWord(&token, {u"from", u"where", u"group", u"order", u"limit",
                                              u"union", u"except", u"intersect", u"having"})) {
                    level.selectList = false;
                    level.valuesClause = false;
                } else if (IsWord(&token, u"values")) {
                    level.valuesClause = true;
                } else if (IsWord(&token, u"count") && level.selectList && IsOp(Sig(k + 1), u"(") &&
                           (!prev || IsOp(prev, u",") ||
                            IsAnyWord(prev, {u"select", u"distinct", u"all"}))) {
                    NameCount(k);
                }
                break;
            case SqlToken::String:
                if (index > 0 && m_tokens[index - 1].kind == SqlToken::Name &&
                    IsHexBlob(m_tokens[index - 1], token))
                    break;
                Literal(k, token.value);
                break;
            case SqlToken::QuotedName:
                if (token.text.startsWith(u'"') &&
                    (IsComparison(prev) ||
                     (level.valueList && (IsOp(prev, u"(") || IsOp(prev, u",")))))
                    Literal(k, token.value);
                break;
            default:
                break;
            }
        }
        TranslatedSql result;
        for (int i = 0; i < m_output.size(); ++i)
            result.sql += m_output[i];
        result.literals = m_literals;
        return result;
    }

private:
    const SqlToken *Sig(int k) const
    {
        if (k < 0 || k >= m_significant.size())
            return nullptr;
        return &m_tokens[m_significant[k]];
    }

    // The last name of a possibly qualified column name starting at significant token k.
    QString ColumnStartingAt(int k) const
    {
        while (IsOp(Sig(k + 1), u".") && Sig(k + 2))
            k += 2;
        return NameOf(Sig(k));
    }

    bool ComparedWithDate(int k) const
    {
        if (IsComparison(Sig(k - 1)) && m_dateColumns.contains(NameOf(Sig(k - 2))))
            return true;
        return IsComparison(Sig(k + 1)) && m_dateColumns.contains(ColumnStartingAt(k + 2));
    }

    void Literal(int k, const QString &text)
    {
        QVariant value = text;
        if (ComparedWithDate(k))
            value = ParseDayText(text).toString(Qt::ISODate);
        m_literals.append(value);
        const int index = m_significant[k];
        m_output[index] = u"?"_s + QString::number(m_literals.size());
        // A number written right after the text would join the parameter's number: '1'2 -> ?12.
        if (index + 1 < m_tokens.size() && !m_tokens[index + 1].text.isEmpty() &&
            m_tokens[index + 1].text.front().isDigit())
            m_output[index] += u' ';
    }

    // An unaliased count(x) in a select list is named "COUNT OF x", x as written.
    void NameCount(int k)
    {
        int depth = 0;
        int close = -1;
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
        const bool unaliased = !after || IsOp(after, u",") || IsOp(after, u")") ||
                               IsOp(after, u";") ||
                               IsAnyWord(after, {u"from", u"where", u"group", u"order", u"limit",
                                                 u"union", u"except", u"intersect", u"having"});
        if (!unaliased)
            return;
        QString written;
        for (int i = m_significant[k + 1] + 1; i < m_significant[close]; ++i)
            written += m_tokens[i].text;
        written = written.trimmed();
        written.replace(u'"', u"\"\""_s);
        m_output[m_significant[close]] += u" AS \"COUNT OF "_s + written + u'"';
    }

    QVector<SqlToken> m_tokens;
    QSet<QString> m_dateColumns;
    QVector<int> m_significant;
    QVector<QString> m_output;
    QVector<QVariant> m_literals;
};

} // namespace

TranslatedSql TranslateLocalSql(const QString &localSql, const QSet<QString> &dateColumns)
{
    return Translator(localSql, dateColumns).Run();
}
