/*
 * Runs a queue in which only the front call can be in flight. Add just stores a call; Poll moves
 * the transport on, then sends the front call or answers it and goes on to the next. Nothing
 * advances unless Poll keeps being called.
 */
#include "services/SerialHttpCalls.h"

#include <utility>

#include "services/HttpCurlTransport.h"
#include "services/HttpTransport.h"

SerialHttpCalls::SerialHttpCalls(std::string baseUrl, IdTokenSource idToken,
                                 std::shared_ptr<HttpTransport> transport)
    : baseUrl_(std::move(baseUrl)), idToken_(std::move(idToken)),
      transport_(transport ? std::move(transport) : std::make_shared<HttpCurlTransport>()) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

SerialHttpCalls::~SerialHttpCalls() = default;

void SerialHttpCalls::Add(HttpRequest::Method method, std::string path, std::string body,
                          Done done, Unsent unsent) {
    calls_.push_back({method, std::move(path), std::move(body), std::move(done),
                      std::move(unsent), nullptr});
}

bool SerialHttpCalls::SendFront() {
    Call& call = calls_.front();
    // Asked for at sending, not in Add, so a call that waited carries the token current now.
    const std::string idToken = idToken_ ? idToken_() : "";
    if (idToken.empty()) return false;
    call.http = transport_->Send(
        call.method, baseUrl_ + call.path,
        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + idToken}}, call.body);
    return true;
}

void SerialHttpCalls::Poll() {
    transport_->Poll();
    while (!calls_.empty()) {
        // A null `http` marks a call not sent yet. Without a token the loop goes on, so calls
        // queued behind it get their turn in this same Poll.
        if (!calls_.front().http) {
            if (SendFront()) break;
            // Taken off before its callback runs, which may queue a call of its own.
            Call unsent = std::move(calls_.front());
            calls_.pop_front();
            if (unsent.unsent) unsent.unsent();
            continue;
        }
        if (!calls_.front().http->IsDone()) break;
        Call done = std::move(calls_.front());
        calls_.pop_front();
        if (done.done) done.done(*done.http);
    }
}
