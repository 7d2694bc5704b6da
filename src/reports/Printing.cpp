#include "reports/Printing.h"

#include "reports/Painter.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace {

// The pages to print, 0-based, copies included when the printer cannot make them itself.
QVector<int> PrintOrder(const TDocument &document, const QPrinter &printer)
{
    int from = 1;
    int to = document.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(from, printer.fromPage());
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QVector<int> order;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int page = from; page <= to; ++page)
                order.append(page - 1);
        }
    } else {
        for (int page = from; page <= to; ++page) {
            for (int copy = 0; copy < copies; ++copy)
                order.append(page - 1);
        }
    }
    return order;
}

} // namespace

void SetUpReportPrinter(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    // The printer's own choice of tray, which is its first paper source.
    printer.setPaperSource(QPrinter::Auto);
}

bool PrintDocument(const TDocument &document, QPrinter &printer, QWidget *parent)
{
    // Positions are from the paper's corner whatever printer set-up said.
    printer.setFullPage(true);
    const QVector<int> order = PrintOrder(document, printer);

    QProgressDialog progress(QString(), u"Cancel"_s, 0, static_cast<int>(order.size()), parent);
    progress.setWindowTitle(u"Printing progress"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = 0; i < order.size(); ++i) {
        progress.setLabelText(u"Page %1 of %2"_s.arg(i + 1).arg(order.size()));
        progress.setValue(i);
        // The only way the operator's Cancel can reach a job in progress.
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            printer.abort();
            painter.end();
            return false;
        }
        if (i > 0)
            printer.newPage();
        PaintPage(painter, document.pages[order[i]]);
    }
    progress.setValue(static_cast<int>(order.size()));
    return painter.end();
}
