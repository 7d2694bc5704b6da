#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

bool Installed(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

QFont NamedFont(const QString &family, bool bold)
{
    static const QString liberation = QStringLiteral("Liberation Sans");
    QFont font;
    const bool black = family.compare(QStringLiteral("Arial Black"), Qt::CaseInsensitive) == 0;
    if (Installed(family)) {
        font.setFamily(family);
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
    } else if (black) {
        font.setFamily(liberation);
        font.setWeight(QFont::Black);
    } else {
        font.setFamily(liberation);
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
    }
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
