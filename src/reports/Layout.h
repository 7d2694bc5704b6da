#pragma once

#include "Document.h"

#include <QString>

class TQuickRep;

// Lays a report out into pages. The vertical position counts in whole tenths of a millimetre:
// the column header band at the top margin of every page (only when there are rows), then one
// detail band per driving row, each advancing by its height to the nearest tenth; a new page
// starts when a detail band's height is equal to or greater than the room left above the bottom
// margin. Page-level elements come after each page's bands. No rows: one page with the page-level
// elements only. `today` is what system date texts print.
TDocument LayOut(const TQuickRep &report, const QString &today);
