#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The few cryptographic operations the server needs, from OpenSSL's libcrypto.
namespace server::crypto {

// `bytes` random bytes from the system's secure generator, as lowercase hex digits.
std::string RandomHex(std::size_t bytes);
// `bytes` random bytes as URL-safe Base64 without padding: fit for a header or a query.
std::string RandomUrlSafeText(std::size_t bytes);
// SHA-256 of the text as 64 lowercase hex digits: how tokens are kept, never the tokens.
std::string Sha256Hex(std::string_view text);
// Compares without leaking through timing where the two first differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace server::crypto
