#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

// The words of a PDF file as poppler's pdftotext reads them back: per page, each word with its
// box in millimetres from the paper's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

using PdfPages = QVector<QVector<PdfWord>>;

// Empty when pdftotext fails.
PdfPages ReadPdfWords(const QString &fileName);
