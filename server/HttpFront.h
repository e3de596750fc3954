#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpDispatcher.h"
#include "server/HttpRequestReader.h"

namespace server {

class WorkerPool;

// How much a client may ask of the front, and for how long.
struct FrontLimits {
    HttpRequestReader::Limits request;
    // From the first byte of a request (or from connecting) to its last: a client trickling its
    // request gets 408 when this has passed, however steadily it sends.
    int requestTimeoutMs = 10000;
    // For writing a whole reply to a client that does not read it.
    int writeTimeoutMs = 10000;
    // An idle connection is closed after this; 0 closes every connection after its reply.
    int keepAliveMs = 0;
    int maxRequestsPerConnection = 1000;
    // Open connections in all and from one address (an IPv6 client counts by its /64); over
    // either, a new connection gets 503 and is closed.
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 1024;
    // On Stop, how long replies under way may take to be written before their connections are
    // closed anyway.
    int stopGraceMs = 2000;
    int workerThreads = 8;
    // A peer whose X-Real-IP names the client (GinServerOptions::trustedProxy); empty: none.
    std::string trustedProxy;
};

// The server's sockets: one thread accepts, reads and writes every connection without blocking
// and hands a request to the worker threads only once it has come whole and within its limits.
// A slow, idle or flooding client costs a connection slot and its buffer, never a worker, and
// Stop ends within the grace time whatever the clients do.
class HttpFront {
public:
    // Runs on a worker thread.
    using Handler = std::function<FrontReply(const FrontRequest&)>;
    // A request refused by the front itself (too large, too slow, unreadable): its method and
    // target when the head was read (else empty), and the status sent. Runs on the front's
    // thread.
    using RefusalLog = std::function<void(const std::string& method, const std::string& target,
                                          int status, double milliseconds)>;
    using LineLog = std::function<void(const std::string&)>;

    HttpFront(FrontLimits limits, Handler handler, RefusalLog refusals, LineLog lines);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens; the port taken, or why not.
    std::optional<std::string> Bind(const std::string& host, int port);
    int Port() const { return port_; }
    void Start();
    // Stops accepting, closes connections waiting for a request, lets the replies under way be
    // written (within the grace time) and returns when every connection is closed.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    struct Finished {
        std::uint64_t id;
        FrontReply reply;
    };

    void Loop();
    void BeginStopping();
    void AcceptAll();
    void Admit(int fd);
    void OnReadable(Connection& connection);
    void Advance(Connection& connection);
    void Hand(Connection& connection);
    std::string ClientAddress(const Connection& connection) const;
    void SendRefusal(Connection& connection, int status, const std::string& message);
    void OnWritable(Connection& connection);
    void AfterReply(Connection& connection);
    void OnDeadline(Connection& connection);
    void CollectFinished();
    void Close(std::uint64_t id);
    int PollTimeoutMs() const;
    void NoteRefusedConnection();

    FrontLimits limits_;
    Handler handler_;
    RefusalLog refusals_;
    LineLog lines_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<bool> stopRequested_{false};
    bool stopping_ = false;
    Clock::time_point stopDeadline_;
    Clock::time_point acceptPausedUntil_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::map<std::string, int> perAddress_;
    std::mutex finishedMutex_;
    std::vector<Finished> finished_;
    std::size_t refusedConnections_ = 0;
    Clock::time_point refusalsLoggedAt_;
    std::unique_ptr<WorkerPool> workers_;
    std::thread thread_;
};

}  // namespace server
