/*
 * Wraps libsodium for storing passwords and for handling one-time codes. The constructor fixes the
 * work limits that Hash spends; Verify takes none, because the hash text carries its own, so
 * hashes made at either level can be checked. The static functions use no object state:
 * RandomDigits makes a code, CodeDigest turns it into what is stored, and SecretsEqual compares
 * two digests.
 */
#include "server/AuthPasswords.h"

#include <sodium.h>

#include <stdexcept>

namespace server {

AuthPasswords::AuthPasswords(bool fast)
    : opsLimit_(fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE),
      memLimit_(fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) {
    // sodium_init returns 1 when the library was already set up, so only a negative result is an
    // error and further instances can be made.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::optional<std::string> AuthPasswords::Hash(std::string_view password) const {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), opsLimit_, memLimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool AuthPasswords::Verify(const std::string& hash, std::string_view password) const {
    // Accounts made by phone sign-in have an empty hash, so no password ever matches them.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string AuthPasswords::CodeDigest(std::string_view verificationId, std::string_view code) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, sizeof digest);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(verificationId.data()),
                              verificationId.size());
    // The zero byte marks where the id ends: without it, "ab" with "1" and "a" with "b1" would
    // feed the same bytes to the hash.
    const unsigned char separator = 0;
    crypto_generichash_update(&state, &separator, 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(code.data()),
                              code.size());
    crypto_generichash_final(&state, digest, sizeof digest);
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool AuthPasswords::SecretsEqual(std::string_view a, std::string_view b) {
    // The lengths of digests are public; only their content must not leak through timing.
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string AuthPasswords::RandomDigits(int digits) {
    std::string text;
    // The result is text, so leading zeros stay; a count of 0 or less gives an empty text.
    for (int i = 0; i < digits; ++i)
        text += static_cast<char>('0' + randombytes_uniform(10));
    return text;
}

}  // namespace server
