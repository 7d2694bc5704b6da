#pragma once

#include "Field.h"

#include <QString>
#include <QVariant>

// The field type of a column from its declared type; empty (an expression) yields String.
TFieldType FieldTypeOfDeclared(const QString &declaredType);
// A stored value as a field of `type` holds it: a date column's ISO text becomes a QDate.
QVariant StoredToField(const QVariant &stored, TFieldType type);
