/*
 * Makes 16-byte identifiers from a random generator and turns them into text or a hash value, both
 * read from the same bytes in the same order.
 */
#include "engine/Guid.h"

#include <random>

namespace engine {

Guid Guid::NewGuid() {
    // Its own source, so that making identifiers never disturbs the shared generator.
    static std::mt19937_64 source{std::random_device{}()};
    Guid guid;
    for (size_t i = 0; i < 16; i += 8) {
        const uint64_t bits = source();
        for (size_t k = 0; k < 8; ++k) guid.bytes_[i + k] = static_cast<uint8_t>(bits >> (8 * k));
    }
    // The version, 4, goes in the high half of byte 6 and the variant bits 10 in the top of byte
    // 8, so 122 bits stay random.
    guid.bytes_[6] = static_cast<uint8_t>((guid.bytes_[6] & 0x0F) | 0x40);
    guid.bytes_[8] = static_cast<uint8_t>((guid.bytes_[8] & 0x3F) | 0x80);
    return guid;
}

std::string Guid::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[bytes_[i] >> 4];
        out += digits[bytes_[i] & 0x0F];
    }
    return out;
}

size_t Guid::Hash() const {
    // FNV-1a over the bytes.
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes_) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

}  // namespace engine
