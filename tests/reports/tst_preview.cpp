// The preview window: waiting for it, paging by keys, closing, a second run while it is open,
// printing with its progress window, and the program's other windows meanwhile.
#include "PdfWords.h"
#include "TableRows.h"
#include "support/PrintServer.h"

#include "PreviewWindow.h"
#include "QRBand.h"
#include "QRElements.h"
#include "QuickRep.h"

#include "Application.h"
#include "Form.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two queues, the second the machine's default.
PrivatePrintServer *printServer = nullptr;
// Chosen by hand in the set-up tests. Because it is not the default, a remembered choice can be
// told from a fall back to the default.
const QString FirstQueue = u"Dostava_First"_s;
// The queue a fresh preview's printer names. Tests that send their output elsewhere check that
// this queue completed no job.
const QString DefaultQueue = u"Dostava_Default"_s;

// A heading and one numbered text per row; 22 rows a page.
struct NumberReport : TQuickRep {
    // Members are initialised in the order they are declared, so both bands must stay above the
    // elements constructed on them. Moved below, a band would reach its element as an
    // uninitialised pointer.
    TQRBand *header = new TQRBand(this, TQRBandType::ColumnHeader);
    TQRBand *detail = new TQRBand(this, TQRBandType::Detail);
    TQRLabel *heading = new TQRLabel(header);
    TQRDBText *number = new TQRDBText(detail);

    // The report goes on reading through this pointer: tests assign new rows to the same variable
    // and run again. The rows must therefore outlive the report.
    explicit NumberReport(const TRowSource *rows)
    {
        heading->Caption = u"No"_s;
        heading->SetBounds(2.12, 2.12, 12.96, 6.61);
        SetRows(rows);
        number->setObjectName(u"number"_s);
        // Bound separately from the report. The report's rows decide how many detail bands there
        // are, this binding decides what the text prints, and a text with no rows prints nothing.
        number->SetRows(rows);
        number->DataField = u"No"_s;
        number->SetBounds(2.12, 2.12, 10.85, 5.03);
    }
};

// Runs `step` from the event loop Preview() waits in, once its window is there; then closes the
// window, so that a failed check ends the test instead of leaving Preview() waiting.
void WhilePreviewOpen(QObject *context, const std::function<void(TQRPreview *)> &step)
{
    // Queued before the caller enters Preview(), so it fires once that wait runs its event loop.
    // The step is copied, because the caller's function object is gone by then. The test's locals
    // that the step refers to are still alive, since Preview() has not returned.
    QTimer::singleShot(0, context, [step] {
        const QList<TQRPreview *> open = TQRPreview::OpenWindows();
        QVERIFY(open.size() == 1);
        // A failed QVERIFY or QCOMPARE returns from the step alone, so control comes back here and
        // the close below still runs.
        step(open.first());
        // Several steps have closed the window already. Its deletion waits as a posted event, so
        // the pointer can still be used here.
        open.first()->close();
    });
}

// Matches the whole text of the button's default action, so "Print" does not find "Printer setup".
// A button without a default action is passed over, and null comes back when nothing matches.
QToolButton *ToolButton(QWidget *window, const QString &text)
{
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
        if (button->defaultAction() && button->defaultAction()->text() == text)
            return button;
    }
    return nullptr;
}

// Looked up by object name, because this button has no default action and ToolButton() would skip
// it.
QToolButton *CloseButton(QWidget *window)
{
    return window->findChild<QToolButton *>(u"Close"_s);
}

// Where page 1's top edge is in the view, in the view's pixels from its top; the view's height.
std::pair<int, int> PageTop(TQRPreview *window, int page = 1)
{
    auto *view = window->findChild<QGraphicsView *>();
    // Items without a parent are taken as the pages. The scene gives no page order, so their top
    // edges are sorted and page n is entry n - 1.
    QList<qreal> tops;
    for (QGraphicsItem *item : view->scene()->items()) {
        if (!item->parentItem())
            tops.append(item->sceneBoundingRect().top());
    }
    std::sort(tops.begin(), tops.end());
    // The result is in viewport pixels and so moves with scrolling: it is negative once the page's
    // top edge has gone above the view. Only y is used, so any x would do.
    const QPoint at = view->mapFromScene(QPointF(0, tops.at(page - 1)));
    return {at.y(), view->viewport()->height()};
}

