/*
 * Wraps pxlib to read a Paradox table record by record. Open() works out where each field lies in
 * a record and checks that against the record size; Load() fills the one record buffer, and
 * Alpha() and Number() cut their field out of it. pxlib reports trouble through OnError(), which
 * stores the message in the object, and Fail() adds it to the exception. Load() also follows the
 * data blocks as they go by, so an object serves for a single pass: loading row 0 a second time
 * finds its block already seen and raises.
 */
#include "ParadoxTable.h"

#include "ImportError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>

extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

namespace {

// pxlib gets its memory through these three functions. Release() therefore also frees the strings
// that pxlib hands out, by way of m_doc->free in Alpha().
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

bool AllZero(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c == 0; });
}

} // namespace

// A throwing constructor gets no destructor call, so the file and the pxlib document are released
// in the handler.
ParadoxTable::ParadoxTable(const QString &path)
    : m_path(QDir::toNativeSeparators(path))
{
    try {
        Open(path);
    } catch (...) {
        Close();
        throw;
    }
}

void ParadoxTable::Open(const QString &path)
{
    m_file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!m_file)
        throw ImportError(u"%1 cannot be opened for reading"_s.arg(m_path));
    // The last argument comes back to OnError() as self, so the object must stay at its address
    // while the document lives.
    m_doc = PX_new3(&ParadoxTable::OnError, Allocate, Reallocate, Release, this);
    if (!m_doc)
        Fail(u"pxlib could not start"_s);
    if (PX_open_fp(m_doc, m_file) < 0)
        Fail(u"%1 is not a Paradox table that can be read"_s.arg(m_path));

    const int count = PX_get_num_fields(m_doc);
    const pxfield_t *fields = PX_get_fields(m_doc);
    if (count <= 0 || !fields)
        Fail(u"%1 has no columns"_s.arg(m_path));
    int offset = 0;
    // Fields lie one after another in a record, so an offset is the sum of the lengths before it:
    // lengths 4, 4 and 30 give offsets 0, 4 and 8.
    for (int i = 0; i < count; ++i) {
        const Field field{QString::fromLatin1(fields[i].px_fname ? fields[i].px_fname : ""),
                          static_cast<unsigned char>(fields[i].px_ftype), fields[i].px_flen,
                          offset};
        offset += field.length;
        m_fields << field;
    }
    // In that example the sum is 38, and a record size other than 38 would mean that the offsets
    // point at wrong bytes. The check also makes the sum the right size for the buffer pxlib
    // fills.
    if (offset != PX_get_recordsize(m_doc))
        Fail(u"%1 has columns of %2 bytes in records of %3 bytes"_s.arg(m_path).arg(offset).arg(
            PX_get_recordsize(m_doc)));
    m_record.resize(offset);

    // A data block is maxtablesize KiB long and begins with six bytes of its own.
    m_blockCapacity = m_doc->px_head->px_maxtablesize * 1024 - 6;

    m_recordCount = PX_get_num_records(m_doc);
    if (m_recordCount < 0)
        Fail(u"%1 does not say how many rows it has"_s.arg(m_path));
    float codePage = 0;
    // When pxlib has no value to give, m_codePage stays 0, which stands for no code page named.
    if (PX_get_value(m_doc, "codepage", &codePage) == 0)
        m_codePage = static_cast<int>(codePage);
}

ParadoxTable::~ParadoxTable()
{
    Close();
}

