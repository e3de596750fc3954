#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace server {

// Reads one HTTP/1.x request out of the bytes a connection has delivered so far, within fixed
// limits, and rewrites it into the plain form the router reads: the head as it came minus the
// members that only concern the transfer (Content-Length, Transfer-Encoding, Expect) and Range
// (no endpoint answers parts), then one Content-Length and the whole body. A chunked body is
// decoded here and counted while it arrives, so no size limit is passed before it is refused.
class HttpRequestReader {
public:
    struct Limits {
        std::size_t maxHeadBytes = 16 * 1024;  // request line, header lines and trailers
        std::size_t maxRequestLineBytes = 8 * 1024;
        std::size_t maxHeaderLines = 100;
        std::size_t maxBodyBytes = 64 * 1024;
    };
    enum class Progress { NeedMore, Complete, Refused };

    explicit HttpRequestReader(Limits limits);

    // Takes from the front of `input` what belongs to this request (those bytes are erased; a
    // pipelined next request stays).
    Progress Read(std::string& input);
    // Starts over for the next request of the connection.
    void Reset();

    // Whether any byte of the request has come (an idle connection has none).
    bool Started() const { return started_; }
    // True once, when the head asked for "100 Continue" and its body is acceptable.
    bool TakeContinueWanted();

    // After Complete: the rewritten request.
    std::string TakeRequest();
    // After Refused: the HTTP status and why.
    int RefusalStatus() const { return refusalStatus_; }
    const std::string& RefusalMessage() const { return refusalMessage_; }
    // What the head said, for the log (empty before the head is read).
    const std::string& Method() const { return method_; }
    const std::string& Target() const { return target_; }
    // The X-Real-IP header as it came (empty without one): the client a front proxy names.
    const std::string& RealIp() const { return realIp_; }

private:
    enum class Phase { Head, FixedBody, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Failed };

    Progress ReadHead(std::string& input);
    Progress ParseHead(const std::string& head);
    bool ParseRequestLine(const std::string& line);
    bool KeepHeader(const std::string& name, const std::string& value);
    Progress StartBody();
    Progress ReadBody(std::string& input);
    Progress ReadChunkSize(std::string& input);
    Progress ReadTrailers(std::string& input);
    Progress Refuse(int status, std::string message);
    Progress RefuseLargeHead();

    Limits limits_;
    Phase phase_ = Phase::Head;
    bool started_ = false;
    bool continueWanted_ = false;
    bool chunked_ = false;
    bool hasLength_ = false;
    std::uint64_t contentLength_ = 0;
    std::uint64_t chunkLeft_ = 0;
    std::size_t headBytes_ = 0;
    std::string method_;
    std::string target_;
    std::string realIp_;
    std::string keptHead_;  // request line and kept header lines, each ending in CRLF
    std::string body_;
    int refusalStatus_ = 0;
    std::string refusalMessage_;
};

}  // namespace server
