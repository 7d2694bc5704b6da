#pragma once

#include <QString>

// Texts that must be whole numbers: EConvertError naming the text otherwise.
int StrToInt(const QString &text);
qint64 StrToInt64(const QString &text);
