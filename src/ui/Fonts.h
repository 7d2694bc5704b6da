#pragma once

#include <QFont>
#include <QString>

// The one place where the program's named faces are chosen: the named face where it is installed,
// else "Arial" and "MS Sans Serif" fall back to Liberation Sans and "Arial Black" to the boldest
// weight of Liberation Sans.
QFont NamedFont(const QString &family, bool bold);

// A window font given as character height in pixels at 96 dots per inch.
QFont PixelFont(const QString &family, int pixels, bool bold);
// A report font given in points.
QFont PointFont(const QString &family, qreal points, bool bold);
