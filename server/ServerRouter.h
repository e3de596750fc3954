#pragma once

#include <httplib.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace server {

class RequestLog;
class ServerMetrics;

// The one place requests enter: routes by method and path, answers what no route takes (unknown
// path, wrong method, oversized body, a handler that threw) with a JSON failure, and logs one
// line per request: method, path, status, time.
class ServerRouter {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    ServerRouter(httplib::Server& http, RequestLog& log, ServerMetrics& metrics,
                 std::size_t maxBodyBytes);

    // `pattern` must match the whole path (a regular expression; groups reach the handler as
    // req.matches). `logPath` is how the path is logged: a path holding an id that opens
    // something (a payment page) is logged as its pattern instead.
    void Get(const std::string& pattern, const std::string& logPath, Handler handler);
    void Post(const std::string& pattern, const std::string& logPath, Handler handler);
    // Logs a request the front refused before it reached a route (too large, too slow,
    // unreadable); method and target are empty when its head could not be read.
    void LogRefusal(const std::string& method, const std::string& target, int status,
                    double milliseconds);

private:
    struct Route {
        std::string method;
        std::regex pattern;
        std::string logPath;
    };

    Handler Wrap(std::string logPath, Handler handler);
    void AnswerUnhandled(const httplib::Request& req, httplib::Response& res) const;
    bool PathKnownForOtherMethod(const httplib::Request& req) const;
    // How a request that reached no handler is logged: a known path as its route, any other
    // path quoted.
    std::string LogPathOfUnrouted(const std::string& path) const;
    void LogRequest(const httplib::Request& req, const httplib::Response& res);
    void WriteLogLine(const std::string& method, const std::string& path, int status,
                      bool refused, double milliseconds);

    httplib::Server& http_;
    RequestLog& log_;
    ServerMetrics& metrics_;
    std::size_t maxBodyBytes_;
    std::vector<Route> routes_;
};

}  // namespace server
