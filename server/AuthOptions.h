#pragma once

#include <cstdint>
#include <string>

namespace server {

// The settings of the sign-in service and how it sends mail.
struct AuthOptions {
    std::int64_t idTokenSeconds = 3600;
    std::int64_t refreshTokenSeconds = 60 * 24 * 3600;
    std::int64_t emailLinkSeconds = 24 * 3600;
    // A new verification mail is refused ("already sent") within this time of the last one.
    std::int64_t emailResendSeconds = 30;
    std::int64_t phoneCodeSeconds = 5 * 60;
    std::int64_t phoneResendSeconds = 30;
    // Wrong codes that void a phone code.
    int phoneCodeTries = 3;
    std::size_t minimumPasswordLength = 6;
    // New e-mail accounts one address may make in an hour.
    int signUpsPerAddressPerHour = 20;
    // What one account may keep in the cloud database: records and their bytes in all.
    int maxRecordsPerAccount = 100;
    std::int64_t maxRecordBytesPerAccount = 1024 * 1024;
    // Argon2id work per password: libsodium's "interactive" level; tests may lower it.
    bool fastPasswordHashing = false;
    // Mail goes out through this SMTP server ("smtp://host:587", "smtps://host"); empty: every
    // mail and text message is written to the outbox folder beside the database.
    std::string smtpUrl;
    std::string smtpUser;
    std::string smtpPassword;
    std::string mailFrom = "gin-rummy@localhost";
};

}  // namespace server
