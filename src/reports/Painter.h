#pragma once

#include "Document.h"

#include <QString>
#include <QVector>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// Draws a page on the painter's device with the paper's corner at the device's origin (a printer
// in full-page mode, a PDF writer without margins). Millimetres become device units by the
// device's own resolution; fonts keep their point sizes.
void PaintPage(QPainter &painter, const TPage &page);

// Every page of the document in its order, 0-based.
QVector<int> AllPages(const TDocument &document);

// Paints the pages of `order` (0-based) one per page of the painter's device, which the painter
// has begun on. `beforePage`, given the position in `order`, runs before each page; false stops
// the run there and gives false.
bool PaintPages(QPainter &painter, QPagedPaintDevice &device, const TDocument &document,
                const QVector<int> &order, const std::function<bool(int)> &beforePage = {});

// Writes the document to a PDF file of its paper size, one PDF page per page. False when the file
// cannot be written.
bool RenderToPdf(const TDocument &document, const QString &fileName);