void ParadoxTable::Close()
{
    // The document goes before the stream it reads from. Cleared pointers make a second call
    // harmless.
    if (m_doc) {
        PX_close(m_doc);
        PX_delete(m_doc);
        m_doc = nullptr;
    }
    // pxlib leaves a stream given to it open.
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void ParadoxTable::Load(int recno)
{
    // An old message left here would be attached by Fail() to an error of this row.
    m_message.clear();
    int deleted = 0;
    pxdatablockinfo_t block{};
    if (!PX_get_record2(m_doc, recno, m_record.data(), &deleted, &block))
        Fail(u"pxlib cannot read it"_s);
    // The rows come block by block, each block's from its first: a block met again, or a row out
    // of its place, means the chain of blocks is damaged and pxlib is reading the wrong rows.
    if (recno == 0 || block.number != m_block) {
        if (m_blocksSeen.contains(block.number))
            Fail(u"the table's data blocks are damaged (block %1 comes again)"_s.arg(block.number));
        m_blocksSeen.insert(block.number);
        m_block = block.number;
        m_nextInBlock = 0;
    }
    // With a maxtablesize of 4 the limit is 4 * 1024 - 6 = 4090 bytes.
    if (block.size > m_blockCapacity)
        Fail(u"the table's data blocks are damaged (block %1 claims %2 bytes of rows, more than "
             u"a block holds)"_s.arg(block.number)
                 .arg(block.size));
    // The first row of a block must carry number 0, the next 1, and so on below numrecords. The
    // counter has already moved on when the message is built, hence the - 1 there.
    if (block.recno != m_nextInBlock++ || block.recno >= block.numrecords)
        Fail(u"the table's data blocks are damaged (row %1 of block %2 where %3 was due)"_s
                 .arg(block.recno)
                 .arg(block.number)
                 .arg(m_nextInBlock - 1));
}

// Takes the text from the raw record and uses pxlib's own reading as a cross-check. For the bytes
// "Ab", 0, 0 both must give "Ab"; a text that fills the field has no zero byte and is taken whole.
std::optional<QByteArray> ParadoxTable::Alpha(const Field &field) const
{
    const QByteArray raw = Bytes(field);
    char *value = nullptr;
    const int rc =
        PX_get_data_alpha(m_doc, const_cast<char *>(raw.constData()), field.length, &value);
    // Copied and freed before the checks, since Fail() throws and would leak pxlib's string.
    const QByteArray text = value ? QByteArray(value) : QByteArray();
    if (value)
        m_doc->free(m_doc, value);
    if (rc < 0)
        Fail(u"the column %1 cannot be read"_s.arg(field.name));
    // The stored text runs to the first zero byte; an empty one is stored like a missing one.
    const qsizetype end = raw.indexOf('\0');
    const QByteArray stored = end < 0 ? raw : raw.left(end);
    if (stored.isEmpty())
        return std::nullopt;
    // pxlib returns nothing, or something else, when it fails to convert: never lose a text.
    if (text != stored)
        Fail(u"the text in the column %1 came back from pxlib altered"_s.arg(field.name));
    return stored;
}

std::optional<qint32> ParadoxTable::Number(const Field &field) const
{
    const QByteArray raw = Bytes(field);
    // pxlib reads an empty number as -2147483648 and does not report it as empty.
    if (AllZero(raw))
        return std::nullopt;
    char *data = const_cast<char *>(raw.constData());
    // Short fields have a pxlib call of their own; dates, longs and autoincrement values share the
    // other one, a date coming back as its day number.
    if (field.type == pxfShort) {
        short value = 0;
        if (PX_get_data_short(m_doc, data, field.length, &value) < 0)
            Fail(u"the column %1 cannot be read"_s.arg(field.name));
        return value;
    }
    long value = 0;
    const int rc = PX_get_data_long(m_doc, data, field.length, &value);
    if (rc < 0)
        Fail(u"the column %1 cannot be read"_s.arg(field.name));
    // pxlib returns 0 for a field it regards as empty and a negative value for an error.
    if (rc == 0)
        return std::nullopt;
    return static_cast<qint32>(value);
}

QString ParadoxTable::TypeName(int type)
{
    switch (type) {
    case pxfAlpha:
        return u"alpha"_s;
    case pxfDate:
        return u"date"_s;
    case pxfShort:
        return u"short"_s;
    case pxfLong:
        return u"long"_s;
    case pxfCurrency:
        return u"currency"_s;
    case pxfNumber:
        return u"number"_s;
    case pxfLogical:
        return u"logical"_s;
    case pxfMemoBLOb:
        return u"memo"_s;
    case pxfBLOb:
        return u"binary"_s;
    case pxfFmtMemoBLOb:
        return u"formatted memo"_s;
    case pxfOLE:
        return u"OLE"_s;
    case pxfGraphic:
        return u"graphic"_s;
    case pxfTime:
        return u"time"_s;
    case pxfTimestamp:
        return u"timestamp"_s;
    case pxfAutoInc:
        return u"autoincrement"_s;
    case pxfBCD:
        return u"BCD"_s;
    case pxfBytes:
        return u"bytes"_s;
    default:
        return u"unknown (%1)"_s.arg(type);
    }
}

// Keeps the latest message only. Load() clears it, so one raised while reading a value stays until
// the next row is loaded.
void ParadoxTable::OnError(px_doc *, int, const char *message, void *self)
{
    auto *table = static_cast<ParadoxTable *>(self);
    table->m_message = QString::fromLocal8Bit(message).trimmed();
}

QByteArray ParadoxTable::Bytes(const Field &field) const
{
    return m_record.mid(field.offset, field.length);
}

// Raises the text alone, or with pxlib's message in brackets. The message loses its final full
// stop so that the bracket closes cleanly: "bad header." becomes "(pxlib: bad header)".
void ParadoxTable::Fail(const QString &what) const
{
    if (m_message.isEmpty())
        throw ImportError(what);
    QString detail = m_message;
    if (detail.endsWith(u'.'))
        detail.chop(1);
    throw ImportError(u"%1 (pxlib: %2)"_s.arg(what, detail));
}
