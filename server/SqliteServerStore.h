#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerStore.h"

namespace server {

class SqliteDatabase;

// The store in one SQLite file in write-ahead-log mode: one writer connection, and a pool of
// reader connections whose read transactions run beside the writer and each other on a
// snapshot of the last commit. SQLite writes one transaction at a time, so the write
// transactions that arrive while one commits are committed together: each request's work in a
// savepoint of its own (a failed one rolls back alone), one commit for all of them, and none is
// answered before that commit. The log is copied back into the file by a checkpointer thread of
// its own, so that no request waits for a checkpoint's writes and syncs.
class SqliteServerStore : public ServerStore {
public:
    // Opens the file, or makes it where none is (SqliteStoreFile), and its tables; throws
    // StoreError, naming the file and why it cannot be used.
    SqliteServerStore(const std::filesystem::path& file, int readers);

    // Why `file` cannot be the store, or none when it can (made now where none was).
    static std::optional<std::string> PrepareFile(const std::filesystem::path& file);
    ~SqliteServerStore() override;

    void InTransaction(const std::function<void(StoreTransaction&)>& work) override;
    void InReadTransaction(const std::function<void(StoreTransaction&)>& work) override;
    StorePoolUse PoolUse() const override;

private:
    class Session;
    struct QueuedWork {
        explicit QueuedWork(const std::function<void(StoreTransaction&)>* work) : work(work) {}
        const std::function<void(StoreTransaction&)>* work;
        std::exception_ptr error;
        bool done = false;
        // Woken only when this work is done, or when it is first in the queue and may lead the
        // next batch: a commit wakes the requests it answered, not every one waiting.
        std::condition_variable wake;
    };

    std::unique_ptr<Session> AcquireReader();
    void ReleaseReader(std::unique_ptr<Session> reader);
    static void Run(Session& session, const char* begin,
                    const std::function<void(StoreTransaction&)>& work);
    void CommitTogether(const std::vector<QueuedWork*>& batch);
    // Runs one request's work in its savepoint; false when the transaction as a whole is lost.
    bool RunInSavepoint(QueuedWork& queued);
    void Checkpoints(const std::filesystem::path& file);
    void LogGrew(int pages);

    std::unique_ptr<Session> writer_;
    mutable std::mutex queueMutex_;
    std::vector<QueuedWork*> queued_;
    bool committing_ = false;  // a thread is running a batch on the writer

    int readers_ = 0;
    mutable std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Session>> idleReaders_;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace server
