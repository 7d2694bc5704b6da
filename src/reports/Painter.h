#pragma once

#include "Document.h"

#include <QString>

class QPainter;

// Draws a page on the painter's device with the paper's corner at the device's origin (a printer
// in full-page mode, a PDF writer without margins). Millimetres become device units by the
// device's own resolution; fonts keep their point sizes.
void PaintPage(QPainter &painter, const TPage &page);

// Writes the document to a PDF file of its paper size, one PDF page per page. False when the file
// cannot be written.
bool RenderToPdf(const TDocument &document, const QString &fileName);
