#pragma once

#include <map>
#include <memory>
#include <string>

#include "services/HttpTransport.h"

// HttpTransport on libcurl's multi interface: every transfer runs inside Poll(), on the calling
// thread, a little at a time. Each request has a connect time-out and an overall time-out, so
// a backend that never answers ends the request as failed instead of keeping it open. Only
// http and https are spoken and redirects are not followed. An HTTP status of 400 or more
// fails the request ("The requested URL returned error: 500"); its body is not read.
class HttpCurlTransport : public HttpTransport {
public:
    // A reply is held in memory whole: one that grows past this is refused as a transport
    // failure the moment it does, without reading the rest.
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

    struct Options {
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
    };

    HttpCurlTransport() : HttpCurlTransport(Options{}) {}
    explicit HttpCurlTransport(Options options);
    ~HttpCurlTransport() override;

    std::shared_ptr<HttpRequest> Send(HttpRequest::Method method, std::string url,
                                      std::vector<HttpRequest::Header> headers,
                                      std::string body) override;
    void Poll() override;
    void WaitForActivity(int milliseconds) override;
    size_t InFlight() const override { return transfers_.size(); }

private:
    struct Transfer;

    std::unique_ptr<Transfer> MakeTransfer(std::shared_ptr<HttpRequest> request);
    void FinishDone();
    // `easy` is the CURL handle of the transfer (left opaque here to keep curl.h out).
    void Finish(void* easy, int result);

    Options options_;
    void* multi_ = nullptr;  // the CURLM handle
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};
