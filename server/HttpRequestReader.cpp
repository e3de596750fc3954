/*
 * Turns the raw bytes of a connection into one complete request, or into a refusal with an HTTP
 * status, however the bytes are split between reads. Read runs a state machine over the caller's
 * buffer: the head first, then either a body of known length or chunks and trailers, with used
 * bytes erased as it goes. The head's members choose the framing, while keptHead_ and body_ gather
 * what TakeRequest later joins. Done and Failed hold until Reset, so a finished request must be
 * taken and the reader reset before the next one is read.
 */
#include "server/HttpRequestReader.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace server {

namespace {

constexpr std::size_t kMaxChunkSizeLine = 1024;
constexpr std::size_t kMaxLengthDigits = 18;  // fits std::uint64_t with room to spare

// The character goes through unsigned char because std::tolower is undefined for negative values,
// which a plain char above 0x7f may be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) !=
                                  std::string_view::npos;
}

// An empty name fails, and so does one holding a blank, so "Host : a" and a continuation line
// starting with a space are both refused as headers.
bool IsToken(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return IsTokenChar(c); });
}

// Control characters other than a tab have no place in a head: a lone CR or LF inside a line
// would split it differently for the next reader.
bool HasControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Digits only: a sign, an inner blank or a list such as "5, 5" fails. The length is checked before
// the loop so that the multiplication cannot overflow. On failure value may hold a partial result.
bool ParseDecimal(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > kMaxLengthDigits) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

bool ParseHex(const std::string& text, std::uint64_t& value) {
    // Fifteen hex digits are 60 bits, so the sum cannot overflow. "1aF" gives 1, then 26, then
    // 431.
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (const char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : (std::isxdigit(static_cast<unsigned char>(c))
                                     ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                     : -1);
        if (digit < 0) return false;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
}

}  // namespace

HttpRequestReader::HttpRequestReader(Limits limits) : limits_(limits) {}

// Assigning a fresh reader puts every field back to its initial value, including ones added later;
// only the limits carry over. The input buffer belongs to the caller, so pipelined bytes survive.
void HttpRequestReader::Reset() {
    *this = HttpRequestReader(limits_);
}

bool HttpRequestReader::TakeContinueWanted() {
    return std::exchange(continueWanted_, false);
}

// Call once after Complete: the head is moved out and the body cleared. The length comes from the
// bytes gathered, so a chunked "hello" gets "Content-Length: 5"; a request that declared no body
// framing gets no such line.
std::string HttpRequestReader::TakeRequest() {
    std::string request = std::move(keptHead_);
    if (hasLength_ || chunked_) request += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    request += "\r\n";
    request += body_;
    body_.clear();
    return request;
}

HttpRequestReader::Progress HttpRequestReader::Read(std::string& input) {
    // Each step takes what its phase can use; the loop ends when a step makes no headway.
    while (true) {
        // Headway means a new phase or fewer bytes. Both are compared because a trailer line uses
        // bytes without changing the phase, and the next phase may still find work in what is
        // left.
        const Phase before = phase_;
        const std::size_t size = input.size();
        Progress progress = Progress::NeedMore;
        switch (phase_) {
            case Phase::Head: progress = ReadHead(input); break;
            case Phase::FixedBody:
            case Phase::ChunkData:
            case Phase::ChunkEnd: progress = ReadBody(input); break;
            case Phase::ChunkSize: progress = ReadChunkSize(input); break;
            case Phase::Trailers: progress = ReadTrailers(input); break;
            case Phase::Done: return Progress::Complete;
            case Phase::Failed: return Progress::Refused;
        }
        if (progress != Progress::NeedMore) return progress;
        if (phase_ == before && input.size() == size) return Progress::NeedMore;
    }
}

HttpRequestReader::Progress HttpRequestReader::ReadHead(std::string& input) {
    // Empty lines before a request line are allowed (a client may end a body with an extra
    // line break).
    while (!started_ && input.rfind("\r\n", 0) == 0) input.erase(0, 2);
    // If only empty lines came, started_ stays false and the connection still counts as idle.
    if (input.empty()) return Progress::NeedMore;
    started_ = true;
    const std::size_t lineEnd = input.find("\r\n");
    // The limit is tested with and without a line end, so a client that never sends one is refused
    // instead of growing the buffer.
    if ((lineEnd == std::string::npos && input.size() > limits_.maxRequestLineBytes) ||
        (lineEnd != std::string::npos && lineEnd > limits_.maxRequestLineBytes))
        return Refuse(414, "the request line is longer than " +
                               std::to_string(limits_.maxRequestLineBytes) + " bytes");
    const std::size_t headEnd = input.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        if (input.size() > limits_.maxHeadBytes)
            return RefuseLargeHead();
        return Progress::NeedMore;
    }
    if (headEnd + 4 > limits_.maxHeadBytes)
        return RefuseLargeHead();
    // Kept because trailers go on counting from here toward the same limit.
    headBytes_ = headEnd + 4;
    // The head keeps the line break of its last line, so ParseHead finds an end for every line.
    // For "GET / HTTP/1.1", "A: b" and the empty line, headEnd is 20: 22 bytes are parsed and 24
    // erased.
    const std::string head = input.substr(0, headEnd + 2);
    input.erase(0, headEnd + 4);
    return ParseHead(head);
}

