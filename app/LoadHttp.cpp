#include "app/LoadHttp.h"

#include <curl/curl.h>

namespace {

// A loaded loopback server answers in milliseconds; a request still open after this is a
// failure of its own kind, not a slow success.
constexpr long kRequestTimeoutMs = 10000;
constexpr long kConnectTimeoutMs = 3000;

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

LoadHttp::LoadHttp() : curl_(curl_easy_init()) {}

LoadHttp::~LoadHttp() {
    if (curl_) curl_easy_cleanup(curl_);
}

LoadHttp::Reply LoadHttp::Get(const std::string& url, const std::vector<std::string>& headers) {
    if (!curl_) return {false, 0, {}, "libcurl could not make a handle"};
    curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    return Perform(url, headers);
}

LoadHttp::Reply LoadHttp::Post(const std::string& url, const std::string& body,
                               const std::string& contentType,
                               const std::vector<std::string>& headers) {
    if (!curl_) return {false, 0, {}, "libcurl could not make a handle"};
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    std::vector<std::string> all = headers;
    all.push_back("Content-Type: " + contentType);
    // Without this, libcurl waits for "100 Continue" before a larger body.
    all.push_back("Expect:");
    return Perform(url, all);
}

LoadHttp::Reply LoadHttp::Perform(const std::string& url,
                                  const std::vector<std::string>& headers) {
    Reply reply;
    curl_slist* list = nullptr;
    for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl_);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    if (result != CURLE_OK) {
        reply.transportError = curl_easy_strerror(result);
        reply.body.clear();
        return reply;
    }
    reply.delivered = true;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}
