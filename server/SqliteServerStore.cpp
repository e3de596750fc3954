#include "server/SqliteServerStore.h"

#include <sqlite3.h>

#include <chrono>

#include "server/SqliteAuthTables.h"
#include "server/SqliteCloudRecordTable.h"
#include "server/SqliteDatabase.h"
#include "server/SqliteLedgerTable.h"
#include "server/SqliteOrderTable.h"
#include "server/SqliteStoreFile.h"
#include "server/SqliteTokenTable.h"
#include "server/StoreError.h"

namespace server {

namespace {

// Pages in the log after which the checkpointer is woken (SQLite's own default for its
// automatic checkpoints), and how often it looks anyway.
constexpr int kCheckpointPages = 1000;
constexpr auto kCheckpointPeriod = std::chrono::milliseconds(500);

}  // namespace

// One connection with its prepared tables.
class SqliteServerStore::Session : public StoreTransaction {
public:
    explicit Session(const std::filesystem::path& file)
        : db(file), tokens(db), orders(db), auth(db), cloud(db), ledger(db) {}
    TokenTable& Tokens() override { return tokens; }
    OrderTable& Orders() override { return orders; }
    AuthTables& Auth() override { return auth; }
    CloudRecordTable& CloudRecords() override { return cloud; }
    LedgerTable& Ledger() override { return ledger; }

    SqliteDatabase db;
    SqliteTokenTable tokens;
    SqliteOrderTable orders;
    SqliteAuthTables auth;
    SqliteCloudRecordTable cloud;
    SqliteLedgerTable ledger;
};

std::optional<std::string> SqliteServerStore::PrepareFile(const std::filesystem::path& file) {
    return SqliteStoreFile::Prepare(file, [](const std::filesystem::path& aside) {
        {
            SqliteDatabase setup(aside);
            setup.Execute("PRAGMA journal_mode = WAL");
        }
        const Session tables(aside);
    });
}

SqliteServerStore::SqliteServerStore(const std::filesystem::path& file, int readers) {
    if (const std::optional<std::string> problem = PrepareFile(file))
        throw StoreError("the store " + file.string() + " cannot be used: " + *problem);
    {
        // The log mode is kept in the file; set before the tables are made on the first open.
        SqliteDatabase setup(file);
        setup.Execute("PRAGMA journal_mode = WAL");
    }
    writer_ = std::make_unique<Session>(file);
    // NORMAL syncs at checkpoints, not at each commit: every commit survives a crash or kill of
    // the process, a power cut may lose the last ones. FULL (a sync per commit) made the
    // deposit round ten times slower, and this is a test gateway where no money moves.
    writer_->db.Execute("PRAGMA synchronous = NORMAL");
    writer_->db.Execute("PRAGMA wal_autocheckpoint = 0");
    sqlite3_wal_hook(
        writer_->db.Handle(),
        [](void* store, sqlite3*, const char*, int pages) {
            static_cast<SqliteServerStore*>(store)->LogGrew(pages);
            return SQLITE_OK;
        },
        this);
    readers_ = readers;
    for (int i = 0; i < readers; ++i) {
        auto reader = std::make_unique<Session>(file);
        // A statement that would write fails on a reader instead of taking the write lock.
        reader->db.Execute("PRAGMA query_only = ON");
        idleReaders_.push_back(std::move(reader));
    }
    checkpointer_ = std::thread([this, file] { Checkpoints(file); });
}

SqliteServerStore::~SqliteServerStore() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWanted_.notify_one();
    checkpointer_.join();
}

void SqliteServerStore::LogGrew(int pages) {
    if (pages < kCheckpointPages) return;
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointDue_ = true;
    }
    checkpointWanted_.notify_one();
}

// Copies committed pages from the log into the file while requests go on (PASSIVE never waits
// for a reader or the writer); the log starts over once all of it is copied.
void SqliteServerStore::Checkpoints(const std::filesystem::path& file) {
    std::unique_ptr<SqliteDatabase> db;
    try {
        db = std::make_unique<SqliteDatabase>(file);
    } catch (const StoreError&) {
        return;  // the writer checkpoints when its last connection closes
    }
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        checkpointWanted_.wait_for(lock, kCheckpointPeriod,
                                   [this] { return stopping_ || checkpointDue_; });
        checkpointDue_ = false;
        lock.unlock();
        sqlite3_wal_checkpoint_v2(db->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
        lock.lock();
    }
}

