#pragma once

#include <string>
#include <utility>
#include <vector>

// One HTTP request and, once done, its outcome. It is handed out pending by an HttpTransport and
// completes on a later frame, when the transport's Poll() finishes it; step routines simply
//   auto request = transport.Send(...);
//   co_await *request;
// A transfer that failed (no connection, a time-out, an HTTP error status) is Failed with the
// transport's error text; only a Completed request has a body.
class HttpRequest {
public:
    enum class Method { Get, Post };
    enum class Status { Pending, Completed, Failed };
    using Header = std::pair<std::string, std::string>;

    HttpRequest(Method method, std::string url, std::vector<Header> headers, std::string body)
        : method_(method), url_(std::move(url)), headers_(std::move(headers)),
          body_(std::move(body)) {}

    Method method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::vector<Header>& headers() const { return headers_; }
    const std::string& body() const { return body_; }

    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Pending; }
    bool failed() const { return status_ == Status::Failed; }
    // The HTTP status of the reply (0 when none arrived).
    long responseCode() const { return responseCode_; }
    const std::string& responseBody() const { return responseBody_; }
    const std::string& error() const { return error_; }

    // For transports: the outcome, set once.
    void Complete(long responseCode, std::string body) {
        status_ = Status::Completed;
        responseCode_ = responseCode;
        responseBody_ = std::move(body);
    }
    void Fail(long responseCode, std::string error) {
        status_ = Status::Failed;
        responseCode_ = responseCode;
        error_ = std::move(error);
    }

private:
    Method method_;
    std::string url_;
    std::vector<Header> headers_;
    std::string body_;
    Status status_ = Status::Pending;
    long responseCode_ = 0;
    std::string responseBody_;
    std::string error_;
};
