/*
 * Builds report elements in one call each. MakeElement creates the object and sets what all kinds
 * share, and the label and data text helpers call it before adding their caption or their rows and
 * column.
 */
#pragma once

#include "QRElements.h"

#include <QFont>
#include <QString>

class TDataSet;

// Elements placed as a report layout lists them: name, box in millimetres, font.
template <typename Element>
Element *MakeElement(QObject *parent, const QString &name, qreal left, qreal top, qreal width,
                     qreal height, const QFont &font)
{
    // The parent owns the element and keeps its children in creation order, so the order of these
    // calls is the order Elements returns.
    auto *element = new Element(parent);
    element->setObjectName(name);
    element->SetBounds(left, top, width, height);
    // This counts as the element's own font, so the report's Font no longer applies to it.
    element->SetFont(font);
    return element;
}

inline TQRLabel *MakeLabel(QObject *parent, const QString &name, const QString &caption, qreal left,
                           qreal top, qreal width, qreal height, const QFont &font)
{
    auto *label = MakeElement<TQRLabel>(parent, name, left, top, width, height, font);
    label->Caption = caption;
    return label;
}

inline TQRDBText *MakeDBText(QObject *parent, const QString &name, TDataSet *dataSet,
                             const QString &field, qreal left, qreal top, qreal width, qreal height,
                             const QFont &font)
{
    auto *text = MakeElement<TQRDBText>(parent, name, left, top, width, height, font);
    text->SetDataSet(dataSet);
    text->DataField = field;
    return text;
}
