/*
 * Serves HTTP connections with one poll loop that does the socket reading and writing, and a
 * worker pool that runs the handler. A connection is read until its request is whole, handed to a
 * worker, then written to, and after that it is read again, drained or closed. The connections
 * belong to the loop thread: a worker gets a copy of the request and an id, leaves its reply in
 * finished_ under a mutex and wakes the loop through a pipe. Bind must succeed before Start, since
 * it makes the listener and that pipe. On stopping, the loop ends once no connection is left.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "server/JsonReply.h"
#include "server/WorkerPool.h"

namespace server {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// Bounds one round of accepting, so a burst of newcomers cannot hold up open connections; the rest
// wait in the listen queue for the next poll.
constexpr int kAcceptsPerWake = 256;
// Draining after a refusal ends at whichever of these two limits is reached first, time or bytes.
constexpr int kLingerMs = 1000;
constexpr std::size_t kLingerBytes = 256 * 1024;
// With no descriptors left the listener stays readable, and polling it would spin; it is left out
// of the poll for this long.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr auto kRefusalLogInterval = std::chrono::seconds(10);

const char* ReasonOf(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 431: return "Request Header Fields Too Large";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Internal Server Error";
    }
}

// A whole reply of the front's own, always ending the connection.
std::string FailureReply(int status, const std::string& message) {
    const std::string body = JsonReply::FailureText(status, message);
    return "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) +
           "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

struct Peer {
    std::string ip;
    int port = 0;
    std::string addressKey;  // what the per-address limit counts
};

// An IPv4 address (also when mapped into IPv6) counts by itself; an IPv6 address by its /64,
// the block one subscriber is usually given whole.
Peer PeerOf(const sockaddr_storage& address) {
    // An address of any other family leaves ip and addressKey empty and the port 0.
    Peer peer;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        peer.ip = text;
        peer.port = ntohs(v4.sin_port);
        peer.addressKey = peer.ip;
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        peer.port = ntohs(v6.sin6_port);
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            // In a mapped address the IPv4 part is the last 4 of the 16 bytes, hence the offset of
            // 12.
            inet_ntop(AF_INET, v6.sin6_addr.s6_addr + 12, text, sizeof text);
            peer.ip = text;
            peer.addressKey = peer.ip;
        } else {
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            peer.ip = text;
            // The first 8 bytes are 64 bits; the other 8 stay zero, so all hosts of one block get
            // the same key.
            in6_addr block{};
            std::copy(v6.sin6_addr.s6_addr, v6.sin6_addr.s6_addr + 8, block.s6_addr);
            inet_ntop(AF_INET6, &block, text, sizeof text);
            peer.addressKey = std::string(text) + "/64";
        }
    }
    return peer;
}

Peer LocalOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // On failure the result is an empty Peer with port 0.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return PeerOf(address);
}

}  // namespace

// One client's socket and its place in the cycle. Used on the loop thread only; Reading and
// Draining wait for input, Writing for room to send, and Handling is not polled at all.
struct HttpFront::Connection {
    enum class Phase { Reading, Handling, Writing, Draining };

    Connection(std::uint64_t id, int fd, Peer remote, Peer local,
               HttpRequestReader::Limits limits)
        : id(id), fd(fd), remote(std::move(remote)), local(std::move(local)), reader(limits) {}

    // Never reused, unlike descriptor numbers, so a stale id finds nothing instead of another
    // client's connection.
    std::uint64_t id;
    // There is no destructor to close it: a connection must be removed through HttpFront::Close.
    int fd;
    Peer remote;
    Peer local;
    Phase phase = Phase::Reading;
    HttpRequestReader reader;
    // Bytes received but not yet used by the reader; may already hold the start of the next
    // request.
    std::string in;
    std::string out;
    // How much of out the socket has taken, so that a partial send resumes at the right byte.
    std::size_t sent = 0;
    std::size_t drained = 0;
    // Its meaning follows the phase: end of the request's time or of the idle wait, of the write
    // time, or of draining. Not looked at while Handling.
    Clock::time_point deadline;
    // A request's time runs from its first byte, or from connecting for the first request.
    bool requestTimed = false;
    Clock::time_point requestStart;
    bool closeAfterWrite = false;
    bool lingerAfterWrite = false;
    // Requests handed to workers so far, compared with maxRequestsPerConnection.
    int served = 0;
};

HttpFront::HttpFront(FrontLimits limits, Handler handler, RefusalLog refusals, LineLog lines)
    : limits_(limits),
      handler_(std::move(handler)),
      refusals_(std::move(refusals)),
      lines_(std::move(lines)) {}

HttpFront::~HttpFront() {
    // Comes before the pipe is closed, because workers write to it. The listener is still open
    // here only if the loop never ran.
    Stop();
    if (listener_ >= 0) close(listener_);
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

std::optional<std::string> HttpFront::Bind(const std::string& host, int port) {
    const std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return "cannot listen on " + where + " (address not available)";
    // Tries each resolved address in turn and keeps the first that both binds and listens.
    for (addrinfo* at = found; at != nullptr && listener_ < 0; at = at->ai_next) {
        const int fd = socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                              at->ai_protocol);
        if (fd < 0) continue;
        // Only a port left in TIME_WAIT may be taken again; never SO_REUSEPORT, which would let
        // a second server share the port and take half of the requests.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(fd, at->ai_addr, at->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0)
            listener_ = fd;
        else
            close(fd);
    }
    freeaddrinfo(found);
    if (listener_ < 0) return "cannot listen on " + where + " (address in use or not available)";
    // Read back from the socket, as port 0 leaves the choice to the system.
    port_ = LocalOf(listener_).port;
    int pipeEnds[2];
    // Both ends are non-blocking: a worker never waits on a full pipe, which wakes the loop
    // anyway, and the loop's drain ends when the pipe is empty.
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return std::string("cannot make a pipe");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    return std::nullopt;
}

void HttpFront::Start() {
    workers_ = std::make_unique<WorkerPool>(limits_.workerThreads);
    thread_ = std::thread([this] { Loop(); });
}

void HttpFront::Stop() {
    if (thread_.joinable()) {
        // Set before the wake byte, so the loop finds the request when it wakes.
        stopRequested_ = true;
        const char wake = 's';
        [[maybe_unused]] const auto written = write(wakeWrite_, &wake, 1);
        thread_.join();
    }
    // Dropped after the loop has ended, since the loop still waits for replies from handlers under
    // way.
    workers_.reset();
}

void HttpFront::Loop() {
    std::vector<pollfd> polled;
    std::vector<std::uint64_t> polledIds;
    while (true) {
        if (stopRequested_ && !stopping_) BeginStopping();
        if (stopping_ && Clock::now() >= stopDeadline_) {
            std::vector<std::uint64_t> late;
            // Connections in Handling are spared even past the grace time: their worker will still
            // report, and the loop does not return before that. Ids are gathered first because
            // Close erases from the map being walked.
            for (const auto& [id, connection] : connections_)
                if (connection->phase != Connection::Phase::Handling) late.push_back(id);
            for (const std::uint64_t id : late) Close(id);
        }
        if (stopping_ && connections_.empty()) return;

        polled.clear();
        polledIds.clear();
        // Slot 0 is always the wake pipe and slot 1 the listener when accepting, so connections
        // start at 1 or 2. With the listener present, polled[2] pairs with polledIds[0].
        polled.push_back({wakeRead_, POLLIN, 0});
        const bool accepting = listener_ >= 0 && Clock::now() >= acceptPausedUntil_;
        if (accepting) polled.push_back({listener_, POLLIN, 0});
        const std::size_t firstConnection = polled.size();
        for (const auto& [id, connection] : connections_) {
            // Not reading during a handler keeps it to one request at a time per connection, so
            // replies leave in request order.
            if (connection->phase == Connection::Phase::Handling) continue;
            const short events =
                connection->phase == Connection::Phase::Writing ? POLLOUT : POLLIN;
            polled.push_back({connection->fd, events, 0});
            polledIds.push_back(id);
        }
        poll(polled.data(), polled.size(), PollTimeoutMs());

        if (polled[0].revents != 0) {
            char drain[256];
            // Emptied before CollectFinished. A worker stores its reply before writing its byte,
            // so a reply that arrives too late for this round leaves the pipe readable for the
            // next poll; the other order could swallow that byte.
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        CollectFinished();
        if (accepting && (polled[1].revents & POLLIN)) AcceptAll();
        for (std::size_t i = firstConnection; i < polled.size(); ++i) {
            if (polled[i].revents == 0) continue;
            // Looked up again by id, because a step earlier in this round may have closed the
            // connection.
            const auto found = connections_.find(polledIds[i - firstConnection]);
            if (found == connections_.end()) continue;
            Connection& connection = *found->second;
            // A plain hang-up while reading is left to OnReadable, which can still receive what
            // was sent before it.
            if (polled[i].revents & (POLLERR | POLLNVAL)) {
                Close(connection.id);
            } else if (connection.phase == Connection::Phase::Writing) {
                if (polled[i].revents & POLLOUT)
                    OnWritable(connection);
                else
                    Close(connection.id);  // hung up without reading the reply
            } else if (connection.phase != Connection::Phase::Handling) {
                OnReadable(connection);
            }
        }
        // Checked after the reads and writes, so a request completed in this round is not timed
        // out. OnDeadline may erase connections, hence the separate list of ids.
        const auto now = Clock::now();
        std::vector<std::uint64_t> expired;
        for (const auto& [id, connection] : connections_)
            if (connection->phase != Connection::Phase::Handling && connection->deadline <= now)
                expired.push_back(id);
        for (const std::uint64_t id : expired) {
            const auto found = connections_.find(id);
            if (found != connections_.end()) OnDeadline(*found->second);
        }
    }
}

void HttpFront::BeginStopping() {
    stopping_ = true;
    // Closing the listener first keeps new clients out while the open connections wind down.
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    stopDeadline_ = Clock::now() + std::chrono::milliseconds(limits_.stopGraceMs);
    std::vector<std::uint64_t> waiting;
    for (const auto& [id, connection] : connections_) {
        // Half-received requests are dropped without an answer; connections in Handling or Writing
        // get their reply out and then close.
        if (connection->phase == Connection::Phase::Reading ||
            connection->phase == Connection::Phase::Draining)
            waiting.push_back(id);
        else
            connection->closeAfterWrite = true;
    }
    for (const std::uint64_t id : waiting) Close(id);
}

void HttpFront::AcceptAll() {
    for (int i = 0; i < kAcceptsPerWake; ++i) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            Admit(fd);
            continue;
        }
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            acceptPausedUntil_ = Clock::now() + kAcceptPause;  // out of descriptors: back off
        // These two errors do not mean the queue is empty, so accepting goes on; anything else,
        // such as EAGAIN on an empty queue, ends the round.
        if (errno != ECONNABORTED && errno != EINTR) return;
    }
}

void HttpFront::Admit(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length);
    Peer remote = PeerOf(address);
    const int fromAddress = perAddress_.count(remote.addressKey) ? perAddress_[remote.addressKey] : 0;
    // Checked before the newcomer is counted: with a limit of 4096, the 4097th connection is
    // refused.
    if (static_cast<int>(connections_.size()) >= limits_.maxConnections ||
        fromAddress >= limits_.maxConnectionsPerAddress) {
        const std::string reply = FailureReply(503, "too many connections; try again later");
        // One attempt that never blocks the loop; the refused socket gets no Connection and is not
        // counted.
        [[maybe_unused]] const auto sent =
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close(fd);
        NoteRefusedConnection();
        return;
    }
    int yes = 1;
    // Replies go out in more than one write; without this, each waits for the peer's delayed
    // acknowledgement (tens of milliseconds).
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const std::uint64_t id = nextId_++;
    auto connection =
        std::make_unique<Connection>(id, fd, std::move(remote), LocalOf(fd), limits_.request);
    // The first request is timed from connecting, so a client that sends nothing is also dropped
    // at the deadline.
    connection->requestTimed = true;
    connection->requestStart = Clock::now();
    connection->deadline =
        connection->requestStart + std::chrono::milliseconds(limits_.requestTimeoutMs);
    // Paired with the decrement in Close, which uses the same key.
    ++perAddress_[connection->remote.addressKey];
    connections_.emplace(id, std::move(connection));
}

// Receives once per wake; leftover input makes poll report the socket again, so one busy client
// cannot hold the loop. The connection may be destroyed on return, here and in the functions it
// calls.
void HttpFront::OnReadable(Connection& connection) {
    char buffer[kReadChunk];
    const ssize_t n = recv(connection.fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        // The client is gone (or gave up mid-request): there is no one to answer.
        Close(connection.id);
        return;
    }
    if (connection.phase == Connection::Phase::Draining) {
        connection.drained += static_cast<std::size_t>(n);
        // A client that keeps sending after its refusal is cut off once it passes the byte limit.
        if (connection.drained > kLingerBytes) Close(connection.id);
        return;
    }
    connection.in.append(buffer, static_cast<std::size_t>(n));
    Advance(connection);
}

void HttpFront::Advance(Connection& connection) {
    const auto progress = connection.reader.Read(connection.in);
    // For later requests on a kept connection the deadline is set once, at the first byte; further
    // bytes do not extend it.
    if (connection.reader.Started() && !connection.requestTimed) {
        connection.requestTimed = true;
        connection.requestStart = Clock::now();
        connection.deadline =
            connection.requestStart + std::chrono::milliseconds(limits_.requestTimeoutMs);
    }
    if (progress == HttpRequestReader::Progress::Complete) {
        Hand(connection);
    } else if (progress == HttpRequestReader::Progress::Refused) {
        SendRefusal(connection, connection.reader.RefusalStatus(),
                    connection.reader.RefusalMessage());
    } else if (connection.reader.TakeContinueWanted()) {
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        const ssize_t sent =
            send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent != static_cast<ssize_t>(kContinue.size())) Close(connection.id);
    }
}

// The client's address: the connection's, or the one the trusted front proxy names.
std::string HttpFront::ClientAddress(const Connection& connection) const {
    const std::string& named = connection.reader.RealIp();
    // The header counts only when the peer's address matches trustedProxy exactly as text;
    // otherwise any client could choose its own address.
    if (limits_.trustedProxy.empty() || connection.remote.ip != limits_.trustedProxy)
        return connection.remote.ip;
    // Sixteen bytes hold either family; text that parses as neither falls back to the connection's
    // address.
    in6_addr parsed{};
    const bool isAddress = inet_pton(AF_INET, named.c_str(), &parsed) == 1 ||
                           inet_pton(AF_INET6, named.c_str(), &parsed) == 1;
    return isAddress ? named : connection.remote.ip;
}

void HttpFront::Hand(Connection& connection) {
    connection.phase = Connection::Phase::Handling;
    ++connection.served;
    // Worked out before the reader is reset, because it depends on the address the reader took
    // from this request.
    const std::string client = ClientAddress(connection);
    // The last member tells the reply to announce closing: without keep-alive, while stopping, or
    // at the request limit. With a limit of 3, the third reply ends the connection.
    FrontRequest request{connection.reader.TakeRequest(), client,
                         connection.remote.port,          connection.local.ip,
                         connection.local.port,
                         limits_.keepAliveMs <= 0 || stopping_ ||
                             connection.served >= limits_.maxRequestsPerConnection};
    connection.reader.Reset();
    // Lets the first byte of the next request start a new clock.
    connection.requestTimed = false;
    // The task holds no reference to the Connection, only its id and the request itself.
    workers_->Post([this, id = connection.id, request = std::move(request)] {
        FrontReply reply;
        try {
            reply = handler_(request);
        } catch (...) {
            reply = {FailureReply(500, "the server could not complete the request"), true};
        }
        {
            std::lock_guard lock(finishedMutex_);
            finished_.push_back({id, std::move(reply)});
        }
        const char wake = 'f';
        [[maybe_unused]] const auto written = write(wakeWrite_, &wake, 1);
    });
}

void HttpFront::SendRefusal(Connection& connection, int status, const std::string& message) {
    // Relies on requestStart being set, which holds for a request that has begun.
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - connection.requestStart).count();
    refusals_(connection.reader.Method(), connection.reader.Target(), status, milliseconds);
    connection.out = FailureReply(status, message);
    connection.sent = 0;
    connection.phase = Connection::Phase::Writing;
    connection.closeAfterWrite = true;
    connection.lingerAfterWrite = true;
    connection.deadline = Clock::now() + std::chrono::milliseconds(limits_.writeTimeoutMs);
    // Tries to send at once instead of waiting for a poll; the connection may be gone afterwards.
    OnWritable(connection);
}

void HttpFront::OnWritable(Connection& connection) {
    while (connection.sent < connection.out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process. If 600 of 1000 bytes are taken, the next call continues at byte
        // 600.
        const ssize_t n = send(connection.fd, connection.out.data() + connection.sent,
                               connection.out.size() - connection.sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Close(connection.id);
            return;
        }
        connection.sent += static_cast<std::size_t>(n);
    }
    AfterReply(connection);
}

void HttpFront::AfterReply(Connection& connection) {
    connection.out.clear();
    connection.sent = 0;
    if (connection.closeAfterWrite && connection.lingerAfterWrite && !stopping_) {
        // The rest of a refused request may still be on its way; closing with it unread would
        // reset the connection and the client could lose the refusal. Read and drop it a while.
        shutdown(connection.fd, SHUT_WR);
        connection.phase = Connection::Phase::Draining;
        connection.deadline = Clock::now() + std::chrono::milliseconds(kLingerMs);
        return;
    }
    if (connection.closeAfterWrite || stopping_) {
        Close(connection.id);
        return;
    }
    connection.phase = Connection::Phase::Reading;
    connection.deadline = Clock::now() + std::chrono::milliseconds(limits_.keepAliveMs);
    // These bytes have already left the socket, so poll would not report them; they must be
    // processed now.
    if (!connection.in.empty()) Advance(connection);  // a pipelined request
}

void HttpFront::OnDeadline(Connection& connection) {
    // Only a request that has begun gets a 408; with a limit of 10000 ms the text says 10.0
    // seconds.
    if (connection.phase == Connection::Phase::Reading && connection.reader.Started()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", limits_.requestTimeoutMs / 1000.0);
        SendRefusal(connection, 408,
                    std::string("the request did not arrive whole within ") + seconds +
                        " seconds");
        return;
    }
    Close(connection.id);  // idle, or not reading its reply, or done lingering
}

void HttpFront::CollectFinished() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(finishedMutex_);
        // Swapping keeps the lock short, so workers are not held up while replies are sent.
        finished.swap(finished_);
    }
    for (Finished& done : finished) {
        const auto found = connections_.find(done.id);
        if (found == connections_.end()) continue;
        Connection& connection = *found->second;
        connection.out = std::move(done.reply.bytes);
        connection.sent = 0;
        connection.phase = Connection::Phase::Writing;
        // Keeps a flag that BeginStopping may have set while the handler ran.
        connection.closeAfterWrite = connection.closeAfterWrite || done.reply.close;
        connection.lingerAfterWrite = false;
        connection.deadline = Clock::now() + std::chrono::milliseconds(limits_.writeTimeoutMs);
        // A reply finished during the stop gets no more than the remaining grace time.
        if (stopping_) connection.deadline = std::min(connection.deadline, stopDeadline_);
        OnWritable(connection);
    }
}

void HttpFront::Close(std::uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    close(found->second->fd);
    const auto count = perAddress_.find(found->second->remote.addressKey);
    // Entries that reach zero are erased, so the map holds only addresses with open connections.
    if (count != perAddress_.end() && --count->second <= 0) perAddress_.erase(count);
    connections_.erase(found);
}

int HttpFront::PollTimeoutMs() const {
    // Sleeps at most one second, or less when a deadline, the stop limit or the end of the accept
    // pause comes sooner.
    auto next = Clock::now() + std::chrono::seconds(1);
    for (const auto& [id, connection] : connections_)
        if (connection->phase != Connection::Phase::Handling)
            next = std::min(next, connection->deadline);
    if (stopping_) next = std::min(next, stopDeadline_);
    if (listener_ >= 0 && acceptPausedUntil_ > Clock::now())
        next = std::min(next, acceptPausedUntil_);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    // The cast drops fractions: 2.7 ms left becomes 2, and adding 1 gives 3, so poll does not wake
    // just short of the deadline and spin. Times already past give 0.
    return static_cast<int>(std::max<long long>(0, left + 1));
}

// A flood of refused connections must not become a flood of log lines: one line at most every
// ten seconds, with the count since the last.
void HttpFront::NoteRefusedConnection() {
    ++refusedConnections_;
    const auto now = Clock::now();
    // Refusals inside the interval are only counted: after five silent ones, the next line reports
    // six.
    if (now - refusalsLoggedAt_ < kRefusalLogInterval) return;
    lines_("refused " + std::to_string(refusedConnections_) +
           " connection(s) over the limits (" + std::to_string(limits_.maxConnections) +
           " in all, " + std::to_string(limits_.maxConnectionsPerAddress) + " per address)");
    refusedConnections_ = 0;
    refusalsLoggedAt_ = now;
}

}  // namespace server