QString Status(TQRPreview *window)
{
    return window->findChild<QLabel *>(u"PageStatus"_s)->text();
}

// Gives one string per printed page, its words joined by single spaces. A page with the heading
// and rows 1 and 2 reads "No 1 2", and the size of the list is the number of pages printed.
QStringList PdfTexts(const QString &file)
{
    QStringList texts;
    for (const QVector<PdfWord> &page : ReadPdfWords(file)) {
        QStringList words;
        for (const PdfWord &word : page)
            words.append(word.text);
        texts.append(words.join(u' '));
    }
    return texts;
}

} // namespace

// Most tests follow one pattern: queue a step, then call Preview(), which blocks while the step
// runs inside its event loop, and check what is left afterwards. Qt Test runs the slots in the
// order declared, so the test that ends the program must stay last.
class tst_Preview : public QObject {
    Q_OBJECT

private slots:
    // Runs from qExec, when main has already made the QApplication. All tests share this one
    // object.
    void initTestCase() { m_app = std::make_unique<TApplication>(); }
    void cleanupTestCase() { m_app.reset(); }

    void waitsUntilClosed();
    void pagingKeys_data();
    void pagingKeys();
    void secondRunShowsItsOwnBook();
    void nestedPreviewsEachShowAndPrintTheirOwn();
    void otherWindowsWorkAndGetActivatedAfter();
    void printsWhatItShows();
    void printPageRange();
    void printOrder_data();
    void printOrder();
    void printProgressCancels();
    void progressWindowFitsItsTitle();
    void printerSetupToPdfFile();
    void printerSetupChoosesAndRemembers();
    void printerSetupKeepsTheQueueChosen();
    void opensAtTheTopOfPage1();
    void statusKeepsItsWidth();
    void closeMnemonic();
    void endingTheProgramCancelsThePrint();

private:
    std::unique_ptr<TApplication> m_app;
};

void tst_Preview::waitsUntilClosed()
{
    // 22 rows fill a page, so the 23rd starts a second one and the page counts below are 2.
    const TableRows rows = NumberedRows(23);
    NumberReport report(&rows);
    // Set by the step and checked after Preview(). Without it the test would pass even if
    // Preview() came back without ever running the event loop.
    bool seen = false;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        seen = true;
        QCOMPARE(report.PreviewWindow(), window);
        QVERIFY(window->isVisible());
        QVERIFY(window->isMaximized());
        QCOMPARE(window->Document().PageCount(), 2);
        QCOMPARE(window->PageCount(), 2);
        QCOMPARE(window->CurrentPage(), 1);
        QCOMPARE(Status(window), u"1 / 2"_s);
        QToolButton *close = CloseButton(window);
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
    });
    report.Preview();
    QVERIFY(seen);
    // Checked once Preview() has returned: by then the report no longer names a window and the
    // list of open ones is empty.
    QVERIFY(!report.PreviewWindow());
    QVERIFY(TQRPreview::OpenWindows().isEmpty());
}

void tst_Preview::pagingKeys_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    // Holds the page expected after each key. pagingKeys() uses one index for both lists, so they
    // must be equally long.
    QTest::addColumn<QList<int>>("pages");

    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    const QKeyCombination down(Qt::Key_PageDown), up(Qt::Key_PageUp), home(Qt::Key_Home),
        end(Qt::Key_End);
    // With three pages: Page Up on page 1 stays at 1, three times Page Down gives 2, 3 and 3
    // again, and two times Page Up gives 2 and 1.
    QTest::newRow("next and previous, stopping at the ends")
        << QList<QKeyCombination>{up, down, down, down, up, up} << QList<int>{1, 2, 3, 3, 2, 1};
    QTest::newRow("End and Home") << QList<QKeyCombination>{end, home, down, end}
                                  << QList<int>{3, 1, 2, 3};
    // With Ctrl the keys go straight to the last and the first page instead of one page on or
    // back.
    QTest::newRow("Ctrl+Page Down and Ctrl+Page Up")
        << QList<QKeyCombination>{ctrl(Qt::Key_PageDown), ctrl(Qt::Key_PageUp)} << QList<int>{3, 1};
}

