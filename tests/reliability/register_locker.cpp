// Another program holding the register: opens the file in the working directory, takes an
// exclusive lock, says "locked" and keeps the lock until its input ends.
#include <sqlite3.h>

#include <cstdio>

int main()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2("Dolvek.DB", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
