#pragma once

#include <QString>
#include <QVariant>

class TDataSet;

enum class TFieldType { Integer, String, Date };

// One column of a dataset, read and written in the dataset's current row. Names match without
// regard to case. Values: qint64 for Integer, QString for String, QDate for Date; a null QVariant
// is NULL.
class TField {
public:
    TField(TDataSet *dataSet, const QString &fieldName, TFieldType type, int size);

    const QString &FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_type; }
    int Size() const { return m_size; } // characters of a String field; 0 otherwise
    TDataSet *DataSet() const { return m_dataSet; }

    bool IsNull() const;
    QVariant Value() const;
    // Text as stored; an Integer as decimal digits; a Date as day text; NULL as "".
    QString AsString() const;
    // NULL reads 0; a text that is no whole number raises EConvertError.
    int AsInteger() const;

    // Assigning needs the dataset in edit or insert state. A String is cut to Size() characters;
    // an empty text is NULL; an Integer field reads the text as a whole number; a Date field
    // reads it as a day text.
    void SetAsString(const QString &text);
    void SetAsInteger(int value);
    void SetValue(const QVariant &value);
    void Clear();

    // Position of the field's column in the dataset's row, set when the dataset opens.
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

private:
    TDataSet *m_dataSet;
    QString m_fieldName;
    TFieldType m_type;
    int m_size;
    int m_index = -1;
};

// A column's value as the program shows it, in a field, a grid or a book: empty for null, a day
// text for a date, the value's own text otherwise.
QString DisplayText(const QVariant &value);
