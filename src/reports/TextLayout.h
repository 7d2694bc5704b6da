#pragma once

#include "Document.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

// A text in a box of fixed size: centred, wrapped at spaces to the box's width, lines from the
// top one line spacing apart, a line kept only when it fits entirely inside the box (0.1 mm of
// tolerance). A word wider than the box is kept whole. Measured at a high resolution so that the
// lines do not depend on the device that prints them.
TPrimitive LayOutText(const QString &name, const QRectF &box, const QFont &font,
                      const QString &text);

// The lines of `text` wrapped at spaces to `width` millimetres; a text that fits stays as it is.
QStringList WrapText(const QString &text, const QFont &font, qreal width);

// The font as the layout measures it and the painters draw it: no hinting, so that advances scale
// with the resolution.
QFont ReportFont(const QFont &font);
