#include "server/SqliteStoreFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "server/StoreError.h"

namespace server {

namespace {

// The tables every store has had since the game first shipped its server: a file of the
// server's that lacks one of them has lost players' data, and is not opened as if it were new.
const char* const kLastingTables[] = {"merchant_tokens", "payin_orders",     "auth_accounts",
                                      "auth_tokens",     "auth_email_links", "auth_phone_codes",
                                      "auth_throttles",  "cloud_records"};

std::string Errno() {
    return strerror(errno);
}

// Removes a file made aside and the side files SQLite may have left with it.
void RemoveAside(const std::string& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((file + suffix).c_str());
}

// A temporary file of its own beside `file` (mode 0600), closed; empty on failure.
std::string MakeAside(const std::string& file, std::string& problem) {
    std::string temporary = file + ".new-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        problem = "no new store can be made beside it: " + Errno();
        return {};
    }
    ::close(descriptor);
    return temporary;
}

std::optional<std::string> BuildAside(const std::string& temporary,
                                      const SqliteStoreFile::BuildTables& build) {
    try {
        build(temporary);
    } catch (const StoreError& e) {
        return std::string("no new store can be made: ") + e.what();
    }
    sqlite3* db = nullptr;
    std::optional<std::string> problem;
    const std::string mark =
        "PRAGMA application_id = " + std::to_string(SqliteStoreFile::kApplicationId);
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        problem = std::string("no new store can be made: ") + (db ? sqlite3_errmsg(db) : "");
    sqlite3_close(db);
    return problem;
}

// Makes the store where no file is; a file that appeared meanwhile is left for the caller.
std::optional<std::string> CreateStore(const std::filesystem::path& file,
                                       const SqliteStoreFile::BuildTables& build) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "its folder cannot be made: " + ec.message();
    std::string problem;
    const std::string temporary = MakeAside(file.string(), problem);
    if (temporary.empty()) return problem;
    std::optional<std::string> failed = BuildAside(temporary, build);
    if (!failed && ::link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST)
        failed = "the new store cannot be put in place: " + Errno();
    RemoveAside(temporary);
    return failed;
}

// The names of the tables in an open database, SQLite's own left out.
std::optional<std::set<std::string>> TablesOf(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    std::set<std::string> names;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        names.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) return std::nullopt;
    return names;
}

// The first value of a one-row query, as text; none when it fails.
std::optional<std::string> Single(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<std::string> value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return value;
}

// The tables a store built now has, learnt once from a scratch store.
const std::set<std::string>& StoreTables(const SqliteStoreFile::BuildTables& build) {
    static std::once_flag once;
    static std::set<std::string> tables;
    std::call_once(once, [&] {
        std::error_code ec;
        const std::string scratch =
            (std::filesystem::temp_directory_path(ec) / "gin-server-tables").string();
        std::string problem;
        const std::string temporary = MakeAside(scratch, problem);
        if (temporary.empty() || BuildAside(temporary, build)) return RemoveAside(temporary);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            if (auto names = TablesOf(db)) tables = *names;
        sqlite3_close(db);
        RemoveAside(temporary);
    });
    return tables;
}

