#include "Style.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The menu bar's "more entries" button: a double chevron, drawn rather than read. Reading a
// picture makes the image reader load every image format plug-in to ask whether it reads it,
// and every menu bar builds this button, shown or not, when it is made.
QIcon ExtensionIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        for (qreal x : {4.0, 9.0}) {
            p.drawLine(QPointF(x, 4), QPointF(x + 3, 8));
            p.drawLine(QPointF(x + 3, 8), QPointF(x, 12));
        }
    }
    return QIcon(pixmap);
}

} // namespace

void TProgramStyle::SetDisabledText(QPalette &palette)
{
    // The shadow grey of a 3-D face: against silver and the lighter faces alike it reads as
    // unavailable and stays legible; the platform's own light grey does not on silver.
    const QColor grey(128, 128, 128);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
}

void TProgramStyle::drawItemText(QPainter *painter, const QRect &rect, int flags,
                                 const QPalette &palette, bool enabled, const QString &text,
                                 QPalette::ColorRole textRole) const
{
    if (!enabled && !text.isEmpty()) {
        // The emboss: the text once in the light colour a pixel down and right, then in grey.
        QProxyStyle::drawItemText(painter, rect.translated(1, 1), flags, palette, false, text,
                                  QPalette::Light);
    }
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

QIcon TProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                  const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        if (m_extension.isNull())
            m_extension = ExtensionIcon();
        return m_extension;
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
