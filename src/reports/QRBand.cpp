/*
 * Gathers a band's elements from its direct QObject children at each call, so parentage alone
 * decides which elements belong to it.
 */
#include "QRBand.h"

#include "QRElements.h"
#include "QuickRep.h"

TQRBand::TQRBand(TQuickRep *report, TQRBandType type)
    : QObject(report)
    , m_type(type)
{
}

QVector<TQRElement *> TQRBand::Elements() const
{
    QVector<TQRElement *> elements;
    for (QObject *child : children()) {
        if (auto *element = qobject_cast<TQRElement *>(child))
            elements.append(element);
    }
    return elements;
}
