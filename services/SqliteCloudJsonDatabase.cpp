#include "services/SqliteCloudJsonDatabase.h"

#include <sqlite3.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <system_error>
#include <utility>

#include "engine/LogQuote.h"
#include "engine/Settings.h"

namespace {

// Run only on a fresh file, so the table cannot exist yet.
constexpr const char* kCreateTable =
    "CREATE TABLE cloud_json (path TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL)";
constexpr const char* kFindTable =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'cloud_json'";
constexpr const char* kSelect = "SELECT json FROM cloud_json WHERE path = ?1";
// The path is the primary key, so writing to a path that has a row replaces that row.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO cloud_json (path, json) VALUES (?1, ?2)";
constexpr const char* kRemove = "DELETE FROM cloud_json WHERE path = ?1";
// A store locked by another process is waited for on the worker, never on the frame.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kLeftAsItIs = "; it is left as it is (move it away to start a new store)";

std::string Quoted(const std::filesystem::path& path) {
    return engine::LogQuote(path.string());
}

// SQLite's message may name things from inside a foreign file, so it is quoted too.
std::string SqliteSays(sqlite3* db) {
    return engine::LogQuote(db ? sqlite3_errmsg(db) : "out of memory");
}

// An empty store in a file of its own, closed again.
std::optional<std::string> BuildEmptyStore(const std::string& file) {
    sqlite3* fresh = nullptr;
    std::optional<std::string> problem;
    // Without the create flag the file must exist already. mkstemp has made it, and SQLite takes a
    // file of zero bytes as an empty database.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &fresh, flags, nullptr) != SQLITE_OK ||
        sqlite3_exec(fresh, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        problem = "cannot make a new store: " + SqliteSays(fresh);
    // A failed open can still leave a handle that must be closed, and closing null does nothing.
    // The message above is taken first because it belongs to the handle.
    sqlite3_close(fresh);
    return problem;
}

// Makes the store where no file is. It is built under a unique temporary name and linked into
// place, so a crash never leaves a half-made store, and a store made meanwhile by another
// process (the link finds a file) is kept and used.
std::optional<std::string> CreateStore(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create the folder " + Quoted(file.parent_path()) + ": " + ec.message();
    // Placed beside the target because a hard link cannot cross file systems. mkstemp replaces the
    // six X in the string itself.
    std::string temporary = file.string() + ".new-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return "cannot make a new store beside it: " + std::string(strerror(errno));
    // Only the reserved name is needed; SQLite opens the file by itself.
    close(descriptor);
    std::optional<std::string> problem = BuildEmptyStore(temporary);
    // link() refuses to replace an existing file, unlike rename(). EEXIST therefore means that
    // another store got there first, and counts as success.
    if (!problem && link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST)
        problem = "cannot put the new store in place: " + std::string(strerror(errno));
    // Removes just the temporary name. After a successful link the data lives on under the final
    // name, and after a failure nothing is left behind.
    std::filesystem::remove(temporary, ec);
    return problem;
}

// Why the file that is there cannot be a store before SQLite looks at it, if it cannot.
std::optional<std::string> CheckExistingFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A link is not followed: what it points at may be any file of the player's.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    if (ec) return ec.message();
    if (status.type() == std::filesystem::file_type::symlink)
        return std::string("it is a symbolic link") + kLeftAsItIs;
    if (status.type() != std::filesystem::file_type::regular)
        return std::string("it is not a regular file") + kLeftAsItIs;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return ec.message();
    if (size == 0) return std::string("the file is empty (0 bytes), it holds no store") + kLeftAsItIs;
    return std::nullopt;
}

}  // namespace

