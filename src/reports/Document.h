#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

// A laid-out report: pages of primitives in millimetres from the paper's top-left corner. The
// layout decides everything, down to which line of a text prints where; painters only draw.

struct TTextLine {
    QString text;
    QPointF baseline; // left end of the baseline
    qreal width = 0;  // advance of the text, as measured when laid out
};

struct TPrimitive {
    enum class Kind { Text, Rectangle };

    Kind kind = Kind::Text;
    QString name; // the element it comes from
    QRectF rect;  // the element's box

    // Text only.
    QString text; // the whole text, of which `lines` are the ones that fit
    QFont font;
    QVector<TTextLine> lines;
};

struct TPage {
    QVector<TPrimitive> items; // in drawing order

    // The first item laid out from the element `name`, or nullptr.
    const TPrimitive *Find(const QString &name) const;
    QVector<const TPrimitive *> FindAll(const QString &name) const;
};

struct TDocument {
    QSizeF paper{210.0, 297.0};
    QVector<TPage> pages;

    int PageCount() const { return static_cast<int>(pages.size()); }
};