void tst_Preview::pagingKeys()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QList<int>, pages);
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        QCOMPARE(window->PageCount(), 3);
        for (int i = 0; i < keys.size(); ++i) {
            // Asked again for each key, since the focus may have moved. The window itself gets the
            // key when no widget has the focus.
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : window, keys[i].key(), keys[i].keyboardModifiers());
            QCOMPARE(window->CurrentPage(), pages[i]);
            QCOMPARE(Status(window), u"%1 / 3"_s.arg(pages[i]));
        }
        window->close();
    });
    report.Preview();
}

void tst_Preview::secondRunShowsItsOwnBook()
{
    // Not const, because the step replaces the rows while the report still points at this
    // variable.
    TableRows rows = NumberedRows(1);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"second.pdf"_s);
    int runs = 0;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        rows = NumberedRows(30);
        // Called from inside the first run's wait. If it waited as well, the checks below would
        // not run until the window had closed.
        report.Preview(); // returns at once, the same window showing the new book
        ++runs;
        QCOMPARE(TQRPreview::OpenWindows(), QList<TQRPreview *>{window});
        QCOMPARE(report.PreviewWindow(), window);
        QCOMPARE(Application->ActiveWindow(), window);
        QCOMPARE(window->Document().PageCount(), 2);
        QCOMPARE(window->PageCount(), 2);
        QCOMPARE(Status(window), u"1 / 2"_s);
        // A name ending in .pdf makes QPrinter write a PDF file instead of sending the job to a
        // queue.
        window->Printer()->setOutputFileName(file);
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        window->close();
    });
    report.Preview();
    QCOMPARE(runs, 1);
    const QStringList pages = PdfTexts(file);
    QCOMPARE(pages.size(), 2);
    // 30 rows make 22 on the first page and 8 on the second, numbers 23 to 30, with the column
    // heading repeated in front of them.
    QCOMPARE(pages[1], u"No 23 24 25 26 27 28 29 30"_s);
}

// A, then B inside A's wait, then A closed while B is open: A is gone at once, a new run of A
// gets a window of its own, and each window prints its own book.
void tst_Preview::nestedPreviewsEachShowAndPrintTheirOwn()
{
    TableRows rowsA = NumberedRows(1);
    TableRows rowsB = NumberedRows(23);
    NumberReport a(&rowsA);
    NumberReport b(&rowsB);
    QTemporaryDir dir;
    const QString fileA = dir.filePath(u"a.pdf"_s);
    const QString fileB = dir.filePath(u"b.pdf"_s);
    bool reached = false;
    // The three timers nest. This one runs in A's wait, the next in B's wait inside it, and the
    // innermost in the wait of A's second run. Each is queued just before the Preview() call whose
    // loop will run it.
    QTimer::singleShot(0, this, [&] {
        // A QPointer turns null when its window is deleted, which is what the check after the
        // click relies on.
        QPointer<TQRPreview> windowA = a.PreviewWindow();
        QVERIFY(windowA);
        QTimer::singleShot(0, this, [&, windowA] {
            TQRPreview *windowB = b.PreviewWindow();
            QVERIFY(windowB && windowB != windowA);
            QTest::mouseClick(CloseButton(windowA), Qt::LeftButton);
            // Closing only posts the deletion, which would otherwise wait until control is back in
            // an event loop. Sending it here lets the next lines see the window gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!windowA);
            QVERIFY(!a.PreviewWindow());
            QCOMPARE(TQRPreview::OpenWindows(), QList<TQRPreview *>{windowB});

            // Two rows instead of one, so that the PDF shows whether the new run laid out a new
            // book or reused the first.
            rowsA = NumberedRows(2);
            QTimer::singleShot(0, this, [&] {
                TQRPreview *again = a.PreviewWindow();
                QVERIFY(again && again != b.PreviewWindow());
                QCOMPARE(TQRPreview::OpenWindows().size(), 2);
                again->Printer()->setOutputFileName(fileA);
                again->Print();
                QTest::mouseClick(CloseButton(again), Qt::LeftButton);
            });
            // Blocks until the innermost step has printed and closed the new window, so B is
            // looked at after A's second run is completely over.
            a.Preview();
            TQRPreview *stillB = b.PreviewWindow();
            QVERIFY(stillB && stillB->isVisible());
            stillB->Printer()->setOutputFileName(fileB);
            stillB->Print();
            // Set once both windows have printed. It stays false if a failed check left this step
            // early or the step never ran.
            reached = true;
            // Ends B's wait. Control then unwinds into A's first wait, whose window is already
            // gone, and that Preview() returns too.
            QTest::mouseClick(CloseButton(stillB), Qt::LeftButton);
        });
        b.Preview();
    });
    a.Preview();
    QVERIFY(reached);
    QVERIFY(TQRPreview::OpenWindows().isEmpty());
    QCOMPARE(PdfTexts(fileA), QStringList{u"No 1 2"_s});
    QCOMPARE(PdfTexts(fileB).size(), 2);
}

