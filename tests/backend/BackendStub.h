/*
 * Requests are handled on the server's own threads while the test thread sets answers and reads
 * the record, so the request list and the answer table share one mutex. GET and POST both end in
 * Handle, which stores the request and then takes its reply from the responder set for that path,
 * or from Default. The constructor binds the port, starts the listening thread and waits for it,
 * and the destructor stops the server and joins that thread.
 */
#pragma once

// A backend for the client's tests: a cpp-httplib server on 127.0.0.1 (a free port) that
// records every request it receives and answers each with what the test set for its path.
// Unless told otherwise it answers like a friendly backend: a token, a new pending order with a
// page, and a pending status.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BackendStub {
public:
    struct Recorded {
        std::string method;
        std::string path;
        std::string target;  // path and query exactly as sent
        httplib::Headers headers;
        std::string body;

        std::string Header(const std::string& name) const {
            const auto found = headers.find(name);
            return found == headers.end() ? std::string("<none>") : found->second;
        }
        bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    using Responder = std::function<Reply(const Recorded&)>;

    static constexpr const char* kToken = "token-T1-9f8e7d";
    static constexpr const char* kOrderId = "gw-order-42";

    BackendStub() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res);
        });
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res);
        });
        // Binding happens before the thread starts, so port_ is already set when url() or the
        // server thread needs it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only ends a loop that has started: wait for it (bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    ~BackendStub() {
        // The order matters: listen_after_bind blocks its thread until stop(), so joining first
        // would hang.
        server_.stop();
        thread_.join();
    }
    BackendStub(const BackendStub&) = delete;
    BackendStub& operator=(const BackendStub&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The answer for every request to `path` from now on.
    void Answer(const std::string& path, Responder answer) {
        std::lock_guard lock(mutex_);
        // Replaces an earlier responder for the same path, so a test can answer "pending" first
        // and "paid" later.
        answers_[path] = std::move(answer);
    }
    void AnswerJson(const std::string& path, std::string body, int status = 200) {
        Answer(path, [body, status](const Recorded&) { return Reply{status, body}; });
    }

    std::vector<Recorded> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<Recorded> RequestsTo(const std::string& path) const {
        std::vector<Recorded> found;
        // Requests() takes the lock and hands back a copy. Locking here as well would deadlock,
        // since std::mutex is not recursive.
        for (const Recorded& r : Requests())
            if (r.path == path) found.push_back(r);
        return found;
    }

    // Amount goes out as a JSON string and Status as a bare number: PendingOrder(1, "150.00")
    // holds "Amount":"150.00","Status":1. The amount is inserted unescaped, so it must not contain
    // a quote.
    static std::string PendingOrder(int status = 0, const std::string& amount = "100") {
        return R"({"code":0,"message":"ok","has_page":true,"page_url":"http://127.0.0.1/pay/)" +
               std::string(kOrderId) + R"(","data":{"Id":")" + kOrderId +
               R"(","MerchantOrderId":"","Amount":")" + amount +
               R"(","Status":)" + std::to_string(status) + "}}";
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        Recorded recorded{req.method, req.path, req.target, req.headers, req.body};
        Reply reply;
        {
            // The lock is still held while the responder runs, so a responder must not call Answer
            // or Requests on this stub. Storing the request first means a client that has its
            // reply can count on finding the request in the record.
            std::lock_guard lock(mutex_);
            requests_.push_back(recorded);
            // The lookup uses the path without its query, so one answer serves a status check
            // whatever its oid and sign.
            const auto found = answers_.find(req.path);
            reply = found != answers_.end() ? found->second(recorded) : Default(req.path);
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    }

    static Reply Default(const std::string& path) {
        if (path == "/v1/auth/merchant/token")
            return {200, std::string(R"({"access_token":")") + kToken +
                             R"(","token_type":"Bearer","expires_in":7200})"};
        if (path == "/v1/payment/payin" || path == "/v1/payment/check/payin")
            return {200, PendingOrder()};
        return {200, R"({"code":0,"msg":"ok","data":null})"};
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Recorded> requests_;
    std::map<std::string, Responder> answers_;
};
