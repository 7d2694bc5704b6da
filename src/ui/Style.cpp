#include "ui/Style.h"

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
