#pragma once

#include <string>

// An account as the sign-in service reports it. The service keeps one object per signed-in
// session and refreshes it in place (a reload, a profile update), so whoever holds it sees the
// fresh attributes; a new sign-in gives a new object.
struct AuthUser {
    std::string userId;
    std::string displayName;
    std::string email;
    // Empty for an e-mail account.
    std::string phoneNumber;
    bool isEmailVerified = false;
};
