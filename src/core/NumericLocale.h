#pragma once

#include <clocale>

// Qt's application object sets the C library to the user's locale, in which strtod, printf's %f
// and the like read and write a decimal comma (sr_RS). Every program puts the numbers back to the
// C notation right after creating it; Qt's own texts follow QLocale, which is not affected.
inline void KeepCNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}
