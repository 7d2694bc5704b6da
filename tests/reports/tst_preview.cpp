// The preview window: waiting for it, paging by keys, closing, a second run while it is open,
// printing with its progress window, and the program's other windows meanwhile.
#include "PdfWords.h"
#include "TableRows.h"

#include "reports/PreviewWindow.h"
#include "reports/QRBand.h"
#include "reports/QRElements.h"
#include "reports/QuickRep.h"

#include "ui/Application.h"
#include "ui/Form.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A heading and one numbered text per row; 22 rows a page.
struct NumberReport : TQuickRep {
    TQRBand *header = new TQRBand(this, TQRBandType::ColumnHeader);
    TQRBand *detail = new TQRBand(this, TQRBandType::Detail);
    TQRLabel *heading = new TQRLabel(header);
    TQRDBText *number = new TQRDBText(detail);

    explicit NumberReport(const TRowSource *rows)
    {
        heading->Caption = u"No"_s;
        heading->SetBounds(2.12, 2.12, 12.96, 6.61);
        SetRows(rows);
        number->setObjectName(u"number"_s);
        number->SetRows(rows);
        number->DataField = u"No"_s;
        number->SetBounds(2.12, 2.12, 10.85, 5.03);
    }
};

// Runs `step` from the event loop Preview() waits in, once its window is there; then closes the
// window, so that a failed check ends the test instead of leaving Preview() waiting.
void WhilePreviewOpen(QObject *context, const std::function<void(TQRPreview *)> &step)
{
    QTimer::singleShot(0, context, [step] {
        const QList<TQRPreview *> open = TQRPreview::OpenWindows();
        QVERIFY(open.size() == 1);
        step(open.first());
        open.first()->close();
    });
}

QToolButton *ToolButton(QWidget *window, const QString &text)
{
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
        if (button->defaultAction() && button->defaultAction()->text() == text)
            return button;
    }
    return nullptr;
}

QString Status(TQRPreview *window)
{
    return window->findChild<QLabel *>(u"PageStatus"_s)->text();
}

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

class tst_Preview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_app = std::make_unique<TApplication>(); }
    void cleanupTestCase() { m_app.reset(); }

    void waitsUntilClosed();
    void pagingKeys_data();
    void pagingKeys();
    void secondRunBringsItToFront();
    void otherWindowsWorkAndGetActivatedAfter();
    void printLaysOutAgain();
    void printPageRange();
    void printProgressCancels();
    void printerSetupToPdfFile();

private:
    std::unique_ptr<TApplication> m_app;
};

void tst_Preview::waitsUntilClosed()
{
    const TableRows rows = NumberedRows(23);
    NumberReport report(&rows);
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
        QToolButton *close = ToolButton(window, u"&Close"_s);
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
    });
    report.Preview();
    QVERIFY(seen);
    QVERIFY(!report.PreviewWindow());
    QVERIFY(TQRPreview::OpenWindows().isEmpty());
}

void tst_Preview::pagingKeys_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QList<int>>("pages");

    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    const QKeyCombination down(Qt::Key_PageDown), up(Qt::Key_PageUp), home(Qt::Key_Home),
        end(Qt::Key_End);
    QTest::newRow("next and previous, stopping at the ends")
        << QList<QKeyCombination>{up, down, down, down, up, up} << QList<int>{1, 2, 3, 3, 2, 1};
    QTest::newRow("End and Home") << QList<QKeyCombination>{end, home, down, end}
                                  << QList<int>{3, 1, 2, 3};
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
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : window, keys[i].key(), keys[i].keyboardModifiers());
            QCOMPARE(window->CurrentPage(), pages[i]);
            QCOMPARE(Status(window), u"%1 / 3"_s.arg(pages[i]));
        }
        window->close();
    });
    report.Preview();
}

void tst_Preview::secondRunBringsItToFront()
{
    TableRows rows = NumberedRows(1);
    NumberReport report(&rows);
    int runs = 0;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        rows = NumberedRows(30);
        report.Preview(); // returns at once, nothing laid out again
        ++runs;
        QCOMPARE(TQRPreview::OpenWindows(), QList<TQRPreview *>{window});
        QCOMPARE(report.PreviewWindow(), window);
        QCOMPARE(Application->ActiveWindow(), window);
        QCOMPARE(window->Document().PageCount(), 1);
        window->close();
    });
    report.Preview();
    QCOMPARE(runs, 1);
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
    QCOMPARE(activations, 1);

    WhilePreviewOpen(this, [&](TQRPreview *window) {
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

void tst_Preview::printLaysOutAgain()
{
    TableRows rows = NumberedRows(2);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"printed.pdf"_s);
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        QCOMPARE(window->Printer()->pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(window->Printer()->pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(window->Printer()->copyCount(), 1);
        QCOMPARE(window->Printer()->printRange(), QPrinter::AllPages);
        window->Printer()->setOutputFileName(file);
        // The rows as they are at print time, not as previewed.
        rows = NumberedRows(23);
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        window->close();
    });
    report.Preview();
    const QStringList pages = PdfTexts(file);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[1], u"No 23"_s);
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
        printer->setFromTo(2, 2);
        window->Print();
        window->close();
    });
    report.Preview();
    const QStringList pages = PdfTexts(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].startsWith(u"No 23 24"_s));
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
        QVERIFY(!window->findChild<QProgressDialog *>());
        window->close();
    });
    report.Preview();
    QVERIFY(progressSeen);
    // Cancelled before the first page was drawn.
    for (const QVector<PdfWord> &page : ReadPdfWords(file))
        QVERIFY(page.isEmpty());
}

void tst_Preview::printerSetupToPdfFile()
{
    const TableRows rows = NumberedRows(23);
    NumberReport report(&rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"chosen.pdf"_s);
    bool dialogSeen = false;
    WhilePreviewOpen(this, [&](TQRPreview *window) {
        // No file to print into yet: Print asks for the printer first.
        window->Printer()->setOutputFormat(QPrinter::PdfFormat);
        window->Printer()->setOutputFileName(QString());
        QTimer::singleShot(0, window, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialogSeen = true;
            for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
                if (edit->objectName() == u"filename"_s)
                    edit->setText(file);
            }
            dialog->accept();
        });
        window->Print();
    });
    report.Preview();
    QVERIFY(dialogSeen);
    QCOMPARE(ReadPdfWords(file).size(), 2);
}

QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
