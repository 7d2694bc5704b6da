#include "PreviewWindow.h"

#include "Painter.h"
#include "Printing.h"

#include "Application.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

#include <algorithm>

namespace {

// Selects the print dialog's "print to file" entry and file each time the dialog is shown:
// showing selects the printer anew from the printer's name, which a print into a file lacks.
class ShowFileChosen : public QObject {
public:
    explicit ShowFileChosen(QString file)
        : m_file(std::move(file))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        const QStringList queues = QPrinterInfo::availablePrinterNames();
        if (auto *printers = watched->findChild<QComboBox *>(u"printers"_s)) {
            // The entries after the queues (and their separator) print into a file.
            for (int i = printers->count() - 1; i >= 0; --i) {
                if (!printers->itemText(i).isEmpty() && !queues.contains(printers->itemText(i))) {
                    printers->setCurrentIndex(i);
                    break;
                }
            }
        }
        if (auto *name = watched->findChild<QLineEdit *>(u"filename"_s))
            name->setText(m_file);
        return false;
    }

private:
    QString m_file;
};

} // namespace

TQRPreview::TQRPreview(TDocument document)
    : m_document(std::move(document))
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
    m_status->setAlignment(Qt::AlignCenter);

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
    // A button of its own, not an action's: a tool button drops an action's mnemonic.
    m_close = new QToolButton(this);
    m_close->setObjectName(u"Close"_s);
    m_close->setText(u"&Close"_s);
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QToolButton::clicked, this, [this] { close(); });
    toolBar->addWidget(m_close);
    // The mnemonic works wherever the button is, also in the toolbar's overflow; one shortcut,
    // the window's, or the two would be ambiguous and neither would fire.
    m_close->setShortcut(QKeySequence());
    AddAction(m_close->text(), {QKeySequence::mnemonic(m_close->text())}, [this] { close(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_view, 1);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        QPainter painter(printer);
        PaintPages(painter, *printer, m_document, AllPages(m_document));
    });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, [this] {
        UpdateStatus();
        // Showing and maximizing lay the view out anew, centred on page 1; until the operator
        // moves it, the view stays at the top of page 1.
        if (m_atTopPending)
            ScrollToTop(1);
    });
    if (QGraphicsView *view = View()) {
        connect(view->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                [this] { m_atTopPending = false; });
    }
    m_view->fitToWidth();
    UpdateStatus();
}

void TQRPreview::SetDocument(TDocument document)
{
    m_document = std::move(document);
    m_atTopPending = true;
    m_view->updatePreview();
    ShowPage(1);
}

TQRPreview::~TQRPreview() = default;

QAction *TQRPreview::AddAction(const QString &text, const QList<QKeySequence> &keys,
                               const std::function<void()> &run)
{
    auto *action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, run] {
        m_atTopPending = false;
        run();
    });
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
    page = qBound(1, page, PageCount());
    m_view->setCurrentPage(page);
    ScrollToTop(page);
    UpdateStatus();
}

QGraphicsView *TQRPreview::View() const
{
    return m_view->findChild<QGraphicsView *>();
}

void TQRPreview::ScrollToTop(int page)
{
    QGraphicsView *view = View();
    if (!view || !view->scene())
        return;
    // The view's top-level items are its pages, one below the other.
    QList<QGraphicsItem *> pages;
    for (QGraphicsItem *item : view->scene()->items()) {
        if (!item->parentItem())
            pages.append(item);
    }
    std::sort(pages.begin(), pages.end(), [](QGraphicsItem *a, QGraphicsItem *b) {
        return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
    });
    if (page < 1 || page > pages.size())
        return;
    const QRectF shown = pages[page - 1]->sceneBoundingRect();
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    // A page that fits stays centred, as the view puts it.
    if (shown.height() <= visible.height())
        return;
    // The page's top edge with a little of the paper's surround above it.
    const qreal gap = shown.height() / 100.0;
    view->centerOn(visible.center().x(), shown.top() - gap + visible.height() / 2.0);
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
    // Printing into a file was chosen before: the dialog shows it again instead of the default
    // queue, which accepting would otherwise switch to silently.
    ShowFileChosen showFile(m_printer->outputFileName());
    if (!m_printer->outputFileName().isEmpty())
        dialog.installEventFilter(&showFile);
    // It chooses the printer and its options; the book goes out by "Print".
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QAbstractButton *accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(u"&Choose"_s);
    }
    return dialog.exec() == QDialog::Accepted;
}

void TQRPreview::Print()
{
    if (!m_printer->isValid() || (m_printer->outputFormat() == QPrinter::PdfFormat &&
                                  m_printer->outputFileName().isEmpty())) {
        if (!PrinterSetup())
            return;
    }
    // The pages as shown when printing began, whatever the window is given to show meanwhile.
    const TDocument shown = m_document;
    PrintDocument(shown, *m_printer, this);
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
    // As wide as the widest page number of the book, so the buttons beside it stay in place.
    const QString total = QString::number(PageCount());
    QString widest = total;
    widest.fill(u'0');
    for (const QChar digit : u"0123456789"_s) {
        if (m_status->fontMetrics().horizontalAdvance(QString(total.size(), digit)) >
            m_status->fontMetrics().horizontalAdvance(widest))
            widest.fill(digit);
    }
    const int width = m_status->fontMetrics().horizontalAdvance(u"%1 / %2"_s.arg(widest, total)) +
                      2 * m_status->margin() + 2;
    m_status->setFixedWidth(width);
    m_status->setText(u"%1 / %2"_s.arg(CurrentPage()).arg(PageCount()));
}

void TQRPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A minimized window is hidden spontaneously; it is still open.
    if (!event->spontaneous())
        emit Closed();
}
