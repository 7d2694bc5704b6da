/*
 * Breaks a text into centred lines in millimetres, measuring on a fixed 1200 dpi device instead of
 * the printer. LayOutText takes its lines from WrapText, and both measure with the font that
 * ReportFont returns, so a line that fitted when wrapping has the same width when it is placed.
 */
#include "TextLayout.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

constexpr qreal referenceDpi = 1200.0;
constexpr qreal heightTolerance = 0.1;

const QPaintDevice *ReferenceDevice()
{
    // Built on the first call and kept, since the metrics need only a device of this resolution:
    // 1200 / 0.0254 rounds to 47244 dots per metre.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(referenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

qreal ToMm(qreal dots)
{
    return dots * 25.4 / referenceDpi;
}

} // namespace

QFont ReportFont(const QFont &font)
{
    QFont report = font;
    report.setHintingPreference(QFont::PreferNoHinting);
    return report;
}

QStringList WrapText(const QString &text, const QFont &font, qreal width)
{
    const QFontMetricsF metrics(ReportFont(font), ReferenceDevice());
    const auto fits = [&](const QString &line) {
        // The tiny allowance keeps a line exactly as wide as the box from failing through
        // floating-point rounding.
        return ToMm(metrics.horizontalAdvance(line)) <= width + 1e-9;
    };
    if (text.isEmpty())
        return {};
    // Returned before splitting, so repeated spaces survive here; a wrapped text loses them.
    if (fits(text))
        return {text};

    QStringList lines;
    QString line;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (line.isEmpty()) {
            line = word;
            continue;
        }
        const QString longer = line + QLatin1Char(' ') + word;
        if (fits(longer)) {
            line = longer;
        } else {
            lines.append(line);
            line = word;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

TPrimitive LayOutText(const QString &name, const QRectF &box, const QFont &font,
                      const QString &text)
{
    TPrimitive item;
    item.kind = TPrimitive::Kind::Text;
    item.name = name;
    item.rect = box;
    item.text = text;
    item.font = ReportFont(font);

    const QFontMetricsF metrics(item.font, ReferenceDevice());
    const qreal ascent = ToMm(metrics.ascent());
    const qreal height = ToMm(metrics.height());
    const qreal spacing = ToMm(metrics.lineSpacing());
    const QStringList lines = WrapText(text, font, box.width());
    for (int i = 0; i < lines.size(); ++i) {
        const qreal top = i * spacing;
        // With height and spacing of 5 mm in a 12.96 mm box, lines end at 5, 10 and 15; the third
        // passes 13.06 and is dropped with all after it, though item.text keeps the full text.
        if (top + height > box.height() + heightTolerance)
            break;
        const qreal width = ToMm(metrics.horizontalAdvance(lines[i]));
        item.lines.append(
            {lines[i], QPointF(box.center().x() - width / 2, box.top() + top + ascent), width});
    }
    return item;
}
