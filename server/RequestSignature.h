#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

// The signature the game puts under its payment requests, as the gateway checks it: the values
// that are not empty, ordered by their keys (byte order), joined with "|", then "|" and the
// application key; HMAC-SHA256 keyed with the application key, as 64 uppercase hex digits.
class RequestSignature {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static std::string Generate(const Parameters& parameters, const std::string& appKey);
    // True when `sign` is the signature of `parameters` (which must not hold "sign" itself).
    static bool Matches(const Parameters& parameters, const std::string& appKey,
                        const std::string& sign);
};

}  // namespace server
