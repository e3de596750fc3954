/*
 * Computes the digest with OpenSSL's one-shot HMAC() and spells it out as hexadecimal text.
 */
#include "services/Hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

std::string HmacSha256UpperHex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed HMAC gives the empty text, which matches no signature.
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest,
             &length) == nullptr)
        return "";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The upper four bits come first: 0xA7 gives 'A', then '7'. A byte below 0x10 keeps its
        // leading '0'.
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}
