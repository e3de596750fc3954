/*
 * Wraps OpenSSL's random generator, SHA-256 and constant-time comparison, and turns raw bytes into
 * text. Both random text functions draw from RandomBytes, so a generator failure reaches their
 * callers as an exception. Hex is shared by RandomHex and Sha256Hex.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace server::crypto {

namespace {

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    // Without secure randomness no id or token can be made safely; the request fails.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("the secure random generator failed");
    return bytes;
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
    constexpr const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: byte 0x3a becomes "3a".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0f]);
    }
    return text;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
    const auto random = RandomBytes(bytes);
    return Hex(random.data(), random.size());
}

std::string RandomUrlSafeText(std::size_t bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const auto random = RandomBytes(bytes);
    std::string text;
    unsigned bits = 0;
    int pending = 0;
    for (unsigned char byte : random) {
        // At most 4 bits are left over when a byte arrives, so only the low 12 bits matter and
        // older ones may shift out of the top.
        bits = (bits << 8) | byte;
        pending += 8;
        while (pending >= 6) {
            pending -= 6;
            text.push_back(kAlphabet[(bits >> pending) & 0x3f]);
        }
    }
    // 32 bytes are 256 bits: 42 full characters and 4 bits over, which are padded with two zero
    // bits to make the 43rd.
    if (pending > 0) text.push_back(kAlphabet[(bits << (6 - pending)) & 0x3f]);
    return text;
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Hex(digest, sizeof digest);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Lengths must match first, because CRYPTO_memcmp reads the same count from both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server::crypto
