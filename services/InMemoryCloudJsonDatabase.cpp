/*
 * Queues each read and write as a job and runs the jobs against a sorted map when
 * CollectFinished() is called, in the order they were made. Nothing touches the map before that,
 * so a read queued after a write sees what it stored. Every job ends in one Finish() call,
 * whichever way it goes.
 */
#include "services/InMemoryCloudJsonDatabase.h"

#include <utility>

std::optional<std::string> InMemoryCloudJsonDatabase::Stored(const std::string& path) const {
    auto it = values_.find(path);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> InMemoryCloudJsonDatabase::PathsUnder(const std::string& path) const {
    // The slash keeps neighbours out: for "a/b" the prefix "a/b/" matches "a/b/c", but neither
    // "a/bc" nor "a/b" itself.
    const std::string prefix = path + "/";
    std::vector<std::string> paths;
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix);
         ++it)
        paths.push_back(it->first);
    return paths;
}

void InMemoryCloudJsonDatabase::BeginRead(std::shared_ptr<CloudRequest> request, std::string key) {
    jobs_.push_back({std::move(request), std::move(key), std::nullopt});
}

void InMemoryCloudJsonDatabase::BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                                           std::optional<std::string> json) {
    jobs_.push_back({std::move(request), std::move(key), std::move(json)});
}

void InMemoryCloudJsonDatabase::CollectFinished() {
    // Taken out first, so a job queued while these run waits for the next call.
    std::vector<Job> jobs = std::move(jobs_);
    jobs_.clear();
    for (const Job& job : jobs) Run(job);
}

void InMemoryCloudJsonDatabase::Run(const Job& job) {
    using Status = CloudRequest::Status;
    if (failure_) {
        Finish(*job.request, Status::Failed, *failure_);
        return;
    }
    // The kind has to decide before `json` does: a read carries no json, just like a write that
    // removes.
    if (job.request->kind() == CloudRequest::Kind::Read) {
        auto it = values_.find(job.key);
        if (it == values_.end()) {
            Finish(*job.request, Status::Absent, {});
        } else {
            Finish(*job.request, Status::Found, it->second);
        }
        return;
    }
    if (writeFailure_) {
        Finish(*job.request, Status::Failed, *writeFailure_);
        return;
    }
    if (job.json) {
        values_[job.key] = *job.json;
    } else {
        values_.erase(job.key);
    }
    ++writesStored_;
    Finish(*job.request, Status::Written, {});
}
