#pragma once

#include <QString>
#include <QVector>

// The tokens of a local SQL statement. Every character of the input belongs to exactly one token,
// so joining the tokens' texts gives the input back.
struct SqlToken {
    enum Kind { Space, Comment, String, QuotedName, Name, Number, Parameter, Operator };
    Kind kind;
    QString text;  // as written
    QString value; // String and QuotedName: the content with doubled quotes undone
};

// Raises EDatabaseError for an unterminated string, quoted name or comment.
QVector<SqlToken> TokenizeSql(const QString &sql);
