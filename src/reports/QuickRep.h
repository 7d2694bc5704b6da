#pragma once

#include "Document.h"
#include "QRBand.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QVector>

class TDataSet;
class TQRElement;
class TQRPreview;
class TRowSource;

// A banded report: the page, a driving row source (one detail band per row), a column header
// band and a detail band, and page-level elements (elements whose parent is the report). Made
// once and kept; its elements keep their switches and captions between runs. Measures in
// millimetres from the paper's edges.
class TQuickRep : public QObject {
    Q_OBJECT
public:
    explicit TQuickRep(QObject *parent = nullptr);
    ~TQuickRep() override;

    qreal PageWidth = 210.0;
    qreal PageHeight = 297.0;
    qreal TopMargin = 38.1;
    qreal BottomMargin = 12.7;
    qreal LeftMargin = 12.7;
    qreal RightMargin = 12.7;
    // The font of the elements that have none of their own.
    QFont Font;

    void SetDataSet(TDataSet *dataSet);
    void SetRows(const TRowSource *rows) { m_rows = rows; }
    const TRowSource *Rows() const { return m_rows; }

    // The band of that type, nullptr when the report has none.
    TQRBand *Band(TQRBandType type) const;
    QVector<TQRElement *> PageElements() const;

    // Lays the report out from its rows as they are now, with today's day text.
    TDocument Prepare() const;

    // Lays the report out and shows it in a preview window, maximized, on page 1; returns when
    // the window is closed, the program's other windows working meanwhile. While the report's
    // preview is open, shows the new layout in it, brings it to the front and returns at once.
    void Preview();
    // The open preview window of this report, nullptr when there is none.
    TQRPreview *PreviewWindow() const;

private:
    const TRowSource *m_rows = nullptr;
    QPointer<TQRPreview> m_preview;
};
