/*
 * Each method changes the lines first and then calls OnChange, when one is set.
 */
#include "Strings.h"

void TStrings::Clear()
{
    m_lines.clear();
    if (OnChange)
        OnChange();
}

void TStrings::Add(const QString &line)
{
    m_lines.append(line);
    if (OnChange)
        OnChange();
}
