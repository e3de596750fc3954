#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace server {

// One open SQLite file. Not shared between threads without a lock of the owner's.
class SqliteDatabase {
public:
    // Opens the file, which must be there (SqliteStoreFile makes and checks it) and no link;
    // throws StoreError when it cannot be opened.
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements without parameters (schema, transaction control); throws StoreError.
    void Execute(const char* sql);
    sqlite3* Handle() const { return db_; }
    std::string LastError() const;

private:
    sqlite3* db_ = nullptr;
    std::string name_;
};

}  // namespace server
