#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Password hashing with Argon2id (libsodium's crypto_pwhash_str), the digests of one-time codes
// and the comparison of secrets in constant time.
class AuthPasswords {
public:
    // `fast` uses libsodium's least work (for tests); otherwise its interactive level.
    explicit AuthPasswords(bool fast);

    // The hash in libsodium's text form, salted; nothing when the memory for it was missing.
    std::optional<std::string> Hash(std::string_view password) const;
    bool Verify(const std::string& hash, std::string_view password) const;

    // A phone code's digest, bound to its verification id so equal codes differ in the store.
    static std::string CodeDigest(std::string_view verificationId, std::string_view code);
    static bool SecretsEqual(std::string_view a, std::string_view b);
    // `digits` random decimal digits, each uniform.
    static std::string RandomDigits(int digits);

private:
    unsigned long long opsLimit_;
    std::size_t memLimit_;
};

}  // namespace server
