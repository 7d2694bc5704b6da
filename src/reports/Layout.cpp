/*
 * Turns a report and its rows into pages of primitives. LayOut walks the rows once, printing a
 * detail band for each and keeping the vertical position in tenths of a millimetre; startPage and
 * finishPage share that position, the band count and the context through their captures.
 */
#include "Layout.h"

#include "PrintContext.h"
#include "QRBand.h"
#include "QRElements.h"
#include "QuickRep.h"
#include "RowSource.h"

namespace {

// Heights are rounded before they are added, so the sums stay exact: 6.34 mm counts as 63.
int Tenths(qreal mm)
{
    return qRound(mm * 10);
}

void PrintBand(TPage &page, const TQRBand &band, const QPointF &origin,
               const TPrintContext &context)
{
    for (const TQRElement *element : band.Elements()) {
        if (element->Enabled)
            element->Print(page, origin, context);
    }
}

} // namespace

TDocument LayOut(const TQuickRep &report, const QString &today)
{
    TDocument document;
    document.paper = QSizeF(report.PageWidth, report.PageHeight);

    const TRowSource *rows = report.Rows();
    const int rowCount = rows && rows->Active() ? rows->RowCount() : 0;
    const TQRBand *header = report.Band(TQRBandType::ColumnHeader);
    const TQRBand *detail = report.Band(TQRBandType::Detail);
    const int pageBottom = Tenths(report.PageHeight) - Tenths(report.BottomMargin);

    TPrintContext context{today, rows, 0};
    int position = 0;
    int bandsOnPage = 0;
    const auto bandOrigin = [&] { return QPointF(report.LeftMargin, position / 10.0); };
    const auto finishPage = [&] {
        // Row 0 means no driving row; detail bands count theirs from 1.
        context.row = 0;
        for (const TQRElement *element : report.PageElements())
            element->Print(document.pages.last(), QPointF(0, 0), context);
    };
    const auto startPage = [&] {
        document.pages.append(TPage());
        position = Tenths(report.TopMargin);
        bandsOnPage = 0;
        if (header) {
            context.row = 0;
            PrintBand(document.pages.last(), *header, bandOrigin(), context);
            position += Tenths(header->Height);
        }
    };

    if (rowCount == 0 || !detail) {
        document.pages.append(TPage());
        finishPage();
        return document;
    }

    // With the bottom limit at 2870 and a height of 100, a band at 2769 has 101 left and stays,
    // while one at 2770 has exactly 100 and starts a new page.
    const int detailHeight = Tenths(detail->Height);
    startPage();
    for (int row = 1; row <= rowCount; ++row) {
        // A band taller than a page goes on the page it starts rather than breaking forever.
        if (bandsOnPage > 0 && detailHeight >= pageBottom - position) {
            finishPage();
            startPage();
        }
        context.row = row;
        PrintBand(document.pages.last(), *detail, bandOrigin(), context);
        position += detailHeight;
        ++bandsOnPage;
    }
    // The loop finishes a page only when another follows, so the last one is finished here.
    finishPage();
    return document;
}
