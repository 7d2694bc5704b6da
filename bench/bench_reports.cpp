// The delivery book of 22 and of 1,000 letters: laid out by the report engine, and laid out and
// painted to PDF, against a bare QPdfWriter loop that reads the same rows with the bare SQLite
// API and draws the same texts and rules at the same places.

#include "Bare.h"
#include "Datasets.h"
#include "Letters.h"
#include "Setup.h"

#include "DayText.h"
#include "Fonts.h"
#include "Layout.h"
#include "LetterRegister.h"
#include "NumericLocale.h"
#include "Painter.h"
#include "QRElements.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Unit6.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The books' district and day: a day before the probe day, in districts of their own.
QDate BookDay()
{
    return Letters::ProbeDay().addDays(-1);
}
QString District(int letters)
{
    // Any count other than 22 maps to district 41, so a third book size would need a district of
    // its own.
    return letters == 22 ? u"42"_s : u"41"_s;
}

// Uses the same District and BookDay that OpenBook and PdfBare filter on. If they went apart, the
// benchmarks would lay out books without letters.
void AddBooks(const QString &file)
{
    Letters::AddDistrictDay(file, District(22), BookDay(), 22);
    Letters::AddDistrictDay(file, District(1000), BookDay(), 1000);
}

// Resolved against the current directory at each call. The program and the bare loop write to this
// same name.
QString PdfFile()
{
    return QDir::current().filePath(u"book.pdf"_s);
}

// The charge print up to its preview: the query replaced and opened, the elements switched.
std::unique_ptr<TfrmStampaDostava> ChargeBook()
{
    auto book = std::make_unique<TfrmStampaDostava>();
    book->QRDBText7->Enabled = false;
    book->QRLabel1->Caption = u"Dostavna knjiga reona : "_s;
    return book;
}

// Runs inside the timed loops, so building the SQL and fetching the rows count as part of the
// layout time. It must come before each Prepare.
void OpenBook(TfrmStampaDostava &book, int letters)
{
    book.Query1->Close();
    book.Query1->SQL.Clear();
    book.Query1->SQL.Add(u"select * from dolvek"_s);
    book.Query1->SQL.Add(u"where reon = "_s + QuotedStr(District(letters)));
    book.Query1->SQL.Add(u"and datum = "_s + QuotedStr(DayText(BookDay())));
    book.Query1->SQL.Add(u"order by redbr"_s);
    book.Query1->Open();
    book.QRLabel9->Caption = District(letters);
}

void LayOutProgram(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    const int letters = static_cast<int>(state.range(1));
    // The form is built once, outside the timing; only its query is reopened for each iteration.
    auto book = ChargeBook();
    for (auto _ : state) {
        OpenBook(*book, letters);
        benchmark::DoNotOptimize(book->Prepare());
    }
}

void PdfProgram(benchmark::State &state)
{
    Setup::Use(static_cast<int>(state.range(0)));
    const int letters = static_cast<int>(state.range(1));
    auto book = ChargeBook();
    for (auto _ : state) {
        OpenBook(*book, letters);
        if (!RenderToPdf(book->Prepare(), PdfFile()))
            state.SkipWithError("PDF not written");
    }
}

// One text box: the text centred on the box, its first line set from the box's top.
struct Box {
    // In millimetres, relative to the x and y handed to BarePainter, which scales them to device
    // units.
    qreal left, top, width;
};

const Box HeaderBoxes[] = {{2.12, 2.12, 12.96},  {14.82, 2.12, 10.85}, {25.40, 2.12, 29.90},
                           {57.15, 2.12, 29.90}, {88.90, 2.12, 19.31}, {110.07, 2.12, 29.90},
                           {141.82, 2.12, 38.36}};
// Paired with HeaderBoxes by index, seven of each, as the loop in PdfBare counts on.
const char *HeaderTexts[] = {"R.br",     "Vrsta", "Broj posiljke", "Primalac",
                             "Pr.posta", "Datum", "Potpis"};
// RedBr, Vrsta, Broj, Primalac, Pbroj, Potpis, by their columns in the row.
const Box DetailBoxes[] = {{2.12, 2.12, 10.85},  {12.70, 2.12, 12.96}, {25.40, 2.12, 29.90},
                           {57.15, 2.12, 29.90}, {88.90, 2.12, 19.31}, {141.82, 2.12, 38.36}};
// Positions in the result of "select *", so they depend on the column order of dolvek. They are
// not ascending: box 3 reads column 7 and box 4 reads column 6. Datum has no box here, because
// Rule draws a line in its place.
const int DetailColumns[] = {1, 3, 5, 7, 6, 9};

// Takes millimetres and draws in device units, with one scale for both axes: at 1200 dpi a
// millimetre is 1200 / 25.4, about 47.24 units. The metrics are made for the painter's device, so
// text widths come out in the same units as the scaled boxes.
class BarePainter {
public:
    explicit BarePainter(QPainter &painter)
        : m_painter(painter)
        , m_scale(painter.device()->logicalDpiX() / 25.4)
        , m_title(PointFont(u"Arial Black"_s, 12, true))
        , m_bold(PointFont(u"Arial Black"_s, 10, true))
        , m_titleMetrics(m_title, painter.device())
        , m_boldMetrics(m_bold, painter.device())
    {
    }