void tst_Preview::otherWindowsWorkAndGetActivatedAfter()
{
    const TableRows rows = NumberedRows(3);
    NumberReport report(&rows);
    TForm form;
    auto *button = new QPushButton(u"Other"_s, &form);
    int clicks = 0;
    int activations = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    form.OnActivate = [&] { ++activations; };
    form.Show();
    // Showing the form counts as the first activation. The count of 2 at the end is this one plus
    // the return from the preview.
    QCOMPARE(activations, 1);

    WhilePreviewOpen(this, [&](TQRPreview *window) {
        // The preview has taken over the activation, yet the click below must still reach a button
        // on the other form.
        QCOMPARE(Application->ActiveWindow(), window);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        window->close();
    });
    report.Preview();
    // Closing the preview hands the activation back to the form that was active before.
    QCOMPARE(Application->ActiveWindow(), &form);
    QCOMPARE(activations, 2);
    form.hide();
}

void tst_Preview::printsWhatItShows()
{
    // Not const: the step swaps the rows after the layout to tell a stored document from one laid
    // out again.
    TableRows rows = NumberedRows(2);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"printed.pdf"_s);
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        // The settings a preview's printer starts with, before anyone has opened the set-up.
        QCOMPARE(window->Printer()->pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(window->Printer()->pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(window->Printer()->copyCount(), 1);
        QCOMPARE(window->Printer()->printRange(), QPrinter::AllPages);
        window->Printer()->setOutputFileName(file);
        // The rows change after the preview was laid out: the paper is what the screen shows.
        rows = NumberedRows(23);
        QTest::mouseClick(ToolButton(window, u"Print"_s), Qt::LeftButton);
        window->close();
    });
    report.Preview();
    // One page with two numbers. Laying out again for the print would have taken the 23 new rows
    // and made two pages.
    QCOMPARE(PdfTexts(file), QStringList{u"No 1 2"_s});
}

void tst_Preview::printPageRange()
{
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"range.pdf"_s);
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        QPrinter *printer = window->Printer();
        printer->setOutputFileName(file);
        printer->setPrintRange(QPrinter::PageRange);
        // Page numbers count from 1 and both ends are included, so 2 to 2 is one page. QPrinter
        // does not restrict the job by these numbers alone, hence the print range set above.
        printer->setFromTo(2, 2);
        window->Print();
        window->close();
    });
    report.Preview();
    const QStringList pages = PdfTexts(file);
    QCOMPARE(pages.size(), 1);
    // Page 2 of 45 rows holds 23 to 44.
    QVERIFY(pages[0].startsWith(u"No 23 24"_s));
}