// Why the open SQLite file is not a usable store of the server's, if it is not.
std::optional<std::string> CheckContents(sqlite3* db, const SqliteStoreFile::BuildTables& build,
                                         bool& unmarked) {
    const std::optional<std::string> check = Single(db, "PRAGMA quick_check");
    if (!check && sqlite3_errcode(db) == SQLITE_NOTADB)
        return std::string("it is not an SQLite store (") + sqlite3_errmsg(db) + ")";
    if (!check) return std::string("it is damaged (") + sqlite3_errmsg(db) + ")";
    if (*check != "ok") return "it is damaged (SQLite's quick check: " + *check + ")";
    const std::optional<std::string> id = Single(db, "PRAGMA application_id");
    const std::optional<std::set<std::string>> tables = TablesOf(db);
    if (!id || !tables) return std::string("it cannot be read: ") + sqlite3_errmsg(db);
    unmarked = *id == "0";
    if (!unmarked && *id != std::to_string(SqliteStoreFile::kApplicationId))
        return "it is another program's SQLite file (application id " + *id + ")";
    if (unmarked) {
        const std::set<std::string>& known = StoreTables(build);
        for (const std::string& table : *tables)
            if (!known.empty() && known.count(table) == 0)
                return "it is another program's SQLite file (it has a table \"" + table +
                       "\" the server does not know)";
    }
    for (const char* table : kLastingTables)
        if (tables->count(table) == 0)
            return std::string("it lacks the store's table \"") + table + "\" (" +
                   (tables->empty() ? "it has no tables at all" : "it may be damaged") + ")";
    return std::nullopt;
}

// Why the file that is there cannot be the store, if it cannot. `descriptor` is the file,
// opened without following a link, kept open by the caller until the end of the checks.
std::optional<std::string> CheckFile(const std::filesystem::path& file, int& descriptor) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return "it cannot be looked at: " + Errno();
    if (S_ISLNK(info.st_mode)) return std::string("it is a symbolic link, which is not followed");
    if (!S_ISREG(info.st_mode)) return std::string("it is not a regular file");
    if ((info.st_mode & S_IWUSR) == 0) return std::string("it is read-only");
    descriptor = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return "it cannot be opened for writing: " + Errno();
    if (::fstat(descriptor, &info) != 0) return "it cannot be looked at: " + Errno();
    if (!S_ISREG(info.st_mode)) return std::string("it is not a regular file");
    if (info.st_size == 0) return std::string("it is empty (0 bytes)");
    return std::nullopt;
}

// Opens the SQLite file for the checks; on a refusal it is closed without a checkpoint, so a
// foreign file's log is not copied into it.
class CheckingConnection {
public:
    explicit CheckingConnection(const std::filesystem::path& file) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) opened_ = false;
    }
    ~CheckingConnection() {
        if (!keep_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db_);
    }
    CheckingConnection(const CheckingConnection&) = delete;
    CheckingConnection& operator=(const CheckingConnection&) = delete;

    bool opened() const { return opened_; }
    sqlite3* db() const { return db_; }
    void Keep() { keep_ = true; }

private:
    sqlite3* db_ = nullptr;
    bool opened_ = true;
    bool keep_ = false;
};

std::optional<std::string> CheckExisting(const std::filesystem::path& file,
                                         const SqliteStoreFile::BuildTables& build) {
    int descriptor = -1;
    std::optional<std::string> problem = CheckFile(file, descriptor);
    if (!problem) {
        CheckingConnection connection(file);
        bool unmarked = false;
        if (!connection.opened())
            problem = std::string("SQLite cannot open it: ") + sqlite3_errmsg(connection.db());
        else
            problem = CheckContents(connection.db(), build, unmarked);
        const std::string mark =
            "PRAGMA application_id = " + std::to_string(SqliteStoreFile::kApplicationId);
        if (!problem && unmarked &&
            sqlite3_exec(connection.db(), mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            problem = std::string("it cannot be written: ") + sqlite3_errmsg(connection.db());
        if (!problem) connection.Keep();
    }
    // Token digests and the buyers' contact fields live here: the owner's eyes only. SQLite
    // gives its side files the same mode.
    if (!problem && ::fchmod(descriptor, S_IRUSR | S_IWUSR) != 0)
        problem = "its mode cannot be set: " + Errno();
    if (descriptor >= 0) ::close(descriptor);
    return problem;
}

}  // namespace

std::optional<std::string> SqliteStoreFile::Prepare(const std::filesystem::path& file,
                                                    const BuildTables& buildTables) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno != ENOENT) return "it cannot be looked at: " + Errno();
        if (auto problem = CreateStore(file, buildTables)) return problem;
    }
    return CheckExisting(file, buildTables);
}

}  // namespace server
