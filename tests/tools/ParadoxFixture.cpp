/*
 * Writes small Paradox tables through pxlib and pokes at the raw header where pxlib offers no call
 * that serves. WriteParadoxTable() lays each row out as one fixed-length record, with SpecOf()
 * giving the width of each field and Put() filling it. PatchHeaderCodePage() and
 * ReadParadoxLayout() work on the finished file, so they come after the table is written and
 * closed.
 */
#include "ParadoxFixture.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

namespace {

// The code page, a 16-bit number, sits at this offset of a table's header.
constexpr qint64 CodePageOffset = 0x6A;

// The three memory callbacks wrap malloc, realloc and free, so that pxlib can release the field
// list that WriteParadoxTable() takes from calloc.
void *Allocate(pxdoc_t *, size_t size, const char *)
{
    return std::malloc(size);
}
void *Reallocate(pxdoc_t *, void *memory, size_t size, const char *)
{
    return std::realloc(memory, size);
}
void Release(pxdoc_t *, void *memory)
{
    std::free(memory);
}

// The last argument is the QString given to PX_new3(); a later message replaces an earlier one,
// and the string must outlive the document.
void Complain(pxdoc_t *, int, const char *message, void *error)
{
    *static_cast<QString *>(error) = QString::fromLocal8Bit(message);
}

struct Spec {
    char type;
    int length;
};

// Fixes the bytes a field takes in the record; the column's own length counts for alpha alone.
Spec SpecOf(const ParadoxColumn &column)
{
    switch (column.type) {
    case ParadoxType::AutoInc:
        return {pxfAutoInc, 4};
    case ParadoxType::Long:
        return {pxfLong, 4};
    case ParadoxType::Short:
        return {pxfShort, 2};
    case ParadoxType::Date:
        return {pxfDate, 4};
    case ParadoxType::Alpha:
        break;
    }
    return {pxfAlpha, column.length};
}

// An empty value matches no branch and leaves the field's bytes as they are, which the caller has
// set to zero.
void Put(pxdoc_t *doc, char *data, const Spec &spec, const ParadoxValue &value)
{
    if (const auto *number = std::get_if<qint32>(&value)) {
        if (spec.type == pxfShort)
            PX_put_data_short(doc, data, spec.length, static_cast<short>(*number));
        else
            PX_put_data_long(doc, data, spec.length, *number);
    } else if (const auto *day = std::get_if<QDate>(&value)) {
        // pxlib allocates the date value; its day number is stored like a long, and the value is
        // released afterwards.
        pxval_t *date = PX_make_date(doc, day->year(), day->month(), day->day());
        PX_put_data_long(doc, data, spec.length, static_cast<int>(date->value.lval));
        FREE_PXVAL(doc, date);
    } else if (const auto *text = std::get_if<QByteArray>(&value)) {
        // The copy gives pxlib a writable char pointer without touching the caller's value.
        QByteArray copy = *text;
        PX_put_data_alpha(doc, data, spec.length, copy.data());
    }
}

} // namespace

QString WriteParadoxTable(const QString &path, const QList<ParadoxColumn> &columns,
                          const QList<ParadoxRow> &rows, int codePage)
{
    QString error;
    pxdoc_t *doc = PX_new3(Complain, Allocate, Reallocate, Release, &error);
    // pxlib takes the field list and frees it with the document.
    auto *fields = static_cast<pxfield_t *>(std::calloc(columns.size(), sizeof(pxfield_t)));
    int recordSize = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Spec spec = SpecOf(columns[i]);
        fields[i].px_fname = PX_strdup(doc, columns[i].name.constData());
        fields[i].px_ftype = spec.type;
        fields[i].px_flen = spec.length;
        // For RegisterShape() this comes to 4 + 4 + 12 * 30 = 368 bytes.
        recordSize += spec.length;
    }
    if (PX_create_file(doc, fields, static_cast<int>(columns.size()),
                       QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        return u"create: "_s + error;
    }
    PX_set_parameter(doc, "tablename", "Dolvek");
    if (PX_set_value(doc, "codepage", static_cast<float>(codePage)) < 0)
        error = u"code page %1: %2"_s.arg(codePage).arg(error);

    QByteArray record(recordSize, '\0');
    for (const ParadoxRow &row : rows) {
        // Put() returns nothing, so a complaint raised inside it is noticed here, before the next
        // row.
        if (!error.isEmpty())
            break;
        record.fill('\0');
        int offset = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Spec spec = SpecOf(columns[i]);
            // A row shorter than the column list leaves its last fields empty; the offset moves on
            // in either case.
            if (i < row.size())
                Put(doc, record.data() + offset, spec, row[i]);
            offset += spec.length;
        }
        if (PX_put_record(doc, record.data()) < 0)
            error = u"put: "_s + error;
    }
    PX_close(doc);
    PX_delete(doc);
    return error;
}

bool PatchHeaderCodePage(const QString &path, int codePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(CodePageOffset))
        return false;
    // Low byte first: 1250 is 0x04E2 and is written as E2 04.
    const char bytes[2] = {static_cast<char>(codePage & 0xff), static_cast<char>(codePage >> 8)};
    if (file.write(bytes, 2) != 2)
        return false;
    // Closing flushes the two bytes, so that pxlib, which opens the file by its path, sees them.
    file.close();

    pxdoc_t *doc = PX_new();
    // Starts at -1 so that a value never filled in cannot pass for code page 0.
    float read = -1;
    const bool ok = PX_open_file(doc, QFile::encodeName(path).constData()) == 0 &&
                    PX_get_value(doc, "codepage", &read) == 0 && static_cast<int>(read) == codePage;
    PX_close(doc);
    PX_delete(doc);
    return ok;
}

ParadoxLayout ReadParadoxLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(6);
    if (head.size() < 6)
        return {};
    // Going through unsigned char keeps bytes from 0x80 up from turning negative where char is
    // signed.
    const auto byte = [&](int i) { return static_cast<unsigned char>(head.at(i)); };
    // The header size is a 16-bit number, low byte first, and the block size counts units of 1024:
    // bytes 00 08 give 2048, and a 4 in byte 5 gives 4096. A failed read returns zeros instead,
    // which callers can test for.
    return {byte(2) | byte(3) << 8, byte(5) * 1024};
}
