#pragma once

#include "Letter.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Reads the letters of a register file (Dolvek.DB) in ID order, for moving them into the server
// register. The file is opened read-only and checked as the program checks it.
class RegisterFileReader {
public:
    explicit RegisterFileReader(const QString &path);
    ~RegisterFileReader();
    RegisterFileReader(const RegisterFileReader &) = delete;
    RegisterFileReader &operator=(const RegisterFileReader &) = delete;

    int Count() const { return m_count; }
    // The next letter; recno counts from 0 and only goes forward.
    Letter Read(int recno);

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_rows = nullptr;
    int m_count = 0;
};
