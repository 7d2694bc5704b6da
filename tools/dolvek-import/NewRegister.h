#pragma once

#include "Letter.h"
#include "LetterRegister.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A new register being filled. It is made by the register's own creation code under a temporary
// name in the target folder and filled in one transaction; Publish() commits and gives it the
// register's name. Until then nothing is named Dolvek.DB, and a register that is not published is
// removed again.
class NewRegister {
public:
    // Raises ImportError (or EDatabaseError) when the register cannot be made.
    explicit NewRegister(const QString &folder);
    ~NewRegister();
    NewRegister(const NewRegister &) = delete;
    NewRegister &operator=(const NewRegister &) = delete;

    void Insert(const Letter &letter);
    // Commits and renames the file to Dolvek.DB; refuses when one appeared meanwhile.
    void Publish();

    static QString FileName() { return QString::fromUtf16(Register::FileName); }

private:
    void Close();
    void Remove();

    QString m_folder;
    QString m_temp;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    bool m_published = false;
};