// The open file and its prepared statements.
class SqliteCloudJsonDatabase::Connection {
public:
    ~Connection() {
        // Statements go before the connection, because sqlite3_close() refuses while one is still
        // open. Finalizing null does nothing, so this also cleans up after an Open() that stopped
        // halfway.
        for (sqlite3_stmt* statement : {select, upsert, remove}) sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // Nothing on success, otherwise why the file cannot be used.
    std::optional<std::string> Open(const std::filesystem::path& file) {
        std::error_code ec;
        const bool noFile = std::filesystem::symlink_status(file, ec).type() ==
                            std::filesystem::file_type::not_found;
        if (auto problem = noFile ? CreateStore(file) : CheckExistingFile(file)) return problem;
        // NOFOLLOW: a link put in place since the check is refused too.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) return Error();
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (auto problem = CheckTable()) return problem;
        if (!Prepare(kSelect, select) || !Prepare(kUpsert, upsert) || !Prepare(kRemove, remove))
            return "its cloud_json table is not that of a store: " + Error() + kLeftAsItIs;
        return std::nullopt;
    }

    std::string Error() const { return SqliteSays(db); }

    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

private:
    bool Prepare(const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    }

    // A file that is not SQLite fails here, on its first read.
    std::optional<std::string> CheckTable() {
        sqlite3_stmt* find = nullptr;
        if (!Prepare(kFindTable, find)) return Error() + kLeftAsItIs;
        const int step = sqlite3_step(find);
        sqlite3_finalize(find);
        // A row means the table exists and SQLITE_DONE means the query ran but found none. Any
        // other code, such as a lock that outlasted the timeout, is reported without the advice to
        // move the file, since the file may be a good store.
        if (step == SQLITE_ROW) return std::nullopt;
        if (step == SQLITE_DONE)
            return std::string("it is an SQLite file without the cloud_json table, not a store") +
                   kLeftAsItIs;
        return Error();
    }
};

namespace {

// Leaves a statement ready for its next use whatever happened in this one.
struct StatementReset {
    sqlite3_stmt* statement;
    // Resetting ends the statement's hold on the database and invalidates column pointers, so
    // results must be copied before this runs. Clearing the bindings keeps one request's key and
    // text out of the next.
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// The length is passed explicitly, so a zero byte does not cut the text short. SQLITE_TRANSIENT
// makes SQLite take its own copy.
bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

std::filesystem::path SqliteCloudJsonDatabase::DefaultFile() {
    return engine::Settings::DefaultFolder() / "cloud.sqlite";
}

// The thread starts inside the initializer list and uses the other members at once, so worker_
// must stay the last member declared in the class.
SqliteCloudJsonDatabase::SqliteCloudJsonDatabase(std::filesystem::path file)
    : file_(std::move(file)), worker_([this] { WorkerLoop(); }) {}

SqliteCloudJsonDatabase::~SqliteCloudJsonDatabase() {
    {
        // The flag is set under the mutex so that the worker cannot miss the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SqliteCloudJsonDatabase::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job has left it while it still runs, and busy_ covers
    // that time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SqliteCloudJsonDatabase::BeginRead(std::shared_ptr<CloudRequest> request, std::string key) {
    Enqueue({request.get(), true, std::move(key), std::nullopt});
}

// A json without a value asks for the path to be removed; Execute() then picks the delete
// statement.
void SqliteCloudJsonDatabase::BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                                         std::optional<std::string> json) {
    Enqueue({request.get(), false, std::move(key), std::move(json)});
}

void SqliteCloudJsonDatabase::Enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SqliteCloudJsonDatabase::CollectFinished() {
    std::vector<Result> results;
    {
        std::lock_guard lock(mutex_);
        // Takes the whole batch under the lock and finishes it outside, so the worker is not held
        // up and a new request made meanwhile can lock the mutex.
        results.swap(results_);
    }
    for (Result& result : results)
        Finish(*result.request, result.status, std::move(result.text), std::move(result.value));
}

void SqliteCloudJsonDatabase::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Waking for stopping_ alone does not end the loop: jobs still queued are done first, and
        // only an empty queue leads to the break.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, with every request done
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The disk work runs unlocked, so new requests can be queued during a slow read or a wait
        // for a locked file.
        lock.unlock();
        Result result = Execute(job);
        // Opened again with the next request: the trouble may have been passing.
        if (result.status == CloudRequest::Status::Failed) connection_.reset();
        lock.lock();
        // The result is stored and busy_ cleared under the same lock, so when WaitUntilIdle()
        // returns, every result is ready to be collected.
        results_.push_back(std::move(result));
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    // Closes the file on the thread that used it, before the destructor's join returns.
    connection_.reset();
}

SqliteCloudJsonDatabase::Result SqliteCloudJsonDatabase::Fail(const Job& job, std::string reason) {
    return {job.request, CloudRequest::Status::Failed, std::move(reason), nullptr};
}

SqliteCloudJsonDatabase::Result SqliteCloudJsonDatabase::Execute(const Job& job) {
    using Status = CloudRequest::Status;
    const std::string where = "\"" + job.key + "\" in the cloud store " + Quoted(file_);
    if (!connection_) {
        // Becomes connection_ only after Open() succeeds. A failed one is destroyed on return, so
        // the next request starts over from nothing.
        auto opened = std::make_unique<Connection>();
        if (auto problem = opened->Open(file_))
            return Fail(job, "cannot open the cloud store " + Quoted(file_) + ": " + *problem);
        connection_ = std::move(opened);
    }
    Connection& c = *connection_;
    const bool reading = job.reading;
    // A read selects, a write with json replaces the row, and a write without json deletes it.
    sqlite3_stmt* statement = reading ? c.select : job.json ? c.upsert : c.remove;
    // Declared before the first bind, so every return below resets the statement, after the error
    // text or the stored value has been copied.
    StatementReset reset{statement};
    // The second parameter exists only in the upsert, and only a job with json binds it.
    if (!BindText(statement, 1, job.key) || (job.json && !BindText(statement, 2, *job.json)))
        return Fail(job, "cannot prepare the request for " + where + ": " + c.Error());
    const int step = sqlite3_step(statement);
    if (reading && step == SQLITE_ROW) {
        // The type must be tested before sqlite3_column_text(), which would convert a number or a
        // blob to text.
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT)
            return Fail(job, "the value stored at " + where + " is damaged: it is not text");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Asked for after the text, so that it counts the bytes of that same UTF-8 form.
        const int bytes = sqlite3_column_bytes(statement, 0);
        // This view points into SQLite's memory and lasts only until the reset, so the result gets
        // a copy.
        const std::string_view stored(text, static_cast<size_t>(bytes));
        StoredValue checked = CheckStored(job.key, stored);
        if (!checked.value) return Fail(job, std::move(checked.refusal));
        return {job.request, Status::Found, std::string(stored), std::move(checked.value)};
    }
    // For a read, ending without a row means the path is absent. For a write it means success,
    // also when a delete found no row to remove.
    if (step == SQLITE_DONE)
        return {job.request, reading ? Status::Absent : Status::Written, {}, nullptr};
    return Fail(job,
                std::string(reading ? "reading " : "writing ") + where + " failed: " + c.Error());
}
