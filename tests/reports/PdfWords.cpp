/*
 * Runs pdftotext as a child process and scans its bounding-box output with one pattern that
 * matches both page starts and words, so a word goes to the page opened last.
 */
#include "PdfWords.h"

#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

PdfPages ReadPdfWords(const QString &fileName)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-bbox"_s, fileName, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());

    static const QRegularExpression tag(
        uR"re(<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    // The coordinates come in points of 1/72 inch, so 72 becomes 25.4 mm.
    const qreal mm = 25.4 / 72;
    PdfPages pages;
    for (const QRegularExpressionMatch &m : tag.globalMatch(html)) {
        if (m.captured(0).startsWith(u"<page"_s)) {
            pages.append(QVector<PdfWord>());
            continue;
        }
        // A word ahead of the first page tag has no page to join, and last() needs a non-empty
        // vector.
        if (pages.isEmpty())
            continue;
        const QPointF topLeft(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
        const QPointF bottomRight(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
        QString text = m.captured(5);
        text.replace(u"&amp;"_s, u"&"_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s);
        pages.last().append(PdfWord{text, QRectF(topLeft, bottomRight)});
    }
    return pages;
}
