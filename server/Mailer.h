#pragma once

#include <optional>
#include <string>

#include "server/OutgoingMessage.h"

namespace server {

// Sends mails and text messages. Called from the server's threads.
class Mailer {
public:
    virtual ~Mailer() = default;
    // Nothing when sent; otherwise why not (without the message's content).
    virtual std::optional<std::string> Send(const OutgoingMessage& message) = 0;
};

}  // namespace server
