#pragma once

#include <httplib.h>

#include <string>

namespace server {

// A request read whole by the front, with the addresses of its connection.
struct FrontRequest {
    std::string bytes;  // the rewritten request (HttpRequestReader)
    std::string remoteIp;
    int remotePort = 0;
    std::string localIp;
    int localPort = 0;
    bool closeAfter = false;  // the reply says "Connection: close"
};

// The reply to write back, and whether the connection ends after it.
struct FrontReply {
    std::string bytes;
    bool close = false;
};

// httplib's routing, handlers and reply writing, run over a request already read whole: the
// front (HttpFront) does all reading and writing of sockets, so a worker thread never waits
// for a client.
class HttpDispatcher : public httplib::Server {
public:
    // Runs the request through the routes on the calling thread.
    FrontReply Serve(const FrontRequest& request);
};

}  // namespace server
