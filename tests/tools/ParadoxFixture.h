#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <variant>

// Paradox tables made with pxlib's write calls, as an old register would be.

enum class ParadoxType { AutoInc, Long, Short, Date, Alpha };

struct ParadoxColumn {
    QByteArray name;
    ParadoxType type = ParadoxType::Alpha;
    int length = 30; // alpha only
};

// Empty, a whole number, a day, or a text's bytes in the table's code page.
using ParadoxValue = std::variant<std::monostate, qint32, QDate, QByteArray>;
using ParadoxRow = QList<ParadoxValue>;

// Writes the table; returns pxlib's complaint, or an empty text when it was written.
QString WriteParadoxTable(const QString &path, const QList<ParadoxColumn> &columns,
                          const QList<ParadoxRow> &rows, int codePage);

// pxlib will not write code page 0 (a header that names none); this puts it into the header.
// Returns false when pxlib does not then read that code page back.
bool PatchHeaderCodePage(const QString &path, int codePage);

// Where the data blocks begin and how long each is, for damaging a copy.
struct ParadoxLayout {
    int headerSize = 0;
    int blockSize = 0;
};
ParadoxLayout ReadParadoxLayout(const QString &path);