void tst_Preview::printOrder_data()
{
    QTest::addColumn<QPrinter::PageOrder>("order");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    // The first row number on each printed page. Pages 1, 2 and 3 begin with 1, 23 and 45, so
    // these numbers identify the pages.
    QTest::addColumn<QStringList>("firstWords");

    QTest::newRow("first page first")
        << QPrinter::FirstPageFirst << 1 << true << QStringList{u"1"_s, u"23"_s, u"45"_s};
    QTest::newRow("reverse") << QPrinter::LastPageFirst << 1 << true
                             << QStringList{u"45"_s, u"23"_s, u"1"_s};
    // Collated copies repeat the whole reversed book: 3, 2, 1 and then 3, 2, 1 again.
    QTest::newRow("reverse, two collated copies")
        << QPrinter::LastPageFirst << 2 << true
        << QStringList{u"45"_s, u"23"_s, u"1"_s, u"45"_s, u"23"_s, u"1"_s};
    // Uncollated copies repeat each page before going on to the next: 3, 3, 2, 2, 1, 1.
    QTest::newRow("reverse, two copies uncollated")
        << QPrinter::LastPageFirst << 2 << false
        << QStringList{u"45"_s, u"45"_s, u"23"_s, u"23"_s, u"1"_s, u"1"_s};
}

void tst_Preview::printOrder()
{
    QFETCH(QPrinter::PageOrder, order);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QStringList, firstWords);
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"order.pdf"_s);
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        QPrinter *printer = window->Printer();
        printer->setOutputFileName(file);
        printer->setPageOrder(order);
        printer->setCopyCount(copies);
        printer->setCollateCopies(collate);
        window->Print();
    });
    report.Preview();
    // The first word of a page is the heading "No", so field 1, counting from 0, is the first row
    // number: "No 23 24" gives "23".
    QStringList firsts;
    for (const QString &page : PdfTexts(file))
        firsts.append(page.section(u' ', 1, 1));
    QCOMPARE(firsts, firstWords);
}

void tst_Preview::printProgressCancels()
{
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"cancelled.pdf"_s);
    bool progressSeen = false;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        window->Printer()->setOutputFileName(file);
        // Runs while the first page prints.
        QTimer::singleShot(0, window, [&] {
            // The timer was queued before Print() was called, so getting here at all means that
            // Print() lets events through between its pages. The Cancel button depends on that.
            auto *progress = window->findChild<QProgressDialog *>();
            QVERIFY(progress && progress->isVisible());
            QCOMPARE(progress->windowTitle(), u"Printing progress"_s);
            QPushButton *cancel = progress->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), u"Cancel"_s);
            progressSeen = true;
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        window->Print();
        // Print() removes its progress window before it returns, also when the job was cancelled.
        QVERIFY(!window->findChild<QProgressDialog *>());
        window->close();
    });
    report.Preview();
    QVERIFY(progressSeen);
    // Nothing of the cancelled job is left: no file, and no temporary one beside it.
    QVERIFY(!QFile::exists(file));
    // Hidden files are listed too, so a temporary file with a leading dot would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_Preview::progressWindowFitsItsTitle()
{
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"kept.pdf"_s);
    {
        // The inner block closes the file at its end, so its bytes are on disk before the print
        // starts.
        QFile before(file);
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("as it was");
    }
    bool progressSeen = false;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        window->Printer()->setOutputFileName(file);
        QTimer::singleShot(0, window, [&] {
            auto *progress = window->findChild<QProgressDialog *>();
            QVERIFY(progress);
            progressSeen = true;
            // Measured in the progress window's own font. Three title bar heights are added to the
            // text as room for what else the title bar carries.
            const int title = progress->fontMetrics().horizontalAdvance(progress->windowTitle());
            QVERIFY2(progress->width() >=
                         title + 3 * progress->style()->pixelMetric(QStyle::PM_TitleBarHeight),
                     qPrintable(QString::number(progress->width())));
            // The whole frame, title bar included, must lie on the part of the screen that windows
            // may use.
            QVERIFY(progress->screen()->availableGeometry().contains(progress->frameGeometry()));
            const QPoint off =
                progress->frameGeometry().center() - window->frameGeometry().center();
            // Allows up to 4 pixels off the preview's centre, across and down added together, so
            // that rounding does not fail the check.
            QVERIFY2(off.manhattanLength() <= 4, qPrintable(u"%1,%2"_s.arg(off.x()).arg(off.y())));
            progress->cancel();
        });
        window->Print();
    });
    report.Preview();
    QVERIFY(progressSeen);
    // A cancelled print leaves the file it was to replace as it was.
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Opening the target for writing at the start of the job would have emptied it before the
    // cancel. The old bytes show that this did not happen.
    QCOMPARE(after.readAll(), QByteArray("as it was"));
}

