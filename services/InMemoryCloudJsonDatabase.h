#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ICloudJsonDatabase.h"

// The cloud JSON database held in memory, for tests: the work of each request is done at the
// next poll, its result handed back as the base class says. A test can look at and seed what
// is stored, and make the database fail the way a broken store would.
class InMemoryCloudJsonDatabase : public ICloudJsonDatabase {
public:
    // What is stored at "a/b", if anything.
    std::optional<std::string> Stored(const std::string& path) const;
    // The paths stored under "a/b" ("a/b/c", ...), in order.
    std::vector<std::string> PathsUnder(const std::string& path) const;
    // Seeds the store directly, unchecked (a test can plant damaged data this way).
    void Store(const std::string& path, std::string json) { values_[path] = std::move(json); }
    // Every request done from now on fails with `reason`, until Recover().
    void FailWith(std::string reason) { failure_ = std::move(reason); }
    // Only writes fail, reads still answer (a store that has run out of room).
    void FailWritesWith(std::string reason) { writeFailure_ = std::move(reason); }
    void Recover() {
        failure_.reset();
        writeFailure_.reset();
    }
    // Writes that changed the store.
    int writesStored() const { return writesStored_; }

protected:
    void BeginRead(std::shared_ptr<CloudRequest> request, std::string key) override;
    void BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                    std::optional<std::string> json) override;
    void CollectFinished() override;

private:
    struct Job {
        std::shared_ptr<CloudRequest> request;
        std::string key;
        std::optional<std::string> json;
    };

    void Run(const Job& job);

    std::map<std::string, std::string> values_;
    std::vector<Job> jobs_;
    std::optional<std::string> failure_;
    std::optional<std::string> writeFailure_;
    int writesStored_ = 0;
};
