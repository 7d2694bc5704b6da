/*
 * Checks the first six bytes of a file against the field ranges of a Paradox table header, turning
 * away SQLite files first.
 */
#include "ParadoxHeader.h"

bool IsParadoxHeader(const QByteArray &head)
{
    if (head.size() < 6 || head.startsWith(QByteArray("SQLite format 3", 16)))
        return false;
    const auto byte = [&](int i) { return static_cast<unsigned char>(head.at(i)); };
    const int recordSize = byte(0) | byte(1) << 8;
    // Little-endian: bytes 00 08 give 2048.
    const int headerSize = byte(2) | byte(3) << 8;
    const int fileType = byte(4);
    const int maxTableSize = byte(5);
    return recordSize > 0 && headerSize > 0 && headerSize % 2048 == 0 &&
           (fileType == 0 || fileType == 2) && maxTableSize >= 1 && maxTableSize <= 32;
}
