#pragma once

#include <QByteArray>

// True when the first bytes of a file are the header of a Paradox table (.DB): record size,
// header size in 2 KiB blocks, file type 0 or 2, maximum table size 1..32 KiB blocks.
bool IsParadoxHeader(const QByteArray &head);
