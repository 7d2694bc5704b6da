#pragma once

#include <QByteArray>

// The first block of an old register's Paradox table (an indexed .DB table of 90-byte records,
// a 2 KiB header and 2 KiB blocks): what the program must refuse, pointing to the import tool.
inline QByteArray ParadoxHeader()
{
    QByteArray head(2048, '\0');
    head[0] = 0x5a; // record size 90
    head[1] = 0x00;
    head[2] = 0x00; // header size 2048
    head[3] = 0x08;
    head[4] = 0x00; // indexed .DB table
    head[5] = 0x02; // 2 KiB blocks
    return head;
}
