/*
 * Lays a report out into a document and shows it in a preview window. Preview waits in a nested
 * event loop until that window closes, and m_preview holds the open window so that another call
 * meanwhile reuses it.
 */
#include "QuickRep.h"

#include "DataSetRows.h"
#include "Layout.h"
#include "PreviewWindow.h"
#include "QRElements.h"

#include "DayText.h"
#include "Fonts.h"

#include <QEventLoop>

using namespace Qt::StringLiterals;

TQuickRep::TQuickRep(QObject *parent)
    : QObject(parent)
    , Font(PointFont(u"Arial"_s, 10, false))
{
}

TQuickRep::~TQuickRep()
{
    // The window is created without a parent, so the report has to delete it.
    delete m_preview;
}

void TQuickRep::SetDataSet(TDataSet *dataSet)
{
    m_rows = RowsOf(dataSet);
}

TQRPreview *TQuickRep::PreviewWindow() const
{
    return m_preview;
}

TQRBand *TQuickRep::Band(TQRBandType type) const
{
    for (QObject *child : children()) {
        auto *band = qobject_cast<TQRBand *>(child);
        if (band && band->BandType() == type)
            return band;
    }
    return nullptr;
}

QVector<TQRElement *> TQuickRep::PageElements() const
{
    QVector<TQRElement *> elements;
    // Direct children only: an element on a band is the band's child and is not listed here.
    for (QObject *child : children()) {
        if (auto *element = qobject_cast<TQRElement *>(child))
            elements.append(element);
    }
    return elements;
}

TDocument TQuickRep::Prepare() const
{
    return LayOut(*this, TodayDayText());
}

void TQuickRep::Preview()
{
    if (m_preview) {
        // Returns without waiting, as the call that opened the window is still in its loop.
        m_preview->SetDocument(Prepare());
        m_preview->BringToFront();
        return;
    }

    QPointer<TQRPreview> window = new TQRPreview(Prepare());
    m_preview = window;
    // Closing ends the window at once, not when this run's wait unwinds: a wait nested in it
    // (another report's preview) can outlast it, and the next run must get a window of its own.
    connect(window, &TQRPreview::Closed, this, [this, window] {
        if (m_preview == window)
            m_preview = nullptr;
        // Closed is emitted from the window's own hideEvent, so deletion has to wait until that
        // has returned.
        if (window)
            window->deleteLater();
    });
    QEventLoop loop;
    connect(window, &TQRPreview::Closed, &loop, &QEventLoop::quit);
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->BringToFront();
    // If the window has already closed, its quit came before exec and would not end the loop.
    if (window && window->isVisible())
        loop.exec();
}
