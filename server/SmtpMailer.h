#pragma once

#include <string>

#include "server/Mailer.h"

namespace server {

class RequestLog;

// Sends mail through an SMTP server with libcurl ("smtp://host:587" upgrades to TLS when the
// server offers it, "smtps://host" starts with it). Bounded in time: 10 s to connect, 30 s in
// all. The log says whether a mail went out, never to whom or what it said.
class SmtpMailer : public Mailer {
public:
    SmtpMailer(std::string url, std::string user, std::string password, std::string from,
               RequestLog& log);
    std::optional<std::string> Send(const OutgoingMessage& message) override;

private:
    std::string url_;
    std::string user_;
    std::string password_;
    std::string from_;
    RequestLog& log_;
};

}  // namespace server