void SqliteServerStore::Run(Session& session, const char* begin,
                            const std::function<void(StoreTransaction&)>& work) {
    session.db.Execute(begin);
    try {
        work(session);
        session.db.Execute("COMMIT");
    } catch (...) {
        try {
            session.db.Execute("ROLLBACK");
        } catch (...) {
            // Nothing to roll back when SQLite has already done it for a failed COMMIT.
        }
        throw;
    }
}

// The first thread to find no batch running takes every work queued so far, its own among
// them, and runs them as one transaction; the others wait until their work is done. When the
// batch is committed its requests are woken, and so is the first of those queued meanwhile,
// which leads the next batch with all the work queued by the time it runs.
void SqliteServerStore::InTransaction(const std::function<void(StoreTransaction&)>& work) {
    QueuedWork mine(&work);
    std::unique_lock lock(queueMutex_);
    queued_.push_back(&mine);
    while (committing_ && !mine.done) mine.wake.wait(lock);
    if (!mine.done) {
        committing_ = true;
        std::vector<QueuedWork*> batch;
        batch.swap(queued_);
        lock.unlock();
        CommitTogether(batch);
        lock.lock();
        committing_ = false;
        // Under the lock: a waiter returns, and its QueuedWork goes, once it sees itself done.
        for (QueuedWork* queued : batch) {
            queued->done = true;
            if (queued != &mine) queued->wake.notify_one();
        }
        if (!queued_.empty()) queued_.front()->wake.notify_one();
    }
    if (mine.error) std::rethrow_exception(mine.error);
}

void SqliteServerStore::CommitTogether(const std::vector<QueuedWork*>& batch) {
    const auto failAll = [&batch](std::exception_ptr error) {
        for (QueuedWork* queued : batch)
            if (!queued->error) queued->error = error;
    };
    SqliteDatabase& db = writer_->db;
    try {
        // IMMEDIATE: a request that reads and then writes never finds its read outdated.
        db.Execute("BEGIN IMMEDIATE");
    } catch (...) {
        return failAll(std::current_exception());
    }
    for (QueuedWork* queued : batch) {
        if (RunInSavepoint(*queued)) continue;
        // SQLite gave up the whole transaction (a full disk, an I/O error): nothing of the
        // batch is stored, and every request of it is told so.
        try {
            db.Execute("ROLLBACK");
        } catch (...) {
        }
        return failAll(std::make_exception_ptr(
            StoreError("the store gave up a transaction: " + db.LastError())));
    }
    try {
        db.Execute("COMMIT");
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            db.Execute("ROLLBACK");
        } catch (...) {
            // Nothing to roll back when SQLite has already done it for a failed COMMIT.
        }
        failAll(error);
    }
}

bool SqliteServerStore::RunInSavepoint(QueuedWork& queued) {
    SqliteDatabase& db = writer_->db;
    try {
        db.Execute("SAVEPOINT request");
        (*queued.work)(*writer_);
        db.Execute("RELEASE request");
        return true;
    } catch (...) {
        queued.error = std::current_exception();
    }
    if (sqlite3_get_autocommit(db.Handle())) return false;
    try {
        db.Execute("ROLLBACK TO request");
        db.Execute("RELEASE request");
        return true;
    } catch (...) {
        return false;
    }
}

void SqliteServerStore::InReadTransaction(const std::function<void(StoreTransaction&)>& work) {
    auto reader = AcquireReader();
    try {
        // DEFERRED: the snapshot is taken at the first read and holds for the transaction.
        Run(*reader, "BEGIN", work);
    } catch (...) {
        ReleaseReader(std::move(reader));
        throw;
    }
    ReleaseReader(std::move(reader));
}

StorePoolUse SqliteServerStore::PoolUse() const {
    StorePoolUse use{readers_ + 1, 0};
    {
        std::lock_guard lock(readersMutex_);
        use.inUse = readers_ - static_cast<int>(idleReaders_.size());
    }
    std::lock_guard lock(queueMutex_);
    if (committing_) ++use.inUse;
    return use;
}

std::unique_ptr<SqliteServerStore::Session> SqliteServerStore::AcquireReader() {
    std::unique_lock lock(readersMutex_);
    readerFree_.wait(lock, [this] { return !idleReaders_.empty(); });
    auto reader = std::move(idleReaders_.back());
    idleReaders_.pop_back();
    return reader;
}

void SqliteServerStore::ReleaseReader(std::unique_ptr<Session> reader) {
    {
        std::lock_guard lock(readersMutex_);
        idleReaders_.push_back(std::move(reader));
    }
    readerFree_.notify_one();
}

}  // namespace server
