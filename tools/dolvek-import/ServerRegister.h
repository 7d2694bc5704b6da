#pragma once

#include "Letter.h"
#include "LetterRegister.h"

#include <QString>

struct pg_conn;

// The server register that Dolvek.pg in a folder names, being filled: its table must exist and
// hold no letter. The letters go in by COPY in one transaction that holds the table locked
// against other writers; Publish() commits and moves the ID sequence past the imported IDs.
// Until then no letter is visible, and a register that is not published is left as it was.
class ServerRegister {
public:
    // Raises ImportError (or EDatabaseError) when the register cannot be reached or is not empty.
    explicit ServerRegister(const QString &folder);
    ~ServerRegister();
    ServerRegister(const ServerRegister &) = delete;
    ServerRegister &operator=(const ServerRegister &) = delete;

    void Insert(const Letter &letter);
    void Publish();

    static QString FileName() { return QString::fromUtf16(Register::ServerFileName); }

private:
    void Exec(const char *sql);
    [[noreturn]] void Fail(const QString &doing);

    pg_conn *m_conn = nullptr;
    QByteArray m_buffer; // COPY rows not yet sent
};
