/*
 * Runs HTTP transfers on a libcurl multi handle without blocking the caller. Send builds a
 * Transfer around a new request and files it in transfers_ under its easy handle. Poll lets curl
 * work, during which Receive collects reply bytes, and FinishDone then passes each ended transfer
 * to Finish, which takes it out of the map and completes or fails its request.
 */
#include "services/HttpCurlTransport.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "services/LogExcerpt.h"

namespace {

// A reply as it arrives.
struct Reply {
    std::string received;
    // The reply grew past kMaxReplyBytes (this many bytes had come); its transfer stopped there.
    size_t refusedAt = 0;
};

}  // namespace

// The easy handle keeps raw pointers to errorText, reply and the header list, so a Transfer must
// stay at one address while curl uses it; it is therefore held by unique_ptr. The destructor
// releases the handle before the list that handle refers to.
struct HttpCurlTransport::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Reply reply;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

// Global set-up has to come before other curl calls, and call_once keeps it to a single run
// however many transports are made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Receive(char* data, size_t size, size_t count, void* target) {
    auto* reply = static_cast<Reply*>(target);
    const size_t bytes = size * count;
    // The check comes before the append, so `received` never exceeds the limit of 1048576 bytes.
    // With 1048000 held and 1000 arriving, the sum 1049000 is stored in refusedAt and nothing is
    // added; a reply of exactly 1048576 bytes still passes.
    if (reply->received.size() + bytes > HttpCurlTransport::kMaxReplyBytes) {
        // Returning less than was given stops the transfer with a write error.
        reply->refusedAt = reply->received.size() + bytes;
        return 0;
    }
    reply->received.append(data, bytes);
    return bytes;
}

// curl leaves out a header given as "Name:" with nothing after it; "Name;" sends it empty.
curl_slist* HeaderList(const std::vector<HttpRequest::Header>& headers) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // curl_slist_append copies the text, so `line` may go out of scope.
        list = curl_slist_append(list, line.c_str());
    }
    // No "Expect: 100-continue" pause before a larger body.
    return curl_slist_append(list, "Expect:");
}

}  // namespace

HttpCurlTransport::HttpCurlTransport(Options options) : options_(options) {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

HttpCurlTransport::~HttpCurlTransport() {
    // Handles leave the multi handle before clear() destroys them, and the multi handle itself
    // goes last, the order libcurl asks for.
    for (auto& [easy, transfer] : transfers_) curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

std::shared_ptr<HttpRequest> HttpCurlTransport::Send(HttpRequest::Method method, std::string url,
                                                     std::vector<HttpRequest::Header> headers,
                                                     std::string body) {
    auto request =
        std::make_shared<HttpRequest>(method, std::move(url), std::move(headers), std::move(body));
    std::unique_ptr<Transfer> transfer = MakeTransfer(request);
    if (!transfer) {
        request->Fail(0, "cannot start an HTTP transfer");
        return request;
    }
    CURL* easy = transfer->easy;
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        request->Fail(0, "cannot start an HTTP transfer");
        return request;
    }
    // From here the map owns the transfer. On the early returns above, the local unique_ptr frees
    // the handle and headers instead.
    transfers_.emplace(easy, std::move(transfer));
    return request;
}

std::unique_ptr<HttpCurlTransport::Transfer> HttpCurlTransport::MakeTransfer(
    std::shared_ptr<HttpRequest> request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) return nullptr;
    transfer->request = std::move(request);
    const HttpRequest& r = *transfer->request;
    CURL* easy = transfer->easy;
    transfer->headers = HeaderList(r.headers());
    // curl copies the URL string, but not the header list, error buffer or post body set below;
    // those live in the Transfer or in the request it holds.
    curl_easy_setopt(easy, CURLOPT_URL, r.url().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // Keeps curl from using signals for time-outs, which do not mix with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->reply);
    if (r.method() == HttpRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body().data());
        // The explicit size lets a body hold zero bytes; without it curl would measure the body as
        // a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(r.body().size()));
    }
    return transfer;
}

void HttpCurlTransport::Poll() {
    if (transfers_.empty()) return;
    int running = 0;
    // `running` is not used: ended transfers are learned from the message queue in FinishDone.
    curl_multi_perform(multi_, &running);
    FinishDone();
}

void HttpCurlTransport::WaitForActivity(int milliseconds) {
    if (transfers_.empty()) return;
    curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

void HttpCurlTransport::FinishDone() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        // Removing a handle invalidates its message, so the handle and result are passed by value
        // before Finish removes it.
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
    }
}

void HttpCurlTransport::Finish(void* easy, int result) {
    const auto found = transfers_.find(easy);
    if (found == transfers_.end()) return;
    // Moving the transfer into a local keeps its handle, reply and error text alive until Finish
    // returns, after the map entry is gone.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    curl_multi_remove_handle(multi_, easy);

    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    const auto curlResult = static_cast<CURLcode>(result);
    // Tested before curl's own result, because a reply cut off by Receive also ends as a write
    // error, whose text would hide the real reason.
    if (const Reply& reply = transfer->reply; reply.refusedAt > 0) {
        engine::Log::Error("HTTP reply from " + engine::LogQuote(transfer->request->url()) +
                           " refused: more than " + std::to_string(kMaxReplyBytes) + " bytes (" +
                           std::to_string(reply.refusedAt) + " had arrived), beginning " +
                           LogExcerpt::Beginning(reply.received));
        transfer->request->Fail(
            code, "the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes");
        return;
    }
    if (curlResult == CURLE_OK) {
        transfer->request->Complete(code, std::move(transfer->reply.received));
        return;
    }
    // The buffer starts zeroed, so an empty first character means curl wrote no detail and the
    // general text for the code is used.
    std::string error =
        transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(curlResult);
    transfer->request->Fail(code, std::move(error));
}