HttpRequestReader::Progress HttpRequestReader::ParseHead(const std::string& head) {
    std::size_t at = head.find("\r\n");
    if (!ParseRequestLine(head.substr(0, at)))
        return Refuse(400, "the request line could not be read");
    keptHead_ = head.substr(0, at + 2);
    std::size_t lines = 0;
    std::string transferEncoding;
    for (at += 2; at < head.size();) {
        const std::size_t end = head.find("\r\n", at);
        const std::string line = head.substr(at, end - at);
        at = end + 2;
        if (++lines > limits_.maxHeaderLines)
            return Refuse(431, "the request has more than " +
                                   std::to_string(limits_.maxHeaderLines) + " header lines");
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || !IsToken(line.substr(0, colon)) || HasControl(line))
            return Refuse(400, "a header line could not be read");
        const std::string name = Lower(line.substr(0, colon));
        const std::string value = Trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            std::uint64_t length = 0;
            // A repeated Content-Length passes only if the values agree: 5 and 5 is accepted, 5
            // and 6 is refused.
            if (!ParseDecimal(value, length) || (hasLength_ && length != contentLength_))
                return Refuse(400, "the Content-Length could not be read");
            hasLength_ = true;
            contentLength_ = length;
        } else if (name == "transfer-encoding") {
            // Repeated members are joined in order, so "gzip" followed by "chunked" becomes
            // "gzip,chunked" and is refused below with 501.
            transferEncoding += (transferEncoding.empty() ? "" : ",") + Lower(value);
        } else if (name == "x-real-ip") {
            realIp_ = value;
        } else if (name == "expect") {
            continueWanted_ = Lower(value) == "100-continue";
        }
        if (KeepHeader(name, value)) keptHead_ += line + "\r\n";
    }
    // Judged only after the loop, since the two framing members may come in either order.
    if (!transferEncoding.empty()) {
        // Both framings at once is how requests are smuggled past a proxy: refused.
        if (hasLength_) return Refuse(400, "a request cannot have both Content-Length and "
                                           "Transfer-Encoding");
        if (transferEncoding != "chunked")
            return Refuse(501, "only the chunked transfer coding is understood");
        chunked_ = true;
    }
    return StartBody();
}

bool HttpRequestReader::ParseRequestLine(const std::string& line) {
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    // Exactly two spaces are accepted; a target with a raw space in it makes three and fails.
    if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos)
        return false;
    method_ = line.substr(0, first);
    target_ = line.substr(first + 1, second - first - 1);
    const std::string version = line.substr(second + 1);
    const bool methodOk = !method_.empty() && method_.size() <= 16 &&
                          std::all_of(method_.begin(), method_.end(),
                                      [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
    if (!methodOk || target_.empty() || HasControl(target_) ||
        (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        // Cleared so that the log gets no method or target from a line that was refused.
        method_.clear();
        target_.clear();
        return false;
    }
    return true;
}

// The transfer members are replaced by the one Content-Length of the rewritten request; Range
// is dropped so that no reply is ever cut into parts; the address members are the server's to
// set, never the client's.
bool HttpRequestReader::KeepHeader(const std::string& name, const std::string&) {
    // Names here must be lower case, because ParseHead passes the name already lowered.
    static const char* const dropped[] = {"content-length", "transfer-encoding", "expect",
                                          "range",          "if-range",          "remote_addr",
                                          "remote_port",    "local_addr",        "local_port"};
    return std::none_of(std::begin(dropped), std::end(dropped),
                        [&](const char* drop) { return name == drop; });
}

HttpRequestReader::Progress HttpRequestReader::StartBody() {
    // A chunked body has no total yet, so its size is checked chunk by chunk in ReadChunkSize.
    if (chunked_) {
        phase_ = Phase::ChunkSize;
        return Progress::NeedMore;
    }
    // Refused before any body byte is read; Refuse also withdraws a wanted "100 Continue", so the
    // client is not invited to send it.
    if (contentLength_ > limits_.maxBodyBytes)
        return Refuse(413, "the body is larger than " + std::to_string(limits_.maxBodyBytes) +
                               " bytes");
    // Also the path of a request without Content-Length, whose length is still 0: whatever follows
    // the head belongs to the next request.
    if (contentLength_ == 0) {
        continueWanted_ = false;
        phase_ = Phase::Done;
        return Progress::Complete;
    }
    phase_ = Phase::FixedBody;
    return Progress::NeedMore;
}

HttpRequestReader::Progress HttpRequestReader::ReadBody(std::string& input) {
    if (phase_ == Phase::ChunkEnd) {
        // The line break may arrive split, so nothing is judged until both bytes are there.
        if (input.size() < 2) return Progress::NeedMore;
        if (input.compare(0, 2, "\r\n") != 0)
            return Refuse(400, "a chunk of the body does not end with a line break");
        input.erase(0, 2);
        phase_ = Phase::ChunkSize;
        return Progress::NeedMore;
    }
    const std::uint64_t wanted =
        phase_ == Phase::FixedBody ? contentLength_ - body_.size() : chunkLeft_;
    // Never takes more than this body or chunk needs: with length 10, 4 bytes held and 9 in the
    // buffer, 6 are taken and 3 stay for the next request.
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, input.size()));
    body_.append(input, 0, taken);
    input.erase(0, taken);
    if (phase_ == Phase::ChunkData) {
        chunkLeft_ -= taken;
        if (chunkLeft_ == 0) phase_ = Phase::ChunkEnd;
        return Progress::NeedMore;
    }
    if (body_.size() < contentLength_) return Progress::NeedMore;
    continueWanted_ = false;
    phase_ = Phase::Done;
    return Progress::Complete;
}

