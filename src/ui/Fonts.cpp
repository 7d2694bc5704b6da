#include "Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The installed family that stands for a named face, found once per name. A face that is not
// installed is not left to the font matching: its search for a substitute asks the font
// configuration for every font it knows, once for each size and weight the windows use.
QString InstalledFamily(const QString &family)
{
    static QHash<QString, QString> chosen;
    auto found = chosen.constFind(family);
    if (found == chosen.constEnd()) {
        const bool installed = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
        found = chosen.insert(family, installed ? family : u"Liberation Sans"_s);
    }
    return *found;
}

} // namespace

QFont NamedFont(const QString &family, bool bold)
{
    // "Arial Black" is Arial's boldest weight where it is missing.
    QFont font(InstalledFamily(family));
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
