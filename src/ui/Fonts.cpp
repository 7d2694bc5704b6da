#include "ui/Fonts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QFont NamedFont(const QString &family, bool bold)
{
    // A list of families lets the font matching fall back at first use, without listing the
    // installed fonts here. "Arial Black" is Arial's boldest weight where it is missing.
    QFont font;
    font.setFamilies({family, u"Liberation Sans"_s});
    const bool black = family.compare(u"Arial Black"_s, Qt::CaseInsensitive) == 0;
    font.setWeight(black ? QFont::Black : bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    font.setKerning(false);
    return font;
}

QFont PixelFont(const QString &family, int pixels, bool bold)
{
    QFont font = NamedFont(family, bold);
    font.setPixelSize(pixels);
    return font;
}

QFont PointFont(const QString &family, qreal points, bool bold)
{
    QFont font = NamedFont(family, bold);
    font.setPointSizeF(points);
    return font;
}
