#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

class ICloudJsonDatabase;

// One read or write of the cloud JSON database. It is handed out pending and completes on a
// later frame, when the database's Poll() hands it its result; step routines simply
//   auto request = database.Read(path);
//   co_await *request;
// A failed read (unreadable store, damaged data, bad path) is Failed, never Absent: only Absent
// means that nothing is stored at the path. A found value comes both as its stored text and
// already parsed (on the store's worker thread where it has one), so nobody parses it again.
class CloudRequest {
public:
    enum class Kind { Read, Write };
    enum class Status {
        Pending,
        Found,    // read: json() holds the stored text
        Absent,   // read: nothing is stored at the path
        Written,  // write: stored
        Failed,   // error() says why
    };

    CloudRequest(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) {}

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Pending; }
    bool failed() const { return status_ == Status::Failed; }
    const std::string& json() const { return status_ == Status::Found ? text_ : empty_; }
    // The stored value, parsed; nullptr unless Found.
    const nlohmann::ordered_json* value() const {
        return status_ == Status::Found ? value_.get() : nullptr;
    }
    const std::string& error() const { return status_ == Status::Failed ? text_ : empty_; }

private:
    friend class ICloudJsonDatabase;

    Kind kind_;
    std::string path_;
    Status status_ = Status::Pending;
    std::string text_;  // the JSON when found, the reason when failed
    std::shared_ptr<const nlohmann::ordered_json> value_;
    static inline const std::string empty_;
};
