#pragma once

#include <libpq-fe.h>

// The client library of the register server, loaded when a server register is first used, so
// that a program on a register file maps neither libpq nor the TLS, LDAP and Kerberos libraries
// it pulls in. The functions are resolved once; the table lives until the process ends.
struct LibPq {
    decltype(&::PQclear) PQclear;
    decltype(&::PQcmdTuples) PQcmdTuples;
    decltype(&::PQconnectdbParams) PQconnectdbParams;
    decltype(&::PQconninfoFree) PQconninfoFree;
    decltype(&::PQconninfoParse) PQconninfoParse;
    decltype(&::PQdescribePrepared) PQdescribePrepared;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQexec) PQexec;
    decltype(&::PQexecParams) PQexecParams;
    decltype(&::PQexecPrepared) PQexecPrepared;
    decltype(&::PQfinish) PQfinish;
    decltype(&::PQfname) PQfname;
    decltype(&::PQfreemem) PQfreemem;
    decltype(&::PQftype) PQftype;
    decltype(&::PQgetResult) PQgetResult;
    decltype(&::PQgetisnull) PQgetisnull;
    decltype(&::PQgetlength) PQgetlength;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQnfields) PQnfields;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQprepare) PQprepare;
    decltype(&::PQputCopyData) PQputCopyData;
    decltype(&::PQputCopyEnd) PQputCopyEnd;
    decltype(&::PQresultErrorField) PQresultErrorField;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQsetNoticeProcessor) PQsetNoticeProcessor;
    decltype(&::PQstatus) PQstatus;

    // The process's libpq (libpq.so.5), loaded on the first call; raises EDatabaseError naming
    // the library and the loader's reason when it cannot be loaded. A failed load is tried again
    // on the next call.
    static const LibPq &Get();
    // The functions of the library file named; for the check of a library that cannot be loaded.
    static LibPq Load(const char *library);
};

// The server register's library, as its code calls it.
inline const LibPq &Pq()
{
    return LibPq::Get();
}
