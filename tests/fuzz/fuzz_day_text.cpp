// Any text read as a day text is either refused with the program's error or a valid date whose
// own day text reads back as the same date.
#include "DayText.h"
#include "Exceptions.h"

#include <QDate>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("LC_ALL", "sr_RS@latin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const QDate date = ParseDayText(text);
        if (!date.isValid() || ParseDayText(DayText(date)) != date)
            std::abort();
    } catch (const Exception &) {
    }
    return 0;
}
