#include "Printing.h"

#include "Painter.h"

#include "Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <QTemporaryFile>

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
    QVector<int> pages;
    for (int page = from; page <= to; ++page)
        pages.append(page - 1);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());

    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QVector<int> order;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            order.append(pages);
    } else {
        for (int page : pages) {
            for (int copy = 0; copy < copies; ++copy)
                order.append(page);
        }
    }
    return order;
}

// A print into a file goes to a temporary file beside it, which takes the file's name only
// when the job completes: a cancelled or failed job leaves the file as it was.
class FileTarget {
public:
    explicit FileTarget(QPrinter &printer)
        : m_printer(printer)
        , m_fileName(printer.outputFileName())
    {
        if (m_fileName.isEmpty())
            return;
        const QFileInfo info(m_fileName);
        // Hidden, and with the file's own suffix, which tells the printer its format.
        QString name = u"/."_s + info.completeBaseName() + u".XXXXXX"_s;
        if (!info.suffix().isEmpty())
            name += u'.' + info.suffix();
        m_temporary.setFileTemplate(info.absolutePath() + name);
        if (m_temporary.open()) {
            m_temporary.close();
            printer.setOutputFileName(m_temporary.fileName());
        }
    }
    ~FileTarget()
    {
        if (!m_fileName.isEmpty())
            m_printer.setOutputFileName(m_fileName);
    }
    FileTarget(const FileTarget &) = delete;
    FileTarget &operator=(const FileTarget &) = delete;

    bool Commit()
    {
        if (m_fileName.isEmpty() || m_temporary.fileName().isEmpty())
            return true;
        QFile::remove(m_fileName);
        if (!m_temporary.rename(m_fileName))
            return false;
        m_temporary.setAutoRemove(false);
        return true;
    }

private:
    QPrinter &m_printer;
    QString m_fileName;
    QTemporaryFile m_temporary;
};

// Wide enough for its title beside the title bar's buttons; its frame over the middle of the
// part of the screen `parent` is on, and wholly on the screen, title bar included.
void PlaceProgress(QProgressDialog &progress, QWidget *parent)
{
    const int titleBarButtons = 3 * progress.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int title = progress.fontMetrics().horizontalAdvance(progress.windowTitle());
    progress.resize(qMax(progress.sizeHint().width(), title + titleBarButtons + 48),
                    progress.sizeHint().height());
    QWidget *window = parent ? parent->window() : nullptr;
    QScreen *screen = window ? window->screen() : progress.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QRect area = window ? window->frameGeometry().intersected(available) : available;
    if (area.isEmpty())
        area = available;
    // The window manager frames the dialog only once shown; until then its frame is taken to be
    // the one it gave the preview, and a window's position is its frame's.
    const QMargins frameMargins =
        window ? QMargins(window->geometry().left() - window->frameGeometry().left(),
                          window->geometry().top() - window->frameGeometry().top(),
                          window->frameGeometry().right() - window->geometry().right(),
                          window->frameGeometry().bottom() - window->geometry().bottom())
               : QMargins();
    QRect frame = QRect(QPoint(), progress.size()).marginsAdded(frameMargins);
    frame.moveCenter(area.center());
    if (!available.isEmpty()) {
        frame.moveLeft(qBound(available.left(), frame.left(),
                              qMax(available.left(), available.right() - frame.width() + 1)));
        frame.moveTop(qBound(available.top(), frame.top(),
                             qMax(available.top(), available.bottom() - frame.height() + 1)));
    }
    progress.move(frame.topLeft());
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
    progress.setLabelText(u"Page %1 of %2"_s.arg(order.size()).arg(order.size()));
    PlaceProgress(progress, parent);
    progress.show();
    // The program ending stops the job as the operator's Cancel would.
    if (Application)
        QObject::connect(Application, &TApplication::Terminating, &progress,
                         &QProgressDialog::cancel);

    FileTarget target(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool whole = PaintPages(painter, printer, document, order, [&](int i) {
        progress.setLabelText(u"Page %1 of %2"_s.arg(i + 1).arg(order.size()));
        progress.setValue(i);
        // The only way the operator's Cancel can reach a job in progress.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    if (!whole) {
        printer.abort();
        painter.end();
        return false;
    }
    progress.setValue(static_cast<int>(order.size()));
    return painter.end() && target.Commit();
}
