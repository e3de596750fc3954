/*
 * Sends reads and writes to the server strictly one at a time, in the order they were queued.
 * BeginRead() and BeginWrite() only append to calls_; CollectFinished() sends the front call,
 * waits for its reply over later polls, has Answer() finish the request and moves on. A read
 * queued after a write is therefore sent once that write has been answered.
 */
#include "services/HttpCloudJsonDatabase.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "services/HttpCurlTransport.h"
#include "services/HttpTransport.h"

HttpCloudJsonDatabase::HttpCloudJsonDatabase(std::string baseUrl, IdTokenSource idToken,
                                             std::shared_ptr<HttpTransport> transport)
    : baseUrl_(std::move(baseUrl)), idToken_(std::move(idToken)),
      transport_(transport ? std::move(transport) : std::make_shared<HttpCurlTransport>()) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

HttpCloudJsonDatabase::~HttpCloudJsonDatabase() = default;

// Returns false when the call could not be sent; its request is then already finished as Failed,
// and the caller must drop it from the queue.
bool HttpCloudJsonDatabase::SendFront() {
    Call& call = calls_.front();
    // Asked for at sending, not at queueing, so a call that waited long still goes out with the
    // current token.
    const std::string idToken = idToken_ ? idToken_() : "";
    if (idToken.empty()) {
        Finish(*call.request, CloudRequest::Status::Failed,
               "nobody is signed in to the cloud database");
        return false;
    }
    // Keys hold only letters, digits, '-', '_' and '.', so the path needs no escaping.
    call.http = transport_->Send(
        call.write ? HttpRequest::Method::Post : HttpRequest::Method::Get,
        baseUrl_ + "/v1/cloud/" + call.key,
        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + idToken}}, call.body);
    return true;
}

void HttpCloudJsonDatabase::BeginRead(std::shared_ptr<CloudRequest> request, std::string key) {
    calls_.push_back({std::move(request), std::move(key), false, "", nullptr});
}

void HttpCloudJsonDatabase::BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                                       std::optional<std::string> json) {
    // A write without a value sends the JSON text null as its body.
    calls_.push_back({std::move(request), std::move(key), true, json.value_or("null"), nullptr});
}

void HttpCloudJsonDatabase::CollectFinished() {
    transport_->Poll();
    while (!calls_.empty()) {
        Call& front = calls_.front();
        if (!front.http) {
            // A call just sent has to wait for a later poll. One that could not be sent is
            // dropped, and the loop tries the next.
            if (SendFront()) break;
            calls_.pop_front();
            continue;
        }
        // An unfinished front call holds back all those behind it, which keeps the order.
        if (!front.http->IsDone()) break;
        Answer(front);
        calls_.pop_front();
    }
}

void HttpCloudJsonDatabase::Answer(const Call& call) {
    CloudRequest& request = *call.request;
    if (call.http->failed()) {
        Finish(request, CloudRequest::Status::Failed,
               "the cloud database could not be reached: " + call.http->error());
        return;
    }
    const auto reply = nlohmann::json::parse(call.http->responseBody(), nullptr, false);
    // Parsing without exceptions gives a discarded value for broken text, which is not an object
    // and so ends here.
    if (!reply.is_object() || !reply.contains("code") || !reply["code"].is_number_integer()) {
        Finish(request, CloudRequest::Status::Failed, "the cloud database's reply could not be read");
        return;
    }
    if (reply["code"].get<int>() != 0) {
        const auto message = reply.find("message");
        Finish(request, CloudRequest::Status::Failed,
               "the cloud database refused: " +
                   (message != reply.end() && message->is_string() ? message->get<std::string>()
                                                                   : std::string("no reason")));
        return;
    }
    if (request.kind() == CloudRequest::Kind::Write) {
        Finish(request, CloudRequest::Status::Written, "");
        return;
    }
    const auto found = reply.find("found");
    const auto json = reply.find("json");
    // Absent needs an explicit false. A reply with neither that nor a "json" text is Failed, so
    // damage is not taken for an empty place.
    if (found != reply.end() && found->is_boolean() && !found->get<bool>()) {
        Finish(request, CloudRequest::Status::Absent, "");
    } else if (json != reply.end() && json->is_string()) {
        Finish(request, CloudRequest::Status::Found, json->get<std::string>());
    } else {
        Finish(request, CloudRequest::Status::Failed, "the cloud database's reply could not be read");
    }
}
