/*
 * Turns database reads and writes into HTTP calls on one serial queue, and their replies into
 * request outcomes. BeginRead and BeginWrite both go through Queue, which ties the request to its
 * call. CollectFinished moves the queue on, and a finished call comes back through Answer, which
 * settles the request by Finish.
 */
#include "services/HttpCloudJsonDatabase.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "services/HttpRequest.h"

HttpCloudJsonDatabase::HttpCloudJsonDatabase(std::string baseUrl, IdTokenSource idToken,
                                             std::shared_ptr<HttpTransport> transport)
    : calls_(std::move(baseUrl), std::move(idToken), std::move(transport)) {}

// Both callbacks hold the shared request, so it outlives the Begin call that handed it over.
void HttpCloudJsonDatabase::Queue(std::shared_ptr<CloudRequest> request,
                                  HttpRequest::Method method, const std::string& key,
                                  std::string body) {
    // Keys hold only letters, digits, '-', '_' and '.', so the path needs no escaping.
    calls_.Add(
        method, "/v1/cloud/" + key, std::move(body),
        [this, request](const HttpRequest& http) { Answer(*request, http); },
        [this, request] {
            Finish(*request, CloudRequest::Status::Failed,
                   "nobody is signed in to the cloud database");
        });
}

void HttpCloudJsonDatabase::BeginRead(std::shared_ptr<CloudRequest> request, std::string key) {
    Queue(std::move(request), HttpRequest::Method::Get, key, "");
}

void HttpCloudJsonDatabase::BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                                       std::optional<std::string> json) {
    // With no value given, the body is the JSON text null rather than an empty body.
    Queue(std::move(request), HttpRequest::Method::Post, key, json.value_or("null"));
}

void HttpCloudJsonDatabase::CollectFinished() { calls_.Poll(); }

void HttpCloudJsonDatabase::Answer(CloudRequest& request, const HttpRequest& http) {
    if (http.failed()) {
        Finish(request, CloudRequest::Status::Failed,
               "the cloud database could not be reached: " + http.error());
        return;
    }
    // Exceptions are off, so malformed text yields a discarded value; is_object() is false for it
    // and the unreadable branch below takes it.
    const auto reply = nlohmann::json::parse(http.responseBody(), nullptr, false);
    // The order matters: operator[] on a const object must not be given a key that is missing, so
    // contains() has to come first.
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
    // A write is settled by code 0 alone; `found` and `json` matter to reads.
    if (request.kind() == CloudRequest::Kind::Write) {
        Finish(request, CloudRequest::Status::Written, "");
        return;
    }
    const auto found = reply.find("found");
    const auto json = reply.find("json");
    // Absent needs an explicit false. {"code":0,"found":false} gives Absent,
    // {"code":0,"json":"[1]"} gives Found with the text [1], and a bare {"code":0} fails, so an
    // incomplete reply is not taken for an empty record.
    if (found != reply.end() && found->is_boolean() && !found->get<bool>()) {
        Finish(request, CloudRequest::Status::Absent, "");
    } else if (json != reply.end() && json->is_string()) {
        Finish(request, CloudRequest::Status::Found, json->get<std::string>());
    } else {
        Finish(request, CloudRequest::Status::Failed, "the cloud database's reply could not be read");
    }
}
