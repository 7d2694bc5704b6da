#include "reports/PreviewWindow.h"

#include "reports/Painter.h"
#include "reports/Printing.h"
#include "reports/QuickRep.h"

#include "ui/Application.h"

#include <QAction>
#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TQRPreview::TQRPreview(TQuickRep *report, TDocument document)
    : m_report(report)
    , m_document(std::move(document))
    , m_previewPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(u"Print Preview"_s);
    SetUpReportPrinter(*m_previewPrinter);
    SetUpReportPrinter(*m_printer);

    auto *toolBar = new QToolBar(this);
    m_view = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_status = new QLabel(this);
    m_status->setObjectName(u"PageStatus"_s);
    m_status->setMargin(6);

    const auto add = [&](const QString &text, const QList<QKeySequence> &keys,
                         const std::function<void()> &run) {
        toolBar->addAction(AddAction(text, keys, run));
    };
    add(u"First page"_s, {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::Key_Home)},
        [this] { FirstPage(); });
    add(u"Previous page"_s, {QKeySequence(Qt::Key_PageUp)}, [this] { PriorPage(); });
    toolBar->addWidget(m_status);
    add(u"Next page"_s, {QKeySequence(Qt::Key_PageDown)}, [this] { NextPage(); });
    add(u"Last page"_s, {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::Key_End)},
        [this] { LastPage(); });
    toolBar->addSeparator();
    add(u"Whole page"_s, {}, [this] { ZoomWholePage(); });
    add(u"100 %"_s, {}, [this] { ZoomActualSize(); });
    add(u"Page width"_s, {}, [this] { ZoomPageWidth(); });
    toolBar->addSeparator();
    add(u"Printer setup"_s, {}, [this] { PrinterSetup(); });
    add(u"Print"_s, {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { Print(); });
    toolBar->addSeparator();
    add(u"&Close"_s, {}, [this] { close(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_view, 1);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        QPainter painter(printer);
        for (int i = 0; i < m_document.PageCount(); ++i) {
            if (i > 0)
                printer->newPage();
            PaintPage(painter, m_document.pages[i]);
        }
    });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &TQRPreview::UpdateStatus);
    m_view->fitToWidth();
    UpdateStatus();
}

TQRPreview::~TQRPreview() = default;

QAction *TQRPreview::AddAction(const QString &text, const QList<QKeySequence> &keys,
                               const std::function<void()> &run)
{
    auto *action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    // Shortcuts of toolbar actions only fire while the action is in a widget of the window.
    addAction(action);
    return action;
}

int TQRPreview::PageCount() const
{
    // Before the view has painted, the pages it will show.
    const int shown = m_view->pageCount();
    return shown > 0 ? shown : m_document.PageCount();
}

int TQRPreview::CurrentPage() const
{
    return m_view->pageCount() > 0 ? m_view->currentPage() : 1;
}

void TQRPreview::ShowPage(int page)
{
    m_view->setCurrentPage(qBound(1, page, PageCount()));
    UpdateStatus();
}

void TQRPreview::FirstPage()
{
    ShowPage(1);
}

void TQRPreview::PriorPage()
{
    ShowPage(CurrentPage() - 1);
}

void TQRPreview::NextPage()
{
    ShowPage(CurrentPage() + 1);
}

void TQRPreview::LastPage()
{
    ShowPage(PageCount());
}

void TQRPreview::ZoomWholePage()
{
    m_view->fitInView();
}

void TQRPreview::ZoomActualSize()
{
    m_view->setZoomFactor(1.0);
}

void TQRPreview::ZoomPageWidth()
{
    m_view->fitToWidth();
}

bool TQRPreview::PrinterSetup()
{
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(u"Printer setup"_s);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(1, PageCount());
    return dialog.exec() == QDialog::Accepted;
}

void TQRPreview::Print()
{
    if (!m_printer->isValid() || (m_printer->outputFormat() == QPrinter::PdfFormat &&
                                  m_printer->outputFileName().isEmpty())) {
        if (!PrinterSetup())
            return;
    }
    if (!m_report)
        return;
    PrintDocument(m_report->Prepare(), *m_printer, this);
}

void TQRPreview::BringToFront()
{
    showMaximized();
    raise();
    if (Application)
        Application->ActivateWindow(this);
    else
        activateWindow();
}

QList<TQRPreview *> TQRPreview::OpenWindows()
{
    QList<TQRPreview *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *preview = qobject_cast<TQRPreview *>(widget);
        if (preview && preview->isVisible())
            open.append(preview);
    }
    return open;
}

void TQRPreview::UpdateStatus()
{
    m_status->setText(u"%1 / %2"_s.arg(CurrentPage()).arg(PageCount()));
}

void TQRPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A minimized window is hidden spontaneously; it is still open.
    if (!event->spontaneous())
        emit Closed();
}
