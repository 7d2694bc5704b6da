#pragma once

#include <QObject>
#include <QVector>

class TQRElement;
class TQuickRep;

enum class TQRBandType { ColumnHeader, Detail };

// A band of a report: its elements are its children, printed in the order they were made.
// Measures in millimetres; the band's left edge is the report's left margin.
class TQRBand : public QObject {
    Q_OBJECT
public:
    TQRBand(TQuickRep *report, TQRBandType type);

    TQRBandType BandType() const { return m_type; }
    qreal Height = 10.58;
    qreal Width = 184.68;

    QVector<TQRElement *> Elements() const;

private:
    TQRBandType m_type;
};
