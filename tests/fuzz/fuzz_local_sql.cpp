// Any text given to the local SQL translation either translates or raises one of the program's
// errors; a translation binds exactly one value per numbered parameter.
#include "data/LocalSql.h"
#include "ui/Exceptions.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("LC_ALL", "sr_RS@latin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                          static_cast<qsizetype>(size));
    try {
        const TranslatedSql translated = TranslateLocalSql(sql, {QStringLiteral("datum")});
        static const QRegularExpression numbered(QStringLiteral("\\?(\\d+)"));
        qsizetype highest = 0;
        for (auto it = numbered.globalMatch(translated.sql); it.hasNext();)
            highest = std::max<qsizetype>(highest, it.next().captured(1).toLongLong());
        if (highest > translated.literals.size())
            std::abort();
    } catch (const Exception &) {
    }
    return 0;
}
