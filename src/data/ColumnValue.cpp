/*
 * Translates the store's declared column types and stored values into those of the fields.
 */
#include "ColumnValue.h"

#include <QDate>

using namespace Qt::StringLiterals;

TFieldType FieldTypeOfDeclared(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    // Matches a part of the name, so INTEGER and smallint both become Integer; DATE has to match
    // whole.
    if (type.contains(u"INT"_s))
        return TFieldType::Integer;
    if (type == u"DATE"_s)
        return TFieldType::Date;
    return TFieldType::String;
}

QVariant StoredToField(const QVariant &stored, TFieldType type)
{
    // "2024-03-05" becomes a QDate; a null or a text that is no valid ISO date is passed on
    // unchanged, without an error.
    if (type == TFieldType::Date && stored.typeId() == QMetaType::QString) {
        const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
        if (date.isValid())
            return date;
    }
    return stored;
}
