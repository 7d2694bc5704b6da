/*
 * Converts between the typed value of a dataset column and text or int. The value itself stays in
 * the dataset: reads fetch it through CurrentValue, and writes go through SetValue, which turns
 * the input into the field's type before handing it to SetFieldValue. A text that cannot be
 * converted raises before SetFieldValue is called.
 */
#include "Field.h"

#include "Convert.h"
#include "DataSet.h"
#include "DatabaseError.h"
#include "DayText.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// The first `width` characters, counted as code points so a surrogate pair is never split.
QString CutToWidth(const QString &text, int width)
{
    qsizetype i = 0;
    int count = 0;
    while (i < text.size() && count < width) {
        // A surrogate pair counts as one character but moves i by two: width 2 on a letter, a pair
        // and a letter cuts at i = 3.
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                 ? 2
                 : 1;
        ++count;
    }
    return text.left(i);
}

} // namespace

TField::TField(TDataSet *dataSet, const QString &fieldName, TFieldType type, int size)
    : m_dataSet(dataSet)
    , m_fieldName(fieldName)
    , m_type(type)
    , m_size(type == TFieldType::String ? size : 0)
{
}

bool TField::IsNull() const
{
    return Value().isNull();
}

QVariant TField::Value() const
{
    // m_index is -1 until SetIndex is called, so the field needs its index before it is read.
    return m_dataSet->CurrentValue(m_index);
}

QString DisplayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return DayText(value.toDate());
    return value.toString();
}

QString TField::AsString() const
{
    return DisplayText(Value());
}

int TField::AsInteger() const
{
    const QVariant value = Value();
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return static_cast<int>(value.toLongLong());
    case QMetaType::Double:
        // The cast drops the fraction: 2.9 reads as 2.
        return static_cast<int>(value.toDouble());
    default:
        return static_cast<int>(StrToInt64(AsString()));
    }
}

void TField::SetAsString(const QString &text)
{
    // Tested before the type, so an empty text clears an Integer or Date field instead of failing
    // to parse.
    if (text.isEmpty()) {
        SetValue(QVariant());
        return;
    }
    switch (m_type) {
    case TFieldType::Integer:
        SetValue(QVariant::fromValue(StrToInt64(text)));
        break;
    case TFieldType::Date:
        SetValue(ParseDayText(text));
        break;
    case TFieldType::String:
        SetValue(text);
        break;
    }
}

void TField::SetAsInteger(int value)
{
    // A number has no reading as a date, so a Date field raises here.
    if (m_type == TFieldType::String)
        SetValue(QString::number(value));
    else if (m_type == TFieldType::Integer)
        SetValue(QVariant::fromValue<qint64>(value));
    else
        throw EConvertError(u"'%1' is not a valid date"_s.arg(value));
}

void TField::SetValue(const QVariant &value)
{
    if (value.isNull()) {
        m_dataSet->SetFieldValue(this, QVariant());
        return;
    }
    switch (m_type) {
    case TFieldType::String: {
        const QString text =
            value.typeId() == QMetaType::QDate ? DayText(value.toDate()) : value.toString();
        // A size of 0 or less means no limit, so the text is stored whole.
        m_dataSet->SetFieldValue(this, text.isEmpty() ? QVariant()
                                       : m_size > 0   ? QVariant(CutToWidth(text, m_size))
                                                      : QVariant(text));
        break;
    }
    case TFieldType::Integer:
        if (value.typeId() == QMetaType::QString)
            m_dataSet->SetFieldValue(this, QVariant::fromValue(StrToInt64(value.toString())));
        else
            m_dataSet->SetFieldValue(this, QVariant::fromValue(value.toLongLong()));
        break;
    case TFieldType::Date:
        // A QDate is stored as it is; another value is read through its text, which must be a day
        // text.
        if (value.typeId() == QMetaType::QDate)
            m_dataSet->SetFieldValue(this, value);
        else
            m_dataSet->SetFieldValue(this, ParseDayText(value.toString()));
        break;
    }
}

void TField::Clear()
{
    SetValue(QVariant());
}
