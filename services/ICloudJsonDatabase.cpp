/*
 * Keeps reads and writes in one queue and publishes their outcomes from Poll in the order they
 * were made. Read and Write check their input before a Begin... override sees it, and a refusal
 * takes the same way through Finish as a real answer. Finish only records the outcome in the queue
 * entry; the caller's request stays pending until Poll copies it over. No lock is taken, so Finish
 * belongs on the thread that calls Poll.
 */
#include "services/ICloudJsonDatabase.h"

#include <utility>

#include "engine/LogQuote.h"

namespace {

std::string TooLong(size_t bytes) {
    return std::to_string(bytes) + " bytes long, over the " +
           std::to_string(ICloudJsonDatabase::kMaxValueBytes) + " bytes a value may hold";
}

}  // namespace

std::shared_ptr<CloudRequest> ICloudJsonDatabase::Make(CloudRequest::Kind kind,
                                                       const CloudPath& path) {
    auto request = std::make_shared<CloudRequest>(kind, path.ToString());
    // Queued before any check, so a refused request keeps its place in the order too.
    pending_.push_back(Pending{request, polls_, false, CloudRequest::Status::Pending, {}, {}});
    return request;
}

void ICloudJsonDatabase::Refuse(const CloudRequest& request, std::string reason) {
    Finish(request, CloudRequest::Status::Failed, std::move(reason));
}

std::shared_ptr<CloudRequest> ICloudJsonDatabase::Read(const CloudPath& path) {
    auto request = Make(CloudRequest::Kind::Read, path);
    if (!path.IsValid()) {
        Refuse(*request, "cannot read: " + path.error());
        return request;
    }
    BeginRead(request, path.ToString());
    return request;
}

std::shared_ptr<CloudRequest> ICloudJsonDatabase::Write(const CloudPath& path,
                                                        std::string_view json) {
    auto request = Make(CloudRequest::Kind::Write, path);
    if (!path.IsValid()) {
        Refuse(*request, "cannot write: " + path.error());
        return request;
    }
    if (json.size() > kMaxValueBytes) {
        Refuse(*request, "not written at \"" + path.ToString() + "\": the text is " +
                             TooLong(json.size()));
        return request;
    }
    // The same size limit and repeated-key rule as in CheckStored, so text accepted here is not
    // refused when it is read back unchanged.
    JsonParse parsed = ParseJson(json, kMaxValueBytes, JsonRepeatedKeys::Refused);
    if (!parsed.ok()) {
        Refuse(*request, "not written at \"" + path.ToString() + "\": the text is not JSON (" +
                             engine::LogQuote(parsed.error) + ")");
        return request;
    }
    std::optional<std::string> stored;
    // A JSON null reaches BeginWrite as no value; other text is passed on exactly as the caller
    // wrote it.
    if (!parsed.value->is_null()) stored = std::string(json);
    BeginWrite(request, path.ToString(), std::move(stored));
    return request;
}

// Damaged data is a failure of the store, never a record: a read hands out JSON only.
ICloudJsonDatabase::StoredValue ICloudJsonDatabase::CheckStored(const std::string& path,
                                                                std::string_view text) {
    if (text.size() > kMaxValueBytes)
        return {nullptr,
                "the value stored at \"" + path + "\" is refused: it is " + TooLong(text.size())};
    JsonParse parsed = ParseJson(text, kMaxValueBytes, JsonRepeatedKeys::Refused);
    if (!parsed.ok())
        return {nullptr, "the value stored at \"" + path + "\" is damaged, it is not JSON (" +
                             engine::LogQuote(parsed.error) + ")"};
    return {std::make_shared<const Json>(std::move(*parsed.value)), {}};
}

void ICloudJsonDatabase::Finish(const CloudRequest& request, CloudRequest::Status status,
                                std::string text, std::shared_ptr<const Json> value) {
    // A caller that already has the parsed value skips the check. Otherwise text that fails it
    // turns Found into Failed, with the reason as the text.
    if (status == CloudRequest::Status::Found && !value) {
        StoredValue checked = CheckStored(request.path(), text);
        value = std::move(checked.value);
        if (!value) {
            status = CloudRequest::Status::Failed;
            text = std::move(checked.refusal);
        }
    }
    for (Pending& entry : pending_) {
        // Entries are matched by the request's address. A second outcome, or one for a request
        // already published, changes nothing.
        if (entry.request.get() != &request || entry.finished) continue;
        entry.finished = true;
        entry.status = status;
        entry.text = std::move(text);
        entry.value = std::move(value);
        return;
    }
}

void ICloudJsonDatabase::Poll() {
    ++polls_;
    CollectFinished();
    // In order of making: a finished request waits behind an earlier one still at work.
    while (!pending_.empty()) {
        Pending& front = pending_.front();
        // A request made when polls_ is 5 is held back at 6, since 5 + 2 > 6, and can be published
        // at 7. Even an immediate refusal therefore shows at the second Poll after the call.
        if (!front.finished || front.madeAfterPoll + 2 > polls_) break;
        std::shared_ptr<CloudRequest> request = std::move(front.request);
        request->status_ = front.status;
        request->text_ = std::move(front.text);
        request->value_ = std::move(front.value);
        pending_.pop_front();
    }
}