HttpRequestReader::Progress HttpRequestReader::ReadChunkSize(std::string& input) {
    const std::size_t end = input.find("\r\n");
    if (end == std::string::npos)
        return input.size() > kMaxChunkSizeLine
                   ? Refuse(400, "a chunk size line is longer than " +
                                     std::to_string(kMaxChunkSizeLine) + " bytes")
                   : Progress::NeedMore;
    // Tested again for a line that arrived whole, so the outcome does not hang on having seen it
    // unfinished.
    if (end > kMaxChunkSizeLine)
        return Refuse(400, "a chunk size line is longer than " +
                               std::to_string(kMaxChunkSizeLine) + " bytes");
    std::string line = input.substr(0, end);
    input.erase(0, end + 2);
    line = Trimmed(line.substr(0, line.find(';')));  // chunk extensions are ignored
    std::uint64_t size = 0;
    if (!ParseHex(line, size)) return Refuse(400, "a chunk size could not be read");
    // The subtraction cannot wrap, as every earlier chunk passed this same test. With a limit of
    // 65536 and 65000 bytes held, a chunk of 600 is refused before its data is read, since only
    // 536 remain.
    if (size > limits_.maxBodyBytes - body_.size())
        return Refuse(413, "the body is larger than " + std::to_string(limits_.maxBodyBytes) +
                               " bytes");
    // The last chunk has no data and no line break of its own, so ChunkEnd is skipped.
    if (size == 0) {
        phase_ = Phase::Trailers;
        return Progress::NeedMore;
    }
    chunkLeft_ = size;
    phase_ = Phase::ChunkData;
    return Progress::NeedMore;
}

// Trailer lines count toward the head's limit and are dropped: no endpoint reads them.
HttpRequestReader::Progress HttpRequestReader::ReadTrailers(std::string& input) {
    const std::size_t end = input.find("\r\n");
    if (end == std::string::npos)
        return input.size() + headBytes_ > limits_.maxHeadBytes
                   ? RefuseLargeHead()
                   : Progress::NeedMore;
    // Every line adds its line break too, so many tiny trailers still reach the limit.
    headBytes_ += end + 2;
    if (headBytes_ > limits_.maxHeadBytes)
        return RefuseLargeHead();
    input.erase(0, end + 2);
    // Only an empty line ends the trailers; any other has just been discarded and the next is
    // awaited.
    if (end != 0) return Progress::NeedMore;
    continueWanted_ = false;
    phase_ = Phase::Done;
    return Progress::Complete;
}

// The one way into Failed. Callers return its result directly, and later calls to Read keep
// answering Refused until Reset.
HttpRequestReader::Progress HttpRequestReader::Refuse(int status, std::string message) {
    phase_ = Phase::Failed;
    continueWanted_ = false;
    refusalStatus_ = status;
    refusalMessage_ = std::move(message);
    return Progress::Refused;
}

HttpRequestReader::Progress HttpRequestReader::RefuseLargeHead() {
    return Refuse(431, "the request's head is larger than " +
                           std::to_string(limits_.maxHeadBytes) + " bytes");
}

}  // namespace server
