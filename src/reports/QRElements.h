#pragma once

#include "Document.h"
#include "PrintContext.h"

#include <QFont>
#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>

class TDataSet;
class TQuickRep;
class TRowSource;

// An element of a report. Its parent decides where it prints: on a band (TQRBand), relative to
// the band's corner and only while Enabled; on the report itself, relative to the paper's corner
// on every page whatever Enabled says. Measures in millimetres.
class TQRElement : public QObject {
    Q_OBJECT
public:
    explicit TQRElement(QObject *parent);

    qreal Left = 0;
    qreal Top = 0;
    qreal Width = 0;
    qreal Height = 0;
    bool Enabled = true;
    QString Caption;

    void SetBounds(qreal left, qreal top, qreal width, qreal height);
    QRectF Bounds() const { return {Left, Top, Width, Height}; }

    // An element without a font of its own prints in its report's font.
    void SetFont(const QFont &font) { m_font = font; }
    QFont Font() const;
    TQuickRep *Report() const;

    // Adds what the element prints, its box moved by `origin`, to the page.
    virtual void Print(TPage &page, const QPointF &origin, const TPrintContext &context) const;

protected:
    // The text a text element prints; an empty text prints nothing.
    virtual QString Text(const TPrintContext &context) const;

private:
    std::optional<QFont> m_font;
};

// A static label: prints its caption.
class TQRLabel : public TQRElement {
    Q_OBJECT
public:
    using TQRElement::TQRElement;
};

// Today's day text, taken when the report is laid out, after the caption as a prefix.
class TQRSysData : public TQRElement {
    Q_OBJECT
public:
    using TQRElement::TQRElement;

protected:
    QString Text(const TPrintContext &context) const override;
};

// The outline of its box: black pen one device pixel wide, white fill.
class TQRShape : public TQRElement {
    Q_OBJECT
public:
    using TQRElement::TQRElement;

    void Print(TPage &page, const QPointF &origin, const TPrintContext &context) const override;
};

// The text of a column: in the row being printed when its rows drive the report, else in their
// current row; nothing when the rows are closed or have no such column.
class TQRDBText : public TQRElement {
    Q_OBJECT
public:
    using TQRElement::TQRElement;

    QString DataField;

    void SetDataSet(TDataSet *dataSet);
    void SetRows(const TRowSource *rows) { m_rows = rows; }
    const TRowSource *Rows() const { return m_rows; }

    // Prints `valueField` of the row of `source` whose `keyField` holds the same text as
    // `keyField` of the row this element reads, `missing` when no row does: rows of another
    // result that belong to the row being printed.
    void SetLookup(TDataSet *source, const QString &keyField, const QString &valueField,
                   const QString &missing = QStringLiteral("0"));
    void SetLookup(const TRowSource *source, const QString &keyField, const QString &valueField,
                   const QString &missing = QStringLiteral("0"));
    void ClearLookup() { m_lookup.reset(); }

protected:
    QString Text(const TPrintContext &context) const override;

private:
    struct Lookup {
        const TRowSource *source;
        QString keyField;
        QString missing;
    };

    const TRowSource *m_rows = nullptr;
    std::optional<Lookup> m_lookup;
};
