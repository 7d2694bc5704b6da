/*
 * Paints a button picture with vector calls on a transparent 32 by 32 pixmap and wraps it in an
 * icon. GlyphIcon owns the pixmap and painter, Draw picks the shapes, and Envelope serves both
 * envelope pictures. Coordinates are pixels of that square whatever size is asked for, since
 * scaling comes last.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Leaves its black pen and cream brush set on the painter, so a caller sets its own brush for what
// follows. The flap lines meet at the centre: (16, 22) for the rectangle at (3, 14) sized 26 by
// 16.
void Envelope(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 224));
    p.drawRect(r);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y()));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y()));
}

void Draw(QPainter &p, TGlyph glyph)
{
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case TGlyph::EnvelopeArrowDown: {
        Envelope(p, QRectF(3, 14, 26, 16));
        QPainterPath arrow;
        arrow.moveTo(13, 2);
        arrow.lineTo(19, 2);
        arrow.lineTo(19, 9);
        arrow.lineTo(23, 9);
        // The tip reaches two units below the envelope's top edge at 14, and shows because the
        // arrow is painted after it.
        arrow.lineTo(16, 16);
        arrow.lineTo(9, 9);
        arrow.lineTo(13, 9);
        arrow.closeSubpath();
        p.setBrush(QColor(0, 160, 0));
        p.drawPath(arrow);
        break;
    }
    case TGlyph::NoEntry:
        p.setPen(QPen(QColor(0, 100, 0), 1));
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(8, 14, 16, 4));
        break;
    case TGlyph::EnvelopeTray:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(2, 20, 28, 9));
        // Painted after the tray, so the envelope's bottom, down to 22, covers the tray's top edge
        // at 20.
        Envelope(p, QRectF(5, 8, 22, 14));
        p.setBrush(Qt::red);
        p.drawEllipse(QRectF(13, 13, 6, 6));
        break;
    case TGlyph::RedCross:
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(210, 0, 0));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case TGlyph::Clipboard:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(180, 120, 60));
        p.drawRect(QRectF(5, 4, 20, 26));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 8, 14, 19));
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawLine(QPointF(20, 26), QPointF(30, 10));
        break;
    case TGlyph::Printer:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(160, 160, 160));
        // The body hides the lower edge of the upper sheet, and the lower sheet is then painted
        // over the body.
        p.drawRect(QRectF(3, 12, 26, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 20, 16, 9));
        break;
    case TGlyph::Magnifier:
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(QPen(QColor(120, 70, 20), 4));
        p.drawLine(QPointF(18, 18), QPointF(28, 28));
        break;
    case TGlyph::CheckMark:
        p.setPen(QPen(QColor(0, 160, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)}));
        break;
    case TGlyph::CancelCross:
        p.setPen(QPen(QColor(210, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
        break;
    }
}

} // namespace

QIcon GlyphIcon(TGlyph glyph, int size)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is scaled or copied into the icon.
        QPainter p(&pixmap);
        Draw(p, glyph);
    }
    if (size != 32)
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QIcon(pixmap);
}
