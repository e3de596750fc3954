#include "services/ICloudJsonDatabase.h"

#include <utility>

#include "services/JsonReader.h"

std::shared_ptr<CloudRequest> ICloudJsonDatabase::Make(CloudRequest::Kind kind,
                                                       const CloudPath& path) {
    auto request = std::make_shared<CloudRequest>(kind, path.ToString());
    pending_.push_back(Pending{request, polls_, false, CloudRequest::Status::Pending, {}});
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
    JsonParseResult parsed = JsonReader::Parse(json);
    if (!parsed.ok()) {
        Refuse(*request, "not written at \"" + path.ToString() + "\": the text is not JSON (" +
                             parsed.error.Message() + ")");
        return request;
    }
    std::optional<std::string> stored;
    if (!parsed.value->IsNull()) stored = std::string(json);
    BeginWrite(request, path.ToString(), std::move(stored));
    return request;
}

void ICloudJsonDatabase::Finish(const CloudRequest& request, CloudRequest::Status status,
                                std::string text) {
    // Damaged data is a failure of the store, never a record: a read hands out JSON only.
    if (status == CloudRequest::Status::Found) {
        JsonParseResult parsed = JsonReader::Parse(text);
        if (!parsed.ok()) {
            status = CloudRequest::Status::Failed;
            text = "the value stored at \"" + request.path() + "\" is damaged, it is not JSON (" +
                   parsed.error.Message() + ")";
        }
    }
    for (Pending& entry : pending_) {
        if (entry.request.get() != &request || entry.finished) continue;
        entry.finished = true;
        entry.status = status;
        entry.text = std::move(text);
        return;
    }
}

void ICloudJsonDatabase::Poll() {
    ++polls_;
    CollectFinished();
    // In order of making: a finished request waits behind an earlier one still at work.
    while (!pending_.empty()) {
        Pending& front = pending_.front();
        if (!front.finished || front.madeAfterPoll + 2 > polls_) break;
        std::shared_ptr<CloudRequest> request = std::move(front.request);
        request->status_ = front.status;
        request->text_ = std::move(front.text);
        pending_.pop_front();
    }
}