void tst_Preview::printerSetupToPdfFile()
{
    const TableRows rows = NumberedRows(23);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"chosen.pdf"_s);
    bool dialogSeen = false;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        // Queued before the click, because the click does not return while the modal dialog is
        // open. The same order is needed wherever a test answers the set-up.
        QTimer::singleShot(0, window, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialogSeen = true;
            auto *printers = dialog->findChild<QComboBox *>(u"printers"_s);
            QVERIFY(printers);
            // Picks the entry by part of its text, so the exact wording of the PDF entry does not
            // matter.
            printers->setCurrentIndex(printers->findText(u"PDF"_s, Qt::MatchContains));
            for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
                if (edit->objectName() == u"filename"_s)
                    edit->setText(file);
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        QTest::mouseClick(ToolButton(window, u"Printer setup"_s), Qt::LeftButton);
        // Accepting the set-up only chooses. The file appears with the Print click that follows.
        QVERIFY(!QFile::exists(file));
        QTest::mouseClick(ToolButton(window, u"Print"_s), Qt::LeftButton);
    });
    report.Preview();
    QVERIFY(dialogSeen);
    QCOMPARE(ReadPdfWords(file).size(), 2);
    // The output went to the file, so the default queue must have completed no job.
    QCOMPARE(printServer->CompletedJobs(DefaultQueue), QList<int>());
}

void tst_Preview::printerSetupChoosesAndRemembers()
{
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"chosen.pdf"_s);
    QStringList accepts;
    QStringList shownFiles;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        window->Printer()->setOutputFormat(QPrinter::PdfFormat);
        window->Printer()->setOutputFileName(file);
        window->Printer()->setCopyCount(3);
        window->Printer()->setPageOrder(QPrinter::LastPageFirst);
        // The second round shows that accepting the first left the file, the copies and the page
        // order as they were, and that the dialog shows the file again.
        for (int round = 0; round < 2; ++round) {
            QTimer::singleShot(0, window, [&] {
                auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto *buttons = dialog->findChild<QDialogButtonBox *>();
                QVERIFY(buttons);
                accepts.append(buttons->button(QDialogButtonBox::Ok)->text());
                for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
                    if (edit->objectName() == u"filename"_s)
                        shownFiles.append(edit->text());
                }
                dialog->accept();
            });
            QVERIFY(window->PrinterSetup());
            QCOMPARE(window->Printer()->outputFileName(), file);
            QCOMPARE(window->Printer()->copyCount(), 3);
            QCOMPARE(window->Printer()->pageOrder(), QPrinter::LastPageFirst);
        }
        // Choosing printed nothing.
        QVERIFY(!QFile::exists(file));
    });
    report.Preview();
    // The accept button must not promise a print, since accepting only stores the choice.
    QCOMPARE(accepts, (QStringList{u"&Choose"_s, u"&Choose"_s}));
    QCOMPARE(shownFiles, (QStringList{file, file}));
}

