#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include "server/StoreError.h"

namespace server {

namespace {
// Another process holding the file (a second server on it) is waited for this long.
constexpr int kBusyTimeoutMs = 5000;
}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) : name_(file.string()) {
    // The file is made and checked before (SqliteStoreFile); a link in its place is refused.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(name_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string why = LastError();
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + name_ + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

void SqliteDatabase::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StoreError("the store " + name_ + " failed: " + LastError());
}

std::string SqliteDatabase::LastError() const {
    return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

}  // namespace server
