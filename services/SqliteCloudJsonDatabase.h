#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/ICloudJsonDatabase.h"

// The cloud JSON database kept on this machine: one SQLite file with one table (path, json).
// A worker thread owns the file and does every request in order, so the frame never waits on
// the disk; Poll() hands the results to the main thread. Statements are prepared once, with the
// path and the text bound as values, never pasted into SQL.
//
// The file is opened on the worker with the first request, and opened again after a failure, so
// a store that was unreadable for a while is used again once it is readable. A new store is
// made only where no file is: it is built under a temporary name and linked into place, so the
// file is never seen half made. Any file that is there and is no store (empty, not SQLite, an
// SQLite file without the table or with another table of that name) fails every request with
// the reason and is never replaced or rewritten. Found values are parsed on the worker.
class SqliteCloudJsonDatabase : public ICloudJsonDatabase {
public:
    // <data folder>/gin-rummy/cloud.sqlite, beside the settings store.
    static std::filesystem::path DefaultFile();

    explicit SqliteCloudJsonDatabase(std::filesystem::path file);
    // Finishes the requests already made (a save is not dropped at shutdown), then stops.
    ~SqliteCloudJsonDatabase() override;

    const std::filesystem::path& file() const { return file_; }
    // Blocks until the worker has done every request made so far (shutdown and tests); the
    // results still arrive through Poll().
    void WaitUntilIdle();

protected:
    void BeginRead(std::shared_ptr<CloudRequest> request, std::string key) override;
    void BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                    std::optional<std::string> json) override;
    void CollectFinished() override;

private:
    class Connection;
    struct Job {
        const CloudRequest* request;  // kept alive by the base until its result is handed back
        bool reading;
        std::string key;
        std::optional<std::string> json;
    };
    struct Result {
        const CloudRequest* request;
        CloudRequest::Status status;
        std::string text;
        std::shared_ptr<const Json> value;
    };

    void Enqueue(Job job);
    void WorkerLoop();
    // Worker thread only.
    Result Execute(const Job& job);
    static Result Fail(const Job& job, std::string reason);

    std::filesystem::path file_;
    std::unique_ptr<Connection> connection_;  // worker thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
