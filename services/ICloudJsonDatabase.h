#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/CloudPath.h"
#include "services/CloudRequest.h"
#include "services/Json.h"

// The hosted realtime JSON database: raw JSON text read from and written at a path.
//
// Requests never block a frame and never complete inside the call that makes them. Poll() hands
// finished requests their results on the calling (main) thread; the game polls once per frame.
// A request is handed back at the earliest on the second Poll() after it was made, so with one
// poll per frame it always completes on a later frame than the one that made it, wherever in
// the frame the poll runs. Results come back in the order the requests were made, and a read
// made after a write sees that write.
//
// This base checks every request before an implementation sees it: a path with a bad key fails
// (see CloudPath), and so does a write of text that is not JSON or longer than kMaxValueBytes
// (nothing is written then). Writing JSON null removes what is stored, so a read never finds a
// stored null. A stored value that is not JSON (damaged data) or too long is read as a failure;
// so is one that repeats a member name within an object, since whichever of the two values were
// taken, the other would be lost with the next write.
class ICloudJsonDatabase {
public:
    // Far above any record (a few hundred bytes), far below what would strain the memory.
    static constexpr size_t kMaxValueBytes = 1024 * 1024;

    ICloudJsonDatabase() = default;
    ICloudJsonDatabase(const ICloudJsonDatabase&) = delete;
    ICloudJsonDatabase& operator=(const ICloudJsonDatabase&) = delete;
    virtual ~ICloudJsonDatabase() = default;

    std::shared_ptr<CloudRequest> Read(const CloudPath& path);
    // Replaces whatever is stored at the path.
    std::shared_ptr<CloudRequest> Write(const CloudPath& path, std::string_view json);
    void Poll();

    // Requests made and not yet handed back.
    size_t PendingCount() const { return pending_.size(); }

protected:
    // Start the work of a checked request. The implementation reports the result with Finish(),
    // on the main thread: at once, or from CollectFinished().
    virtual void BeginRead(std::shared_ptr<CloudRequest> request, std::string key) = 0;
    // `json` is well-formed JSON; none means remove what is stored.
    virtual void BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                            std::optional<std::string> json) = 0;
    // Called by Poll() first: report the requests that finished since the last poll.
    virtual void CollectFinished() = 0;

    // A stored text as a read hands it out: parsed, or the reason it is refused. Pure, so a
    // worker thread can do it.
    struct StoredValue {
        std::shared_ptr<const Json> value;
        std::string refusal;  // when value is null
    };
    static StoredValue CheckStored(const std::string& path, std::string_view text);

    // A Found result without `value` is checked here, on the main thread.
    void Finish(const CloudRequest& request, CloudRequest::Status status, std::string text,
                std::shared_ptr<const Json> value = nullptr);

private:
    struct Pending {
        std::shared_ptr<CloudRequest> request;
        uint64_t madeAfterPoll;
        bool finished = false;
        CloudRequest::Status status = CloudRequest::Status::Pending;
        std::string text;
        std::shared_ptr<const Json> value;
    };

    std::shared_ptr<CloudRequest> Make(CloudRequest::Kind kind, const CloudPath& path);
    void Refuse(const CloudRequest& request, std::string reason);

    std::deque<Pending> pending_;
    uint64_t polls_ = 0;
};