// The set-up opened again shows the queue and the pages chosen before, not the default queue,
// and the book goes to that queue: the job and its document read back from the scheduler.
void tst_Preview::printerSetupKeepsTheQueueChosen()
{
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    // What the dialog shows on opening, before the test touches it.
    struct Shown {
        QString queue;
        bool range = false;
        int from = 0, to = 0;
    };
    QList<Shown> shown;
    // Opens the set-up, records what it shows, lets the caller change it and accepts. The click at
    // the end blocks until the dialog has closed, so the printer already has the new settings when
    // this returns.
    const auto setUp = [&](TQRPreview *window, const std::function<void(QPrintDialog *)> &choose) {
        QTimer::singleShot(0, window, [&, choose] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *printers = dialog->findChild<QComboBox *>(u"printers"_s);
            auto *range = dialog->findChild<QRadioButton *>(u"printRange"_s);
            auto *from = dialog->findChild<QSpinBox *>(u"from"_s);
            auto *to = dialog->findChild<QSpinBox *>(u"to"_s);
            QVERIFY(printers && range && from && to);
            // Must come before the caller's changes. Recorded afterwards, it would hold the test's
            // own input instead of what was remembered.
            shown.append({printers->currentText(), range->isChecked(), from->value(), to->value()});
            choose(dialog);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(ToolButton(window, u"Printer setup"_s), Qt::LeftButton);
    };
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        QCOMPARE(window->Printer()->printerName(), DefaultQueue);
        setUp(window, [&](QPrintDialog *dialog) {
            auto *printers = dialog->findChild<QComboBox *>(u"printers"_s);
            const int first = printers->findText(FirstQueue);
            QVERIFY(first >= 0);
            printers->setCurrentIndex(first);
            // Selecting the range is a choice of its own. The two page numbers only count while
            // this button is checked.
            QTest::mouseClick(dialog->findChild<QRadioButton *>(u"printRange"_s), Qt::LeftButton);
            dialog->findChild<QSpinBox *>(u"from"_s)->setValue(2);
            dialog->findChild<QSpinBox *>(u"to"_s)->setValue(2);
        });
        QCOMPARE(window->Printer()->printerName(), FirstQueue);
        // Accepted again as shown: nothing changes.
        setUp(window, [](QPrintDialog *) {});
        QCOMPARE(window->Printer()->printerName(), FirstQueue);
        QTest::mouseClick(ToolButton(window, u"Print"_s), Qt::LeftButton);
        // Opened a third time after the print, to show that printing does not put the default
        // queue back.
        setUp(window, [](QPrintDialog *) {});
    });
    report.Preview();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].queue, DefaultQueue);
    QCOMPARE(shown[1].queue, FirstQueue);
    QVERIFY(shown[1].range);
    QCOMPARE(shown[1].from, 2);
    QCOMPARE(shown[1].to, 2);
    // After printing too.
    QCOMPARE(shown[2].queue, FirstQueue);

    // The scheduler goes on with the job after Print() has returned, so the lists of completed
    // jobs can only be relied on once it is idle.
    QVERIFY(printServer->WaitUntilIdle());
    QCOMPARE(printServer->CompletedJobs(DefaultQueue), QList<int>());
    const QList<int> jobs = printServer->CompletedJobs(FirstQueue);
    // One job only: accepting the set-up three times sent nothing by itself.
    QCOMPARE(jobs.size(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"job.pdf"_s);
    {
        // The reader takes a file name, so the document is written out first. The block closes the
        // file before it is read.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(printServer->JobDocument(jobs.first()));
    }
    const QStringList pages = PdfTexts(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].startsWith(u"No 23 24"_s), qPrintable(pages[0]));
}

void tst_Preview::opensAtTheTopOfPage1()
{
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        // Layout and scrolling may still be pending when the step starts. They have to settle
        // before positions are measured.
        QCoreApplication::processEvents();
        const auto atTop = [&](int page) {
            const auto [top, height] = PageTop(window, page);
            // The page's top edge must lie in the upper tenth of the view: with a height of 800
            // that is 0 to 79. A negative value means the edge is scrolled out of sight.
            return top >= 0 && top < height / 10;
        };
        QVERIFY2(atTop(1), qPrintable(QString::number(PageTop(window).first)));
        auto *view = window->findChild<QGraphicsView *>();
        // The operator scrolls down within page 1; Home, and then First page, go back to its top.
        for (int i = 0; i < 3; ++i)
            view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // Makes sure the scrolling really moved the page. Otherwise the check after Home would
        // pass without Home doing anything.
        QVERIFY(!atTop(1));
        QCOMPARE(window->CurrentPage(), 1);
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window, Qt::Key_Home);
        QVERIFY(atTop(1));
        for (int i = 0; i < 3; ++i)
            view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QTest::mouseClick(ToolButton(window, u"First page"_s), Qt::LeftButton);
        QVERIFY(atTop(1));
        QTest::mouseClick(ToolButton(window, u"Next page"_s), Qt::LeftButton);
        QVERIFY(atTop(2));
    });
    report.Preview();
}

