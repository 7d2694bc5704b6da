#pragma once

#include <QColor>

class QWidget;

// The colour silver, RGB 192, 192, 192.
inline QColor Silver()
{
    return QColor(192, 192, 192);
}

// Gives a control a silver background (labels, fields, check boxes) and black text.
void SetSilver(QWidget *control);
