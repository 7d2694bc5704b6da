#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Converts the texts of a Paradox table from its code page to Unicode, strictly: a byte that the
// code page does not define is an error, never a lost or replaced character. Code page 0 (the
// header names none) admits ASCII only.
class TextDecoder {
public:
    // Raises ImportError when the system does not know the code page.
    explicit TextDecoder(int codePage);
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    int CodePage() const { return m_codePage; }
    // nullopt when a byte is not a character of the code page.
    std::optional<QString> Decode(const QByteArray &bytes);

private:
    int m_codePage;
    void *m_iconv;
};
