// The guide's pictures from the real program on a real X server: the road of one district's day
// through its windows, a picture of each window as the screen shows it (with the window manager's
// frame) and each book printed to PDF through its preview's print command. Run by
// scripts/screenshots, which starts the X server and renders the PDF pages.
#include "support/Operator.h"
#include "support/RunningProgram.h"

#include "PreviewWindow.h"
#include "QuickRep.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include "BitBtn.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "MainMenu.h"

#include "NumericLocale.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString out;
int failures = 0;

void Settle(int ms = 400)
{
    QTest::qWait(ms);
}

// The window as the screen shows it, frame and all.
void Shot(QWidget *window, const QString &name)
{
    window = window->window();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "screenshots: %s was not shown\n", qPrintable(name));
        ++failures;
        return;
    }
    Settle();
    const QRect frame = window->frameGeometry();
    const QPixmap picture =
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString file = out + u'/' + name + u".png"_s;
    if (!picture.save(file)) {
        std::fprintf(stderr, "screenshots: %s cannot be written\n", qPrintable(file));
        ++failures;
    }
}

// A key or click that found nothing to go to spoils the pictures after it.
void Check(bool done)
{
    if (!done)
        ++failures;
}

// The preview a command opens: its picture, then the book printed to name.pdf by the preview's
// own print command, then the preview closed.
void Preview(TQuickRep &report, const QString &name, const std::function<void()> &command)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TQRPreview *window = report.PreviewWindow();
        if (!window)
            return;
        shown = true;
        Shot(window, name + u"-pregled"_s);
        window->Printer()->setOutputFormat(QPrinter::PdfFormat);
        window->Printer()->setOutputFileName(out + u'/' + name + u".pdf"_s);
        window->Print();
        window->close();
    });
    command();
    QCoreApplication::processEvents();
    if (!shown) {
        std::fprintf(stderr, "screenshots: no preview for %s\n", qPrintable(name));
        ++failures;
    }
}

void Road()
{
    Shot(frmNavigator, u"navigator"_s);

    // Charging district 7: the selection dialog, then letters of each kind from the keypad.
    frmNavigator->Unos1->trigger();
    Shot(frmIzborUnosa, u"izbor-unosa"_s);
    Check(Type(u"7+"_s));
    Check(Click(frmUnos->CheckBox1));
    Check(Type(u"100100001+11000+PETAR PETROVIC\n"_s));
    Check(Type(u"100100002+11000+MILICA JOVANOVIC\n"_s));
    Check(Click(frmUnos->CheckBox1));
    Check(Click(frmUnos->CheckBox2));
    Check(Type(u"100100003+11070+DRAGAN NIKOLIC\n"_s));
    Check(Click(frmUnos->CheckBox2));
    Check(Click(frmUnos->CheckBox3));
    Check(Type(u"100100004+11000+JELENA MARKOVIC\n"_s));
    Check(Type(u"100100005+11000+ZORAN ILIC+"_s));
    Shot(frmUnos, u"unos"_s);
    Check(Type(u"\n"_s));

    // The charge print: the print dialog, the preview, the book on paper.
    frmNavigator->Stampazaduzenja1->trigger();
    Check(Type(u"7+"_s));
    Shot(frmIzborStampa, u"izbor-stampe"_s);
    Preview(*frmStampaDostava, u"dostavna-knjiga"_s,
            [] { QTest::keyClick(frmIzborStampa->BitBtn1, Qt::Key_Return); });

    Preview(*frmKnjigaZadRaz, u"knjiga-zaduzenja"_s,
            [] { frmNavigator->Knjigazaduzenja1->trigger(); });

    // The discharge: delivered, handed over, returned with a reason.
    frmNavigator->Razduzenjedostavljaca1->trigger();
    Check(Type(u"7+"_s));
    Shot(frmRaz, u"razduzenje"_s);
    Check(Click(frmRaz->BitBtn1));
    Check(Click(frmRaz->BitBtn3));
    Check(Click(frmRaz->BitBtn2));
    frmRazlog->ComboBox1->setCurrentIndex(1);
    Shot(frmRazlog, u"razlog"_s);
    Check(Click(frmRazlog->BitBtn1));
    Check(Click(frmRaz->BitBtn1));
    Check(Click(frmRaz->BitBtn1));
    Shot(frmRaz, u"razduzenje-gotovo"_s);
    Preview(*frmStampaDostava, u"nadstampa"_s, [] { Check(Click(frmRaz->BitBtn4)); });

    Preview(*frmKnjigaZadRaz, u"knjiga-razduzenja"_s,
            [] { frmNavigator->Knjigarazduzenja1->trigger(); });

    // The search by letter number.
    frmNavigator->Pretraga1->trigger();
    Check(Type(u"100100003"_s));
    Check(Click(frmPretraga->BitBtn1));
    Shot(frmPretraga, u"pretraga"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication platform(argc, argv);
    KeepCNumbers();
    if (argc != 2) {
        std::fprintf(stderr, "usage: dostava-screenshots FOLDER\n");
        return 2;
    }
    out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    {
        RunningProgram program;
        Road();
    }
    return failures == 0 ? 0 : 1;
}
