#pragma once

#include <string>
#include <string_view>

// HMAC-SHA256 (RFC 2104 with SHA-256) of `message` under `key`, both taken as their bytes
// (UTF-8 text), written as 64 uppercase hexadecimal digits.
std::string HmacSha256UpperHex(std::string_view key, std::string_view message);
