#pragma once

#include <string>

namespace server {

// A mail or a text message to a player. Its body may hold a secret (a link, a code): it goes to
// the player only, never to the log.
struct OutgoingMessage {
    enum class Kind { Mail, Text };
    Kind kind = Kind::Mail;
    std::string to;
    std::string subject;
    std::string body;
};

}  // namespace server
