// Text in a box of fixed size: centred, wrapped at spaces, only the lines that fit.
#include "TextLayout.h"

#include "Fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QFont Black10()
{
    return PointFont(u"Arial Black"_s, 10, true);
}

// Line measures in millimetres, taken as a printer of 1200 dpi takes them.
struct Measures {
    qreal ascent;
    qreal height;
    qreal spacing;
    // Holds its own copies of the metrics and the scale, so it stays usable after MeasuresOf
    // returns.
    std::function<qreal(const QString &)> Width;
};

// Passes the font through ReportFont and measures it against a 1200 dpi device, then scales device
// pixels to millimetres: one pixel is 25.4 / 1200, about 0.021 mm.
Measures MeasuresOf(const QFont &font)
{
    // Nothing is drawn on this single pixel; it only lends its resolution to the metrics. Qt takes
    // dots per metre, hence 1200 / 0.0254, rounded to 47244.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    const QFontMetricsF metrics(ReportFont(font), &device);
    const qreal mm = 25.4 / 1200;
    return {metrics.ascent() * mm, metrics.height() * mm, metrics.lineSpacing() * mm,
            [metrics, mm](const QString &text) { return metrics.horizontalAdvance(text) * mm; }};
}

} // namespace

class tst_TextLayout : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void centredFromTheTop();
    void oneLineRuleHasTolerance();
};

void tst_TextLayout::lines_data()
{
    // Box widths are the advance of `widthOf` plus `extra`, so each case sits on its edge.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf");
    QTest::addColumn<qreal>("extra");
    QTest::addColumn<int>("linesHigh");
    QTest::addColumn<QStringList>("lines");

    const QString recipient = u"Petar Petrovic Njegos"_s;
    QTest::newRow("fits exactly: kept as given, trailing space too")
        << u"Dostavna knjiga reona : "_s << u"Dostavna knjiga reona : "_s << 0.0 << 1
        << QStringList{u"Dostavna knjiga reona : "_s};
    // A hundredth of a millimetre too narrow for the whole text, so the last word wraps, and a box
    // one line high drops it.
    QTest::newRow("wider than the box: the first line only")
        << recipient << recipient << -0.01 << 1 << QStringList{u"Petar Petrovic"_s};
    QTest::newRow("room for two lines")
        << recipient << recipient << -0.01 << 2 << QStringList{u"Petar Petrovic"_s, u"Njegos"_s};
    // The box is one letter too narrow for the first two words together, so each word gets its own
    // line.
    QTest::newRow("words joined while they fit")
        << recipient << u"Petar Petrovi"_s << 0.0 << 3
        << QStringList{u"Petar"_s, u"Petrovic"_s, u"Njegos"_s};
    QTest::newRow("a word wider than its box is kept whole")
        << u"Konstantinovic Ana"_s << u"Konst"_s << 0.0 << 1 << QStringList{u"Konstantinovic"_s};
    QTest::newRow("empty text") << QString() << u"x"_s << 0.0 << 1 << QStringList{};
    // The extra millimetre rules out width as the cause; zero in linesHigh makes lines() build a
    // box half a line high.
    QTest::newRow("box lower than a line") << u"12"_s << u"12"_s << 1.0 << 0 << QStringList{};
}

void tst_TextLayout::lines()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(qreal, extra);
    QFETCH(int, linesHigh);
    QFETCH(QStringList, lines);

    const QFont font = Black10();
    const Measures m = MeasuresOf(font);
    // The last line needs only its height, not the spacing below it: two lines take spacing +
    // height.
    const qreal height = linesHigh > 0 ? (linesHigh - 1) * m.spacing + m.height : m.height / 2;
    const QRectF box(10, 20, m.Width(widthOf) + extra, height);
    const TPrimitive item = LayOutText(u"t"_s, box, font, text);
    QStringList printed;
    for (const TTextLine &line : item.lines)
        printed.append(line.text);
    QCOMPARE(printed, lines);
    // The item keeps the full text even when some of its lines did not fit.
    QCOMPARE(item.text, text);
    QCOMPARE(item.rect, box);
}

void tst_TextLayout::centredFromTheTop()
{
    const QFont font = Black10();
    const Measures m = MeasuresOf(font);
    const QRectF box(30, 40, m.Width(u"Petar Petrovic"_s), 10.0);
    const TPrimitive item = LayOutText(u"t"_s, box, font, u"Petar Petrovic Njegos"_s);
    // A failed comparison leaves the test here, before the loop indexes lines that may not exist.
    QCOMPARE(item.lines.size(), 2);

    for (int i = 0; i < 2; ++i) {
        const TTextLine &line = item.lines[i];
        QCOMPARE(line.width, m.Width(line.text));
        QCOMPARE(line.baseline.x() + line.width / 2, box.center().x());
        // Lines are stacked from the box's top edge, the first baseline one ascent below it; spare
        // height stays at the bottom.
        QCOMPARE(line.baseline.y(), box.top() + i * m.spacing + m.ascent);
    }

    // A trailing space takes part in centring: the visible text sits left of the centre.
    const TPrimitive title = LayOutText(u"t"_s, box, font, u"Reon : "_s);
    QCOMPARE(title.lines[0].width, m.Width(u"Reon : "_s));
    // Half the visible width from the line's start falls short of the centre, because the start
    // was set using the wider text with its space.
    QVERIFY(title.lines[0].baseline.x() + m.Width(u"Reon :"_s) / 2 < box.center().x());

    // A word wider than the box spills over both sides alike.
    const TPrimitive wide = LayOutText(u"t"_s, QRectF(0, 0, 5, 5.03), font, u"Konstantinovic"_s);
    QVERIFY(wide.lines[0].width > 5);
    // The box's centre is at 2.5, so a line wider than 5 starts at a negative x.
    QCOMPARE(wide.lines[0].baseline.x(), 2.5 - wide.lines[0].width / 2);
}

// A line still counts as fitting when the box is 0.09 mm too low for it, but not at 0.11 mm.
void tst_TextLayout::oneLineRuleHasTolerance()
{
    const QFont font = PointFont(u"Arial"_s, 10, false);
    const Measures m = MeasuresOf(font);
    // The narrow box forces the text to wrap, so the height alone decides how many lines are kept.
    const auto lineCount = [&](qreal height) {
        return LayOutText(u"t"_s, QRectF(0, 0, 5, height), font, u"A B C D"_s).lines.size();
    };
    QCOMPARE(lineCount(m.height), 1);
    QCOMPARE(lineCount(m.height - 0.09), 1);
    QCOMPARE(lineCount(m.height - 0.11), 0);
    // The same tolerance applies to the second line, not just to the first.
    QCOMPARE(lineCount(m.spacing + m.height - 0.09), 2);
    QCOMPARE(lineCount(m.spacing + m.height - 0.11), 1);
}

// Font metrics need a GUI application object, which this generated main creates before it runs the
// slots.
QTEST_MAIN(tst_TextLayout)
#include "tst_textlayout.moc"
