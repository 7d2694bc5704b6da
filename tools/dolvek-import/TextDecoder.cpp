/*
 * Converts table text to QString through iconv, by way of UTF-8, and gives no value when a byte
 * does not fit the code page.
 */
#include "TextDecoder.h"

#include "ImportError.h"

#include <iconv.h>

using namespace Qt::StringLiterals;

namespace {

const auto NoConversion = reinterpret_cast<iconv_t>(-1);

iconv_t Handle(void *handle)
{
    return static_cast<iconv_t>(handle);
}

} // namespace

TextDecoder::TextDecoder(int codePage)
    : m_codePage(codePage)
{
    // 1250 becomes "CP1250"; 0 becomes "ASCII", so a byte above 127 is refused instead of guessed
    // at. Negative numbers never reach iconv_open().
    const QByteArray from =
        codePage == 0 ? QByteArray("ASCII") : QByteArray("CP") + QByteArray::number(codePage);
    iconv_t handle = codePage < 0 ? NoConversion : iconv_open("UTF-8", from.constData());
    if (handle == NoConversion)
        throw ImportError(u"The code page %1 is not known on this system"_s.arg(codePage));
    m_iconv = handle;
}

TextDecoder::~TextDecoder()
{
    iconv_close(Handle(m_iconv));
}

std::optional<QString> TextDecoder::Decode(const QByteArray &bytes)
{
    // A character of these code pages takes at most four bytes in UTF-8.
    QByteArray out(bytes.size() * 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = bytes.size();
    char *next = out.data();
    size_t outLeft = out.size();
    // Returns the converter to its starting state, since an earlier text may have failed halfway.
    iconv(Handle(m_iconv), nullptr, nullptr, nullptr, nullptr);
    if (iconv(Handle(m_iconv), &in, &inLeft, &next, &outLeft) == static_cast<size_t>(-1) ||
        iconv(Handle(m_iconv), nullptr, nullptr, &next, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    out.truncate(next - out.data());
    return QString::fromUtf8(out);
}
