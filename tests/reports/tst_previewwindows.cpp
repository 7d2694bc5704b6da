// The preview's windows under a real window manager (openbox on a private Xvfb): where the
// window system frames and places them, which an offscreen platform never shows.
#include "TableRows.h"
#include "support/WindowSystem.h"

#include "PreviewWindow.h"
#include "QRBand.h"
#include "QRElements.h"
#include "QuickRep.h"

#include "Application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

PrivateWindowSystem *windowSystem = nullptr;

// One numbered text per row, 22 rows a page.
struct NumberReport : TQuickRep {
    TQRBand *detail = new TQRBand(this, TQRBandType::Detail);
    TQRDBText *number = new TQRDBText(detail);

    explicit NumberReport(const TRowSource *rows)
    {
        SetRows(rows);
        number->SetRows(rows);
        number->DataField = u"No"_s;
        number->SetBounds(2.12, 2.12, 10.85, 5.03);
    }
};

// The frame the window manager gave `window`, from the X server: its left, right, top and
// bottom edges around the window's own area.
QMargins FrameExtents(QWidget *window)
{
    const QStringList extents =
        windowSystem
            ->Run(u"xprop"_s, {u"-id"_s, QString::number(window->winId()), u"_NET_FRAME_EXTENTS"_s})
            .section(u'=', 1)
            .split(u',');
    if (extents.size() != 4)
        return {};
    return {extents[0].trimmed().toInt(), extents[2].trimmed().toInt(),
            extents[1].trimmed().toInt(), extents[3].trimmed().toInt()};
}

} // namespace

class tst_PreviewWindows : public QObject {
    Q_OBJECT

private slots:
    void init() { m_app = std::make_unique<TApplication>(); }
    void cleanup() { m_app.reset(); }

    void progressFitsItsTitleOverThePreview_data();
    void progressFitsItsTitleOverThePreview();

private:
    std::unique_ptr<TApplication> m_app;
};

void tst_PreviewWindows::progressFitsItsTitleOverThePreview_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("maximized") << true << QRect();
    QTest::newRow("small, in a corner") << false << QRect(0, 0, 420, 260);
    // Partly above and left of the screen, as an operator may have dragged it.
    QTest::newRow("half off the screen") << false << QRect(-250, -180, 600, 400);
    // Only its corner on the screen: the dialog stays wholly on it.
    QTest::newRow("corner on the screen") << false << QRect(1180, 960, 600, 400);
}

// "Printing progress" comes framed by the window manager with its whole title bar on the
// screen, wide enough for its title beside the title bar's buttons, over the middle of the
// preview's part of the screen.
void tst_PreviewWindows::progressFitsItsTitleOverThePreview()
{
    QFETCH(bool, maximized);
    QFETCH(QRect, bounds);
    const TableRows rows = NumberedRows(45);
    NumberReport report(&rows);
    TQRPreview window(report.Prepare());
    if (maximized) {
        window.BringToFront();
    } else {
        window.setGeometry(bounds);
        window.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Where the window manager put it, framed.
    QVERIFY(QTest::qWaitFor([&] {
        return (!maximized || window.isMaximized()) && FrameExtents(&window).top() > 0 &&
               window.frameGeometry().top() < window.geometry().top();
    }));

    QTemporaryDir dir;
    window.Printer()->setOutputFileName(dir.filePath(u"book.pdf"_s));
    bool seen = false;
    QTimer::singleShot(0, &window, [&] {
        auto *progress = window.findChild<QProgressDialog *>();
        QVERIFY(progress);
        seen = true;
        // The frame as the window manager drew it, once it has.
        QMargins frame;
        QVERIFY(QTest::qWaitFor([&] {
            frame = FrameExtents(progress);
            return progress->isVisible() && frame.top() > 0 &&
                   progress->frameGeometry().height() ==
                       progress->height() + frame.top() + frame.bottom();
        }));
        const QRect outer = progress->geometry().marginsAdded(frame);
        const QRect screen = progress->screen()->availableGeometry();
        const QString where = u"frame %1,%2 %3x%4 on %5x%6"_s.arg(outer.x())
                                  .arg(outer.y())
                                  .arg(outer.width())
                                  .arg(outer.height())
                                  .arg(screen.width())
                                  .arg(screen.height());
        QVERIFY2(screen.contains(outer), qPrintable(where));

        // The title in the window manager's title font, beside its three buttons.
        const QFontMetrics titleFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        const int title = qMax(titleFont.horizontalAdvance(progress->windowTitle()),
                               progress->fontMetrics().horizontalAdvance(progress->windowTitle()));
        QVERIFY2(outer.width() >= title + 3 * frame.top(), qPrintable(where));

        // Centred on the preview's part of the screen, as far as the screen allows; to within
        // the dialog's border: its frame is only known once shown, and is taken to be the
        // preview's, which has no border when maximized.
        const QRect preview = window.frameGeometry().intersected(screen);
        QRect expected = outer;
        expected.moveCenter(preview.center());
        expected.moveLeft(
            qBound(screen.left(), expected.left(), screen.right() - outer.width() + 1));
        expected.moveTop(
            qBound(screen.top(), expected.top(), screen.bottom() - outer.height() + 1));
        const QPoint off = outer.topLeft() - expected.topLeft();
        const int border = frame.bottom() + 1;
        QVERIFY2(
            qAbs(off.x()) <= border && qAbs(off.y()) <= border,
            qPrintable(where + u", off the preview's middle by %1,%2"_s.arg(off.x()).arg(off.y())));
        progress->cancel();
    });
    window.Print();
    QVERIFY(seen);
}

int main(int argc, char *argv[])
{
    return RunOnWindowSystem<tst_PreviewWindows>(argc, argv, windowSystem);
}

#include "tst_previewwindows.moc"
