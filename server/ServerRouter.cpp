/*
 * Registers regex routes with httplib and hooks into the stages of a request. The pre-routing hook
 * starts the clock, the wrapped handler notes the route's log path, the error and exception hooks
 * fill in failures, and the logger writes the log line and the metrics. These stages share one
 * thread-local record, which the logger clears at the end. Routes must be added before serving
 * starts, since worker threads read the route list without a lock.
 */
#include "server/ServerRouter.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

#include "engine/LogQuote.h"
#include "server/JsonReply.h"
#include "server/RequestLog.h"
#include "server/ServerMetrics.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// What the worker thread knows of the request it is serving: httplib runs each request's
// routing, handler and logger on one thread, one request after the other.
struct RequestInProgress {
    // Stays false when httplib logs a request that never reached the pre-routing hook, such as an
    // unreadable one; its time is then logged as 0.
    bool started = false;
    Clock::time_point start;
    std::string logPath;
};
thread_local RequestInProgress current;

// An unknown path is the caller's own text: quoted, and cut so a long one cannot flood the log.
std::string UnknownPathForLog(const std::string& path) {
    // Cutting comes before quoting, so the cut cannot split what LogQuote writes: a path of 200
    // bytes becomes its first 120 and "...".
    constexpr std::size_t kMaxLogged = 120;
    return engine::LogQuote(path.size() > kMaxLogged ? path.substr(0, kMaxLogged) + "..." : path);
}

// httplib only lets known method names through; anything else (a request line that could not be
// read) is shown as "-".
std::string MethodForLog(const std::string& method) {
    const bool plain = !method.empty() && method.size() <= 16 &&
                       method.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    return plain ? method : "-";
}

// The replies of the API start with their code ({"code":0, ...}); any other code is a refusal.
bool EnvelopeRefuses(const std::string& body) {
    constexpr std::string_view kCode = "{\"code\":";
    // Only the first character of the code is read: {"code":0} passes and {"code":12} refuses. A
    // body of another form, such as an HTML page, is no refusal by this test.
    if (body.compare(0, kCode.size(), kCode) != 0) return false;
    return body.size() > kCode.size() && body[kCode.size()] != '0';
}

}  // namespace

// The hooks capture this, so the router must outlive the server's use of them.
ServerRouter::ServerRouter(httplib::Server& http, RequestLog& log, ServerMetrics& metrics,
                           std::size_t maxBodyBytes)
    : http_(http), log_(log), metrics_(metrics), maxBodyBytes_(maxBodyBytes) {
    http_.set_payload_max_length(maxBodyBytes);
    http_.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        current = {true, Clock::now(), {}};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const httplib::Server::HandlerWithResponse onError = [this](const httplib::Request& req,
                                                                httplib::Response& res) {
        // A handler's own failure page (an unknown order's page) stays as it is.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        AnswerUnhandled(req, res);
        return httplib::Server::HandlerResponse::Handled;
    };
    http_.set_error_handler(onError);
    http_.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr thrown) {
            // The exception's text goes to the log alone; the caller gets a fixed sentence. A
            // thrown value not derived from std::exception keeps this default text.
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            log_.Line("request failed: " + req.method + " " + current.logPath + ": " +
                      engine::LogQuote(what));
            JsonReply::SendFailure(res, 500, ReplyCode::ServerError,
                                   "the server could not complete the request");
        });
    http_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        LogRequest(req, res);
    });
}

void ServerRouter::Get(const std::string& pattern, const std::string& logPath, Handler handler) {
    // The pattern is compiled a second time here because routes_ answers what httplib does not:
    // whether another method has the path, and how to log it.
    routes_.push_back({"GET", std::regex(pattern), logPath});
    http_.Get(pattern, Wrap(logPath, std::move(handler)));
}

void ServerRouter::Post(const std::string& pattern, const std::string& logPath, Handler handler) {
    routes_.push_back({"POST", std::regex(pattern), logPath});
    http_.Post(pattern, Wrap(logPath, std::move(handler)));
}

ServerRouter::Handler ServerRouter::Wrap(std::string logPath, Handler handler) {
    return [logPath = std::move(logPath), handler = std::move(handler)](const httplib::Request& req,
                                                                        httplib::Response& res) {
        // Set before the handler runs, so a handler that throws is still logged under its route.
        current.logPath = logPath;
        handler(req, res);
    };
}

void ServerRouter::AnswerUnhandled(const httplib::Request& req, httplib::Response& res) const {
    // Checked before the plain 404: httplib reports a wrong method as 404 too, so a POST to a path
    // registered for GET alone becomes 405 here.
    if (res.status == 404 && PathKnownForOtherMethod(req)) {
        JsonReply::SendFailure(res, 405, ReplyCode::MethodNotAllowed,
                               "this path does not take " + req.method + " requests");
    } else if (res.status == 404) {
        JsonReply::SendFailure(res, 404, ReplyCode::NotFound, "there is no such endpoint");
    } else if (res.status == 413) {
        JsonReply::SendFailure(
            res, 413, ReplyCode::TooLarge,
            "the body is larger than " + std::to_string(maxBodyBytes_) + " bytes");
    } else if (res.status >= 500) {
        JsonReply::SendFailure(res, res.status, ReplyCode::ServerError,
                               "the server could not complete the request");
    } else {
        JsonReply::SendFailure(res, res.status, ReplyCode::BadRequest,
                               "the request could not be read");
    }
}

bool ServerRouter::PathKnownForOtherMethod(const httplib::Request& req) const {
    for (const Route& route : routes_)
        if (route.method != req.method && std::regex_match(req.path, route.pattern)) return true;
    return false;
}

std::string ServerRouter::LogPathOfUnrouted(const std::string& path) const {
    // The method is ignored, so a 405 is logged under the route's path as well; the first match in
    // order of registration wins.
    for (const Route& route : routes_)
        if (std::regex_match(path, route.pattern)) return route.logPath;
    return UnknownPathForLog(path);
}

void ServerRouter::LogRequest(const httplib::Request& req, const httplib::Response& res) {
    double milliseconds = 0;
    std::string path = current.logPath;
    if (current.started) {
        milliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - current.start).count();
    }
    if (path.empty()) path = LogPathOfUnrouted(req.path);
    WriteLogLine(req.method, path, res.status, res.status >= 400 || EnvelopeRefuses(res.body),
                 milliseconds);
    // Without this, a later request on the same thread that fails before the pre-routing hook
    // would inherit this one's path and start time.
    current = {};
}

void ServerRouter::LogRefusal(const std::string& method, const std::string& target, int status,
                              double milliseconds) {
    // Drops the query: "/pay/7?x=1" gives "/pay/7". Without a '?', find returns npos and substr
    // keeps the whole target.
    const std::string path = target.substr(0, target.find('?'));
    WriteLogLine(method, path.empty() ? "-" : LogPathOfUnrouted(path), status, true, milliseconds);
}

void ServerRouter::WriteLogLine(const std::string& method, const std::string& path, int status,
                                bool refused, double milliseconds) {
    const std::string shownMethod = MethodForLog(method);
    log_.Request(shownMethod, path, status, milliseconds);
    // A path no route knows is the caller's text: one label for all of them.
    const bool routed = !path.empty() && path.front() == '/';
    // The "-" of an empty target does not start with '/', so it too counts as "unrouted".
    metrics_.Record(shownMethod, routed ? path : "unrouted", status, refused, milliseconds);
}

}  // namespace server