void tst_Preview::statusKeepsItsWidth()
{
    // 242 rows make 11 pages, so the status grows from "9 / 11" to "10 / 11" on the way.
    const TableRows rows = NumberedRows(22 * 11);
    NumberReport report(&rows);
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        QCOMPARE(window->PageCount(), 11);
        QToolButton *next = ToolButton(window, u"Next page"_s);
        // The button's place at the start. A status label that grew with its text would push it
        // sideways at page 10.
        const int x = next->x();
        for (int page = 2; page <= 11; ++page) {
            QTest::mouseClick(next, Qt::LeftButton);
            // The toolbar lays itself out again from the event loop.
            QCoreApplication::processEvents();
            QCOMPARE(Status(window), u"%1 / 11"_s.arg(page));
            QCOMPARE(next->x(), x);
        }
    });
    report.Preview();
}

void tst_Preview::closeMnemonic()
{
    const TableRows rows = NumberedRows(3);
    NumberReport report(&rows);
    bool closed = false;
    // Does without the helper, whose own close would come after every step. Here the window is
    // closed by hand only if the key failed to do it.
    QTimer::singleShot(0, this, [&] {
        TQRPreview *window = report.PreviewWindow();
        QVERIFY(window);
        QToolButton *close = CloseButton(window);
        QVERIFY(close);
        // Shown with its mnemonic: the tool button draws its own text, not an action's.
        QCOMPARE(close->text(), u"&Close"_s);
        QVERIFY(!close->defaultAction());
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window, Qt::Key_C, Qt::AltModifier);
        // Read before the fallback close below, so that close cannot make the test pass.
        closed = !window->isVisible();
        if (!closed)
            window->close();
    });
    report.Preview();
    QVERIFY(closed);
}

// Last: the program's end leaves nothing for tests after it.
void tst_Preview::endingTheProgramCancelsThePrint()
{
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    TForm main;
    // The test ends the program by closing this form, which only works if the application takes it
    // for its main form.
    QVERIFY(Application->MainForm() == &main);
    main.Show();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"long.pdf"_s);
    // -1 stands for a step that never ran, and the check at the end rejects it.
    int progressAt = -1;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        window->Printer()->setOutputFileName(file);
        // 45 rows are 3 pages, so 100 copies make 300 pages. That is long enough for the close to
        // arrive in the middle of the job, and it is the bound checked below.
        window->Printer()->setCopyCount(100);
        window->Printer()->setCollateCopies(true);
        QTimer::singleShot(0, &main, [&] {
            auto *progress = window->findChild<QProgressDialog *>();
            QVERIFY(progress);
            // Read before the form closes, while the progress window is still there.
            progressAt = progress->value();
            main.Close();
        });
        window->Print();
        // Print came back before the job's end.
        QVERIFY(!window->findChild<QProgressDialog *>());
    });
    report.Preview();
    // 0 to 299 means the close came while pages were still to be printed.
    QVERIFY(progressAt >= 0 && progressAt < 300);
    QVERIFY(!QFile::exists(file));
}

int main(int argc, char *argv[])
{
    // The server comes before the QApplication, so its queues exist when Qt starts. Being declared
    // first, it is also destroyed last, after the tests and the application.
    PrivatePrintServer server({FirstQueue, DefaultQueue});
    // Without its queues the tests would mean nothing, so the program stops here with a failure
    // code.
    if (!server.Error().isEmpty()) {
        qCritical("%s", qPrintable(server.Error()));
        return 1;
    }
    // The tests reach the server through this pointer. It stays valid because qExec returns before
    // the local server is destroyed.
    printServer = &server;
    QApplication platform(argc, argv);
    tst_Preview test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_preview.moc"
