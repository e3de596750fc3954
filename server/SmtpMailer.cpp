/*
 * Composes the mail as one text and lets libcurl pull it through a read callback while Send blocks
 * the calling thread. Each call has its own curl handle, so no connection or transfer state passes
 * from one mail to the next. An empty result means success; otherwise it holds the reason.
 */
#include "server/SmtpMailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "server/RequestLog.h"

namespace server {

namespace {

struct Upload {
    std::string text;
    // Never passes the text's size, so the subtraction in ReadUpload cannot wrap around.
    size_t sent = 0;
};

// Called repeatedly by libcurl. With 20000 bytes of text and room for 16384, it gives 16384, then
// 3616, then 0, which ends the upload.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t n = std::min(room, upload->text.size() - upload->sent);
    std::memcpy(buffer, upload->text.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

// Header values never carry a line break: a name or an address cannot add headers.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The empty line separates headers from body. Only header values go through OneLine, since the
// body may have line breaks.
std::string MailText(const std::string& from, const OutgoingMessage& message) {
    return "From: " + OneLine(from) + "\r\nTo: " + OneLine(message.to) +
           "\r\nSubject: " + OneLine(message.subject) +
           "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + message.body + "\r\n";
}

}  // namespace

SmtpMailer::SmtpMailer(std::string url, std::string user, std::string password,
                       std::string from, RequestLog& log)
    : url_(std::move(url)), user_(std::move(user)), password_(std::move(password)),
      from_(std::move(from)), log_(log) {}

std::optional<std::string> SmtpMailer::Send(const OutgoingMessage& message) {
    CURL* curl = curl_easy_init();
    if (!curl) return "cannot start an SMTP transfer";
    // libcurl keeps only a pointer to this, so it must live until the transfer has ended.
    Upload upload{MailText(from_, message)};
    const std::string sender = "<" + OneLine(from_) + ">";
    const std::string recipient = "<" + OneLine(message.to) + ">";
    curl_slist* recipients = curl_slist_append(nullptr, recipient.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // Without a user name no login is set up and TLS stays optional.
    if (!user_.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
        // Credentials only over TLS.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    // libcurl does not copy the recipient list, so it is freed only after the transfer.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        log_.Line(std::string("mail not sent: ") + curl_easy_strerror(result));
        return std::string("the mail server did not take the mail: ") +
               curl_easy_strerror(result);
    }
    log_.Line("mail sent through SMTP");
    return std::nullopt;
}

}  // namespace server