    void Text(const QString &text, const Box &box, qreal x, qreal y, bool title)
    {
        const QFontMetricsF &metrics = title ? m_titleMetrics : m_boldMetrics;
        m_painter.setFont(title ? m_title : m_bold);
        const qreal advance = metrics.horizontalAdvance(text);
        // Half the spare width goes to the left of the text. A 12.96 mm box is about 612 units
        // wide at 1200 dpi, so a text of 200 units starts 206 units in. A text wider than its box
        // gives a negative share and overhangs both sides equally.
        const qreal left = (x + box.left) * m_scale + (box.width * m_scale - advance) / 2;
        // drawText takes the baseline, so the ascent is added to put the top of the line at the
        // top of the box.
        m_painter.drawText(QPointF(left, (y + box.top) * m_scale + metrics.ascent()), text);
    }
    void Rule(qreal x, qreal y)
    {
        m_painter.setPen(QPen(Qt::black, 1.0));
        m_painter.setBrush(Qt::white);
        // The rule is a thin outlined rectangle, about 12 units high at 1200 dpi, not a single
        // line.
        m_painter.drawRect(
            QRectF((x + 110.07) * m_scale, (y + 6.35) * m_scale, 27.78 * m_scale, 0.26 * m_scale));
        m_painter.setPen(Qt::black);
    }

private:
    QPainter &m_painter;
    qreal m_scale;
    // Declared before the metrics because members are initialised in declaration order and the
    // metrics are built from these fonts.
    QFont m_title, m_bold;
    QFontMetricsF m_titleMetrics, m_boldMetrics;
};

void PdfBare(benchmark::State &state)
{
    sqlite3 *db = Bare::On(Setup::Use(static_cast<int>(state.range(0))));
    const int letters = static_cast<int>(state.range(1));
    const QString day = DayText(BookDay());
    for (auto _ : state) {
        QPdfWriter writer(PdfFile());
        // Resolution, page size and margins are set before the painter starts, since BarePainter
        // reads its scale from the device once. The painter is declared after the writer, so it
        // ends first, and the PDF is completed within the timed iteration.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        BarePainter draw(painter);
        Bare::Stmt rows(db, "select * from dolvek where reon = ?1 and datum = ?2 order by redbr");
        rows.Text(1, District(letters).toLatin1());
        rows.Text(2, BookDay().toString(Qt::ISODate).toLatin1());
        int onPage = 0;
        // Draws the page's titles after its rows. Their boxes are placed from the page corner,
        // hence the zero offsets.
        const auto finishPage = [&] {
            draw.Text(day, {12.70, 23.28, 29.90}, 0, 0, true);
            draw.Text(u"Dostavna knjiga reona : "_s, {52.92, 23.28, 70.11}, 0, 0, true);
            draw.Text(District(letters), {133.35, 23.28, 21.43}, 0, 0, true);
        };
        while (rows.Step()) {
            // Tested before a row is drawn, so a new page starts only when a row needs it: 22
            // letters stay on one page, and 1,000 fill 45 pages and put 10 rows on a 46th.
            if (onPage == 22) {
                finishPage();
                writer.newPage();
                onPage = 0;
            }
            if (onPage == 0) {
                for (int i = 0; i < 7; ++i)
                    draw.Text(QString::fromLatin1(HeaderTexts[i]), HeaderBoxes[i], 12.7, 38.1,
                              false);
            }
            const qreal y = 48.7 + 10.6 * onPage;
            for (int i = 0; i < 6; ++i) {
                // The pointer is valid only until the next step of the statement, so the text is
                // copied into a QString at once. An SQL NULL gives a null pointer, which becomes
                // an empty string.
                const auto *text = reinterpret_cast<const char *>(
                    sqlite3_column_text(rows.Get(), DetailColumns[i]));
                draw.Text(QString::fromUtf8(text), DetailBoxes[i], 12.7, y, false);
            }
            draw.Rule(12.7, y);
            ++onPage;
        }
        // No further row triggers the titles of the last page, so they are drawn here.
        finishPage();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    Setup::TakeArguments(argc, argv);
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Register::Install();
    KeepCNumbers(); // the benchmark flags (--benchmark_min_time=0.001) are read by strtod
    Setup::OnFirstUse(AddBooks);
    for (int size : Setup::Sizes()) {
        for (int letters : {22, 1000}) {
            benchmark::RegisterBenchmark("Delivery book, layout/program", LayOutProgram)
                ->Args({size, letters})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("Delivery book, layout and PDF/program", PdfProgram)
                ->Args({size, letters})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("Delivery book, layout and PDF/bare", PdfBare)
                ->Args({size, letters})
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
