#pragma once

#include "Document.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QGraphicsView;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolButton;

// The preview of a laid-out report: a window of the program (not a dialog) with its own toolbar
// for paging, zoom, printer set-up, print and close. It prints the pages it shows, never a new
// layout of the report.
class TQRPreview : public QWidget {
    Q_OBJECT
public:
    explicit TQRPreview(TDocument document);
    ~TQRPreview() override;

    const TDocument &Document() const { return m_document; }
    // Shows (and from now on prints) another book, from the top of its first page.
    void SetDocument(TDocument document);
    int PageCount() const;
    int CurrentPage() const; // 1-based

    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void ZoomWholePage();
    void ZoomActualSize();
    void ZoomPageWidth();
    // The printer dialog on the print settings (printer, copies, page range, order); it chooses
    // them, it prints nothing. False when cancelled.
    bool PrinterSetup();
    // Prints on the print settings; without a usable printer, asks for one first.
    void Print();
    // What Print prints on, for printer set-up and tests.
    QPrinter *Printer() const { return m_printer.get(); }

    // Shown maximized, raised and active.
    void BringToFront();

    static QList<TQRPreview *> OpenWindows();

signals:
    // The window was closed or hidden.
    void Closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void ShowPage(int page);
    // Page `page` from its top edge, where the page is taller than the view.
    void ScrollToTop(int page);
    QGraphicsView *View() const;
    void UpdateStatus();
    QAction *AddAction(const QString &text, const QList<QKeySequence> &keys,
                       const std::function<void()> &run);

    TDocument m_document;
    bool m_atTopPending = true; // until shown: open at the top of page 1
    std::unique_ptr<QPrinter> m_previewPrinter;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_close = nullptr;
};
