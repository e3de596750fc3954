#include "server/HttpDispatcher.h"

#include <algorithm>
#include <cstring>

namespace server {

namespace {

// A connection as httplib sees it: reads come from the request in memory, writes collect the
// reply.
class MemoryStream : public httplib::Stream {
public:
    explicit MemoryStream(const FrontRequest& request) : request_(request) {}

    bool is_readable() const override { return at_ < request_.bytes.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const size_t n = std::min(size, request_.bytes.size() - at_);
        std::memcpy(ptr, request_.bytes.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        reply_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = request_.remoteIp;
        port = request_.remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = request_.localIp;
        port = request_.localPort;
    }
    // No socket behind it; httplib only compares the number against its select() limit.
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string TakeReply() { return std::move(reply_); }

private:
    const FrontRequest& request_;
    size_t at_ = 0;
    std::string reply_;
};

}  // namespace

FrontReply HttpDispatcher::Serve(const FrontRequest& request) {
    MemoryStream stream(request);
    bool clientClosed = false;
    const bool written = process_request(stream, request.closeAfter, clientClosed, nullptr);
    return FrontReply{stream.TakeReply(), request.closeAfter || clientClosed || !written};
}

}  // namespace server
