#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

struct ImportRequest {
    QString oldTable;            // path of the old Paradox table
    QString folder;              // where the new register is made
    std::optional<int> codePage; // overrides the header's
    bool server = false;         // into the server register that Dolvek.pg in the folder names
};

struct ImportReport {
    int rowsRead = 0;
    int rowsWritten = 0;
    std::optional<QDate> firstDay;
    std::optional<QDate> lastDay;
    int textsCut = 0;
    int codePage = 0;
    bool codePageFromHeader = true;
    QStringList leftOutColumns;
};

// Moves every letter of the old table into a new register Dolvek.DB in the folder, or, raising
// ImportError, changes nothing: the old table is only read, and no register is left behind.
// With server: into the empty server register that Dolvek.pg in the folder names, from a Paradox
// table or a register file Dolvek.DB, in one transaction.
ImportReport ImportRegister(const ImportRequest &request);
