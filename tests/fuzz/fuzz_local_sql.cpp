// Any text given to the local SQL translation either translates or raises one of the program's
// errors; where SQLite accepts a translation, every numbered parameter it reads has its value.
#include "Exceptions.h"
#include "LocalSql.h"

#include <QSet>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("LC_ALL", "sr_RS@latin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static sqlite3 *db = [] {
        sqlite3 *memory = nullptr;
        sqlite3_open(":memory:", &memory);
        sqlite3_exec(memory,
                     "create table dolvek (ID integer primary key, RedBr, Datum, Vrsta, Reon, "
                     "Broj, Pbroj, Primalac, Status, Potpis, Napomena, Ars, Ar, R)",
                     nullptr, nullptr, nullptr);
        return memory;
    }();
    const QString sql =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const TranslatedSql translated = TranslateLocalSql(sql, {QStringLiteral("datum")});
        const QByteArray utf8 = translated.sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt,
                               nullptr) != SQLITE_OK)
            return 0;
        // Every slot SQLite reads is a literal's or a named parameter's.
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
            const char *name = sqlite3_bind_parameter_name(stmt, i);
            if ((!name || name[0] == '?') &&
                i > translated.literals.size() + translated.parameters.size()) {
                std::fprintf(stderr, "?%d has no value in: %s\n", i, utf8.constData());
                std::abort();
            }
        }
        sqlite3_finalize(stmt);
    } catch (const Exception &) {
    }
    return 0;
}
