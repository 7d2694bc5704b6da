/*
 * Opens the libpq shared library at run time and fills a table of function pointers from it. Get
 * loads the table under a lock on first use and hands out the same one afterwards; Load does the
 * work for a named library, and one missing function fails the whole load.
 */
#include "LibPq.h"

#include "DatabaseError.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr const char *LibraryName = "libpq.so.5";

QString LoaderReason()
{
    // dlerror returns null when no error is pending, and reading the message also clears it.
    const char *reason = dlerror();
    return reason ? QString::fromLocal8Bit(reason) : u"unknown reason"_s;
}

template <typename Function>
void Resolve(void *library, const char *libraryName, const char *name, Function &function)
{
    // Drops an older pending error, so that the reason reported below belongs to this lookup.
    dlerror();
    void *symbol = dlsym(library, name);
    if (!symbol) {
        throw EDatabaseError(u"The register server's client library %1 has no %2: %3"_s.arg(
            QString::fromLocal8Bit(libraryName), QString::fromLatin1(name), LoaderReason()));
    }
    // The pointer type comes from the member declared in LibPq; dlsym itself knows nothing of the
    // signature.
    function = reinterpret_cast<Function>(symbol);
}

} // namespace

LibPq LibPq::Load(const char *library)
{
    // Kept loaded for the process's life: its connections and results may outlive any owner.
    void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        throw EDatabaseError(u"The register server's client library %1 cannot be loaded: %2"_s.arg(
            QString::fromLocal8Bit(library), LoaderReason()));
    }
    LibPq pq{};
// One name gives both the symbol looked up and the member filled, so the two cannot drift apart.
#define DOSTAVA_RESOLVE(name) Resolve(handle, library, #name, pq.name)
    DOSTAVA_RESOLVE(PQclear);
    DOSTAVA_RESOLVE(PQcmdTuples);
    DOSTAVA_RESOLVE(PQconnectdbParams);
    DOSTAVA_RESOLVE(PQconninfoFree);
    DOSTAVA_RESOLVE(PQconninfoParse);
    DOSTAVA_RESOLVE(PQdescribePrepared);
    DOSTAVA_RESOLVE(PQerrorMessage);
    DOSTAVA_RESOLVE(PQexec);
    DOSTAVA_RESOLVE(PQexecParams);
    DOSTAVA_RESOLVE(PQexecPrepared);
    DOSTAVA_RESOLVE(PQfinish);
    DOSTAVA_RESOLVE(PQfname);
    DOSTAVA_RESOLVE(PQfreemem);
    DOSTAVA_RESOLVE(PQftype);
    DOSTAVA_RESOLVE(PQgetResult);
    DOSTAVA_RESOLVE(PQgetisnull);
    DOSTAVA_RESOLVE(PQgetlength);
    DOSTAVA_RESOLVE(PQgetvalue);
    DOSTAVA_RESOLVE(PQnfields);
    DOSTAVA_RESOLVE(PQntuples);
    DOSTAVA_RESOLVE(PQprepare);
    DOSTAVA_RESOLVE(PQputCopyData);
    DOSTAVA_RESOLVE(PQputCopyEnd);
    DOSTAVA_RESOLVE(PQresultErrorField);
    DOSTAVA_RESOLVE(PQresultStatus);
    DOSTAVA_RESOLVE(PQsetNoticeProcessor);
    DOSTAVA_RESOLVE(PQstatus);
#undef DOSTAVA_RESOLVE
    return pq;
}

const LibPq &LibPq::Get()
{
    static std::mutex mutex;
    static std::optional<LibPq> loaded;
    const std::lock_guard lock(mutex);
    // When Load throws, the optional stays empty and the next call starts over.
    if (!loaded)
        loaded = Load(LibraryName);
    // The reference stays usable after the lock is released, because a filled table is not
    // assigned again.
    return *loaded;
}
