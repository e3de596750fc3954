#pragma once

#include <memory>

#include "server/AuthOptions.h"
#include "server/AuthPasswords.h"
#include "server/AuthSessions.h"
#include "server/Mailer.h"

namespace server {

// What the sign-in endpoints share: the settings, password hashing, the session rules, and
// where mails and text messages go.
struct AuthKit {
    const AuthOptions& options;
    AuthPasswords passwords;
    AuthSessions sessions;
    std::unique_ptr<Mailer> mail;
    std::unique_ptr<Mailer> texts;
};

}  // namespace server
