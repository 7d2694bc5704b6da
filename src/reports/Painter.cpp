/*
 * Draws laid-out pages with a QPainter, on any paged device or into a PDF file. PaintPage scales
 * millimetres to the device's own units, PaintPages runs it over a chosen order of pages, and
 * RenderToPdf sets up a writer and sends all pages through both.
 */
#include "Painter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <numeric>

namespace {

// Device units per millimetre, from dots per inch over 25.4: at 1200 dpi a width of 210 mm becomes
// about 9921 units.
struct DeviceScale {
    qreal x;
    qreal y;

    QPointF operator()(const QPointF &mm) const { return {mm.x() * x, mm.y() * y}; }
    QRectF operator()(const QRectF &mm) const
    {
        return {(*this)(mm.topLeft()), (*this)(mm.bottomRight())};
    }
};

} // namespace

void PaintPage(QPainter &painter, const TPage &page)
{
    const QPaintDevice *device = painter.device();
    const DeviceScale toDevice{device->logicalDpiX() / 25.4, device->logicalDpiY() / 25.4};

    painter.save();
    for (const TPrimitive &item : page.items) {
        if (item.kind == TPrimitive::Kind::Rectangle) {
            // Cosmetic: one pixel of whatever finally renders it, also a scaled-down preview.
            QPen pen(Qt::black, 1.0);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(Qt::white);
            painter.drawRect(toDevice(item.rect));
            continue;
        }
        painter.setPen(Qt::black);
        painter.setFont(item.font);
        for (const TTextLine &line : item.lines)
            painter.drawText(toDevice(line.baseline), line.text);
    }
    painter.restore();
}

QVector<int> AllPages(const TDocument &document)
{
    QVector<int> pages(document.PageCount());
    std::iota(pages.begin(), pages.end(), 0);
    return pages;
}

bool PaintPages(QPainter &painter, QPagedPaintDevice &device, const TDocument &document,
                const QVector<int> &order, const std::function<bool(int)> &beforePage)
{
    // The callback gets the place in the order, not the page number: for the order 2, 0 it
    // receives 0 and then 1. The device starts with a page open, so newPage is skipped for the
    // first.
    for (int i = 0; i < order.size(); ++i) {
        if (beforePage && !beforePage(i))
            return false;
        if (i > 0)
            device.newPage();
        PaintPage(painter, document.pages[order[i]]);
    }
    return true;
}

bool RenderToPdf(const TDocument &document, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(document.paper, QPageSize::Millimeter));
    // Positions count from the paper's corner, so a margin would shift them.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PaintPages(painter, writer, document, AllPages(document));
    return painter.end();
}
