#pragma once

#include <QString>

// The text in single quotes with every inner single quote doubled: a literal for a statement.
QString QuotedStr(const QString &text);
