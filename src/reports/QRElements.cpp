/*
 * Turns report elements into primitives on a page. The base Print asks the virtual Text for the
 * wording and hands it to LayOutText with the moved box and the font, while TQRShape replaces
 * Print and needs no text. A data text reads its row source at print time, either directly or by
 * matching a key in a second source.
 */
#include "QRElements.h"

#include "DataSetRows.h"
#include "QuickRep.h"
#include "RowSource.h"
#include "TextLayout.h"

TQRElement::TQRElement(QObject *parent)
    : QObject(parent)
{
}

void TQRElement::SetBounds(qreal left, qreal top, qreal width, qreal height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

QFont TQRElement::Font() const
{
    if (m_font)
        return *m_font;
    // Read at each call, so a later change of the report's font still reaches elements without
    // their own.
    if (const TQuickRep *report = Report())
        return report->Font;
    return {};
}

TQuickRep *TQRElement::Report() const
{
    // Climbs because the parent may be a band or the report itself; an element under no report
    // gives null.
    for (QObject *up = parent(); up; up = up->parent()) {
        if (auto *report = qobject_cast<TQuickRep *>(up))
            return report;
    }
    return nullptr;
}

void TQRElement::Print(TPage &page, const QPointF &origin, const TPrintContext &context) const
{
    const QString text = Text(context);
    if (text.isEmpty())
        return;
    page.items.append(LayOutText(objectName(), Bounds().translated(origin), Font(), text));
}

QString TQRElement::Text(const TPrintContext &) const
{
    return Caption;
}

QString TQRSysData::Text(const TPrintContext &context) const
{
    return Caption + context.today;
}

void TQRShape::Print(TPage &page, const QPointF &origin, const TPrintContext &) const
{
    TPrimitive shape;
    shape.kind = TPrimitive::Kind::Rectangle;
    shape.name = objectName();
    shape.rect = Bounds().translated(origin);
    page.items.append(shape);
}

void TQRDBText::SetDataSet(TDataSet *dataSet)
{
    m_rows = RowsOf(dataSet);
}

void TQRDBText::SetLookup(TDataSet *source, const QString &keyField, const QString &valueField,
                          const QString &missing)
{
    SetLookup(RowsOf(source), keyField, valueField, missing);
}

void TQRDBText::SetLookup(const TRowSource *source, const QString &keyField,
                          const QString &valueField, const QString &missing)
{
    // From here DataField names a column of `source`, not of the element's own rows.
    DataField = valueField;
    m_lookup = Lookup{source, keyField, missing};
}

QString TQRDBText::Text(const TPrintContext &context) const
{
    if (!m_rows || !m_rows->Active())
        return {};
    // Rows count from 1 and 0 means none: with driving row 3, an element on those rows reads row
    // 3, one on other rows their CurrentRow.
    const int row =
        m_rows == context.driving && context.row > 0 ? context.row : m_rows->CurrentRow();
    if (row < 1 || row > m_rows->RowCount())
        return {};
    if (!m_lookup) {
        const int column = m_rows->ColumnIndex(DataField);
        return column < 0 ? QString() : m_rows->Text(row, column);
    }

    const int keyColumn = m_rows->ColumnIndex(m_lookup->keyField);
    const TRowSource *source = m_lookup->source;
    if (keyColumn < 0 || !source || !source->Active())
        return {};
    const int sourceKey = source->ColumnIndex(m_lookup->keyField);
    const int sourceValue = source->ColumnIndex(DataField);
    if (sourceKey < 0 || sourceValue < 0)
        return {};
    const QString key = m_rows->Text(row, keyColumn);
    // Keys compare as text and the first match wins: with keys 5, 7, 7, key 7 takes row 2 and key
    // 9 gives `missing`.
    for (int r = 1; r <= source->RowCount(); ++r) {
        if (source->Text(r, sourceKey) == key)
            return source->Text(r, sourceValue);
    }
    return m_lookup->missing;
}
