/*
 * Turns text into whole numbers, with StrToInt narrowing what StrToInt64 has parsed.
 */
#include "Convert.h"

#include "Exceptions.h"

#include <limits>

qint64 StrToInt64(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 7 " gives 7; an empty text fails and raises.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int StrToInt(const QString &text)
{
    const qint64 value = StrToInt64(text);
    // Compared in 64 bits before the cast: 2147483648 parses but raises here instead of turning
    // into another number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<int>(value);
}
